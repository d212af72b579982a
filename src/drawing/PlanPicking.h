#pragma once

#include <QString>

class DrawingControl;
struct PlanContext;

// Finding what lies under a click on the plan: the boiler room, a pipe line, a unit heater or a door
// unit, a line or polygon side of the free drawing; and deleting the free-drawing texts inside a
// window. Each operation opens the database at `path` (folder/NAME) in the context's drawing control,
// walks its records in key order and closes it before it returns; it reaches the view only by
// highlighting what it found. Coordinates are drawing units; u is the drawing units per metre. Nothing
// is trapped: a failure of the control reaches the caller.
namespace PlanPicking {

// The boiler room's rotation as the quarter turn it stands for: modulo 360 (so 360 and 450 read as 0
// and 90), then 90, 180 or 270 as such and any other angle as 0. The boiler room only ever turns by
// quarter turns; its pick box and its connection point both follow this rule.
int QuartoDiGiroCentrale(double rotation);

// The boiler-room insert (block CENTRALE) whose box holds the point, borders included: half sides its
// x and y scale, swapped at 90 and 270 degrees. id is emptied first and is the found insert's id, or
// stays empty.
void TrovaCentrale(PlanContext& ctx, const QString& path, double x, double y, double u, QString& id);

// The first line in key order on a pipe layer (ANDATARITORNO, ANDATA, RITORNO, ABBINATI) that the point
// hits by the perpendicular-foot test; the point then moves to the foot. id is emptied first.
void TrovaTubo(PlanContext& ctx, const QString& path, double& x, double& y, double u, QString& id);

// The first unit-heater insert in key order whose box holds the point, borders included: 0.5·u each
// side for VENTILAROSC and VENTILAROSA, 0.3·u in x and 0.5·u in y for VENTILAROP, whatever the
// symbol's rotation. block is emptied first; id only when at least one of the blocks exists (the
// callers empty it). The id is then highlighted in red (an empty id paints nothing).
void TrovaApparecchio(PlanContext& ctx, const QString& path, double x, double y, QString& id, QString& block,
                      double u);

// As TrovaApparecchio for the door unit (block VENTILAROSBP, 0.5·u each side), without a block result.
void TrovaUSP(PlanContext& ctx, const QString& path, double x, double y, QString& id, double u);

// Deletes the texts of the free drawing (layer number 5) whose position lies strictly inside the
// window with opposite corners (x1, y1) and (x2, y2), then packs the database.
void CancellaTestiInFinestra(PlanContext& ctx, const QString& path, double x1, double y1, double x2,
                             double y2);
// The same on the main database open in the control, left open.
void CancellaTestiInFinestra(DrawingControl& dbc, double x1, double y1, double x2, double y2);

// The free-drawing object (layer VESTIZIONE) under the point: the first line in key order that the
// point hits by the perpendicular-foot test; only without one, the polygons in walk order, each tried
// against the point as the last match left it, so the last polygon that matches wins. On a hit the
// point moves to the foot, id is the object's id and polygon tells whether it is a polygon. Texts are
// never found. id is emptied and polygon set false first.
void TrovaVestizione(PlanContext& ctx, const QString& path, double& x, double& y, double u, QString& id,
                     bool& polygon);

} // namespace PlanPicking
