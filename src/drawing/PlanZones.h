#pragma once

#include "drawing/DrawingRecords.h"

#include <QPointF>
#include <QString>
#include <vector>

class DrawingStore;
struct PlanContext;

// The zones on the plan. A zone is an axis-parallel rectangle in the main drawing database: one
// polygon entity of code 1 on layer ZONA (layer number 4) with four vertex records, stored from the
// first corner given around to the opposite one: (x1, y1), (x1, y2), (x2, y2), (x2, y1). The job
// database refers to it by its drawing id (DatiZone.id_grafico, DatiVentilari.id_grafico).
//
// Every procedure takes the plan context first and works through its control; "path" is a drawing
// database (folder/NAME), NomeDBGraficoMAIN for the callers. Each opens the database on entry and
// closes it on return.
namespace PlanZones {

// The number of layer ZONA in the main database: every entity on it is taken for a zone rectangle.
inline constexpr const char* ZoneLayerNumber = "4";

// The zone array: four records per zone in key order of the zones' ids, each with Nome = the zone's
// number from 1, IdGrafico = its id and one vertex in stored order; without zones one empty record.
// An entity of layer ZONA with other than four vertex records is no rectangle this program wrote: it
// is skipped and takes no number (reading it would shift every later zone's corners).
std::vector<VerticePoligono> LeggiZone(PlanContext& ctx, const QString& path);
// The same on the main database open in the control, which stays open.
std::vector<VerticePoligono> LeggiZone(const DrawingStore& aperto);

// Removes the rubber rectangle ("a" to "d" of the working database) and draws the zone rectangle
// from the last click (Curr_X_Click, Curr_Y_Click) to (x, y) on ZONA, line style 256. Returns the new
// rectangle's id.
QString DisegnaRettangoloZona(PlanContext& ctx, const QString& path, double x, double y);
// The zone rectangle from a around to the opposite corner b, on the main database open in the control
// (which stays open); its id.
QString AggiungiRettangoloZona(DrawingStore& aperto, QPointF a, QPointF b);

// Deletes the first zone (array order) holding the point strictly inside: a point on a side or a
// corner is in no zone. Its rectangle and vertices leave the plan; in the job database, for each drawn
// unit of its group (DatiGraficiVentilari by the group's ID) the pipes ending on its attachments go
// (PipeDeletion::CancellaTrattoDiTubo) and then its row; then the group row (DatiVentilari) and the
// zone row (DatiZone), each found by the zone's id. A missing part is skipped and the rest goes on.
// The job rows change in one transaction; on a failure the plan's unwritten changes are dropped, so
// the rectangle and the pipe lines stay with the rows, and the error reaches the caller.
//
// After the deletion ctx.AggiornaModelli is called (when set) so the window re-reads its zone and
// unit-heater grids. Returns true and sets `id` to the deleted rectangle's id when a zone was found;
// otherwise returns false and leaves `id` as it was. The unit symbols in DBCTermo, the numbering of
// the zones and the network analyses are the caller's.
bool CancellaZona(PlanContext& ctx, const QString& path, double x, double y, QString& id);

} // namespace PlanZones
