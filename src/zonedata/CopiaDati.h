#pragma once

#include <QString>
#include <QStringList>

class Database;
class RowBinding;

// Copying another zone's data, or another group's settings, into the row a form is editing.
namespace CopiaDati {

// 1: a zone's data with its building elements (DatiZone); 2: a unit-heater group's settings
// (DatiVentilari).
enum Modo { ModoZona = 1, ModoVentilari = 2 };

// The candidate rows of a mode, every row but the edited one (its ID is the one bound value), in the
// zones' stored order. Each row's ID field is the key CopiaRiga takes.
QString SqlElenco(int modo);

// Copies the row `idSorgente` into the row of `destinazione` (the caller's binding, on the edited row
// `idSrc`): the mode's fields as the source holds them, Null included; in mode 1 also the volume from the
// edited zone's own plan area and the copied height, and the edited zone's building elements replaced by
// the source's. The copy is one write through the binding, so the binding's pending edits of other
// fields are saved with it and it is left showing the stored row. All of it, or nothing on a failure
// (the error goes on). False, writing nothing, when the binding has no row or the source is gone.
bool CopiaRiga(RowBinding& destinazione, int modo, qint64 idSrc, qint64 idSorgente);

// What copying `idSorgente` into the edited row `idSrc` would replace, as the question before the copy
// names it in the program's language: the caption of each copied field the edited row holds (not Null,
// not empty) with another value than the source's, and in mode 1 the edited zone's building elements.
// A description alone does not count, as every zone gets one when it is drawn. Empty: the copy loses
// nothing the user gave, and nothing is asked.
QStringList DatiSostituiti(Database& db, int modo, qint64 idSrc, qint64 idSorgente);

// The number of the zone of a row of the mode (a zone, or a group's zone), as the copy names it.
QString NumeroZona(Database& db, int modo, qint64 id);

} // namespace CopiaDati
