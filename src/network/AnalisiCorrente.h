#pragma once

#include <QByteArray>
#include <QString>

class Database;

// Whether an analysis still describes the drawn network: the analysis remembers what it read, and any
// later change of it (a pipe drawn, split, moved or deleted; a unit or the boiler room moved, turned,
// placed or deleted; a unit's flow or drop) makes it stale.
namespace AnalisiCorrente {

// What the analysis reads of the job, as one digest: every stored pipe line (DatiTubi, all the columns
// the walk reads, in stored order), every drawn unit heater with its group's flow and drop and every
// door unit (in stored order), the boiler room's connection point in the main drawing database at
// `mainPath` (folder/NAME; read with a reader of its own, so the caller's control keeps what it has
// open) and the drawing units per metre. Equal digests: the analysis would find the same networks.
QByteArray FirmaRete(const QString& mainPath, Database& lavoro, double unitaDisegno);

} // namespace AnalisiCorrente
