#pragma once

#include "drawing/ImpostazioniDisegno.h"

#include <initializer_list>

class Database;
class QSqlRecord;

// The drawing settings as the job stores them in its DatiGenerali row (UnitaDisegno in the field Unita, the
// drawing aids' switches in StatoGriglia, StatoSnap and StatoORTHO, the others under their own names).
// The show flags are not stored: they belong to the session.
namespace DisegnoLavoro {

enum class Lettura {
    Tutte,     // an existing job: everything stored
    SoloStati, // a new job, whose window has just written its area: the switches and the pressure drop
};

// The settings of the row `riga` over `d`. NomeFileSfondo is read only for a background option above 1. A
// missing field raises the schema error, an empty number the null error; an empty text is "".
void Leggi(const QSqlRecord& riga, ImpostazioniDisegno& d, Lettura quali);

// Writes the fields `campi` of `d` (named as the row names them) in one update of the row. A name that is not
// a stored drawing setting raises the internal error: only this program's code names them.
void Scrivi(Database& db, const ImpostazioniDisegno& d, std::initializer_list<const char*> campi);

} // namespace DisegnoLavoro
