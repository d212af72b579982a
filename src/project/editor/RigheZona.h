#pragma once

#include <QString>
#include <QVariant>

class Database;

// The job rows of a zone drawn on the plan: its DatiZone row and its one unit-heater group in
// DatiVentilari, plain logic on the job database.
namespace RigheZona {

// The group a new zone starts with, from the job's installation set-up (DatiGenerali.
// PosizioneInstallazione: 1 wall and ceiling, 2 wall only, anything else ceiling) and the selection
// choice (DatiGenerali.SceltaSelezione, above 0 the second series): the position's text number (104
// wall, 103 ceiling), the series, and whether the job's coil rows go with it (first series only).
struct GruppoIniziale {
    int testoPosizione = 0;
    QString serie;
    bool conRanghi = false;
};
GruppoIniziale GruppoPerZonaNuova(const QVariant& posizioneInstallazione, const QVariant& sceltaSelezione);

// What the rows of a new zone were given.
struct ZonaNuova {
    qint64 id = 0;   // DatiZone.ID, the group's id_zona
    qint64 zona = 0; // the zone number
    QString descrizione;
};

// Writes the rows of the zone whose rectangle `idGrafico` runs from (x1, y1) to (x2, y2), drawing
// units, u per metre, in one transaction: DatiZone (number the last row's in stored order + 1, or 1;
// "Zona" and the number, or the next number no zone is called, so that names stay unique; plan area,
// sides to two decimals, the job's air temperature) and DatiVentilari (position in the job's language
// `offsetLingua`, series, coil rows and poles from DatiGenerali), and marks the zone and unit-heater
// pages enabled (StatoBtn3, StatoBtn4). A failure leaves every row as it was and reaches the caller.
ZonaNuova ScriviZonaNuova(Database& job, const QString& idGrafico, double x1, double y1, double x2, double y2,
                          double u, int offsetLingua);

} // namespace RigheZona
