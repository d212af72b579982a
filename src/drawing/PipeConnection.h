#pragma once

#include "drawing/SegmentoTubo.h"

#include <QString>

struct PlanContext;

// Where a pipe being drawn may end: on the connection point of a symbol (the boiler room CENTRALE, a
// pipe attachment ATTACCO of a unit heater or door unit), or on an existing pipe (one of its ends, or
// the foot of the perpendicular on one of its segments), which is then split so that the new pipe
// joins it there. Coordinates are drawing units; u is the drawing units per metre; `path` is the
// drawing database (folder/NAME), left closed. Finding nothing is no error; a failure of the control
// or of the job database reaches the caller.
namespace PipeConnection {

// The first insert in key order of the block `blocco` whose connection point the point hits; the
// point then moves onto it and the insert's id is the result (empty when none, or when the database
// has no block of that name). The connection point is the block's member "POINT" (the origin without
// one), scaled by the insert; the boiler room's is also turned by its quarter turn.
// - ATTACCO: the first attachment within 0.3·u ends the search. Attachments and the label `tipo` are
//   of the door-unit family when they contain "USP" (case-sensitive), of the unit-heater family
//   otherwise. The same family and a TEXT equal to the label is a hit; the same family and another
//   kind sets `tipoErrato` (the result stays empty); the other family is no hit and no flag.
// - CENTRALE: a point within 0.3·u of the connection point (its circle) or inside the box of the
//   symbol, else the control's nearest-entity search (aperture 20, then back to 6).
// - any other block: the first insert within 0.3·u.
QString TrovaPuntoAttacco(PlanContext& ctx, const QString& path, double u, const QString& blocco,
                          const QString& tipo, double& x, double& y, bool& tipoErrato);

// What AgganciaTubo found.
struct AggancioTubo {
    int esito = -1;     // 2 start of a segment, 1 its end, 3 the foot of the perpendicular, -1 nothing
    QString idTubo;     // the hit pipe's trimmed id
    QString idNuovo;    // after a split, the id of the piece that touches the point; otherwise empty
    SegmentoTubo linea; // the hit line's ends as read, before any shortening
};

// Snaps the point onto a pipe of the layer named `layer`: the first LINE of that layer in key order
// whose start (result 2), else end (1), lies strictly within 0.3·u of the point, else (when
// `perpendicolare`) whose perpendicular foot the point hits (3); the point moves there. Without such a
// layer or line the result is -1 and the point stays.
//
// With `spezza`, an inner vertex of the pipe (results 2 and 1) or a foot (3) splits the pipe there,
// whole or not at all (PipeSplitting::SpezzaturaTubo): at a foot the cut segment is shortened to end
// at the foot and the remainder added under the pipe's id first. The new id is the piece that starts
// at the point for result 2, the one that ends there for results 1 and 3. A pipe's own start or end
// never splits, and a pipe without DatiTubi rows is snapped to but not split.
AggancioTubo AgganciaTubo(PlanContext& ctx, const QString& path, double u, const QString& layer,
                          const QString& jobPath, double& x, double& y, bool perpendicolare, bool spezza);

} // namespace PipeConnection
