#pragma once

#include "core/Rounding.h"

#include <QLocale>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <vector>

class cRTF;
class Database;

// The quick-selection report: a heading, the job's general data, the inputs of the selection and the
// technical data of the row the user clicked or of every listed row, written through the RTF writer.
namespace StampaSelezioneRapida {

struct RigaStampa {
    QVariant serie, modello, grandezza, tAria, resaVentilaro, livelloSonoro;
};

struct DatiStampa {
    // The job's general data.
    QVariant progettista, edificio, indirizzo, note, fluido, tMandata, dt, pressioneVapore, tSaturazione;
    // The selection's inputs as stored.
    QVariant temperaturaAria, polaritaMotore, ranghi;
    // The second series has no coil rows of its own: the stored rows belong to the first series and are
    // left out of the report rather than printed as if they applied.
    bool secondaSerie = false;
    // One row the user picked, rather than the whole list.
    bool unaRiga = false;
    std::vector<RigaStampa> righe;
};

// Reads the general data, the inputs and the rows: the row with ID idRigaScelta when it is above 0,
// every row in stored order otherwise.
DatiStampa LeggiDati(Database& lavoro, qint64 idRigaScelta, bool secondaSerie);

// A stored value as the report prints it: the reports' one number-text function.
using ::TestoValore;

// The file name the save dialog proposes: the job's name followed by "_SelezioneRapida.rtf".
QString NomeProposto(const QString& nomeLavoro);

// The width, in twips, of the report's longest label in the program's language: the value column
// starts past it (and never before a third of the paper), so no label runs into its value.
int LarghezzaEtichette();

// Writes the document body into an open writer: heading, general data, the table of rows.
void ScriviDocumento(cRTF& rtf, const DatiStampa& dati, const QLocale& locale);

} // namespace StampaSelezioneRapida
