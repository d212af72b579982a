#pragma once

#include "drawing/DrawingRecords.h"

#include <QPointF>
#include <QString>
#include <array>
#include <optional>
#include <vector>

class DrawingControl;
class DrawingStore;
struct PlanContext;

// The building outline and the scratch entities that follow the cursor while a plan command waits
// for its next click.
//
// The outline is one polygon of code 7 on layer LOCALE of the main database; while it is being
// drawn it is a chain of lines on LOCALE. The scratch entities live in the working database
// (NomeDBGraficoAPP) under fixed ids: "a" the rubber line; "a" to "d" the rubber rectangle; "a" to
// "c" a dragged outline side with its two neighbours (all on LINEA); "z" and "w" the crosshair (on
// CROCE). They are drawn exclusive-or (DrawEntity -256): each update erases the entity at its old
// place, moves it and draws it again, so the view shows it once.
//
// Every procedure takes the plan context first and works through its control; "path" is a drawing
// database (folder/NAME). None traps errors: a failure of the control reaches the caller.
namespace BuildingOutline {

// The outline's vertices (Nome = the polygon's id), element 0 first: the first polygon of layer 1
// in key order. Empty when the database holds none. The database is closed on return.
std::vector<VerticePoligono> LeggiPoligoniLocali(PlanContext& ctx, const QString& path);
// The same on the main database open in the control, which stays open.
std::vector<VerticePoligono> LeggiPoligoniLocali(DrawingStore& aperto);

// The outline that closing the chain being drawn gives: `vertices` are the start points of the
// outline's lines in id order and, last, the end point of the last line. The closing sides are
// horizontal and vertical (the last point counts as level with the first within 0.5 drawing units),
// the rubber line "a"'s end y telling which way round the last corner goes; where that corner would
// make the outline cross or fold back on itself, the closing side runs straight to the first point
// (PlanRules::ChiusuraContorno). Nothing when no closing gives a simple polygon.
std::optional<std::vector<QPointF>> ContornoDaChiudere(PlanContext& ctx,
                                                       const std::vector<VerticePoligono>& vertices);
// The same with the rubber line's end y given.
std::optional<std::vector<QPointF>> ContornoDaChiudere(double yFineElastico,
                                                       const std::vector<VerticePoligono>& vertices);

// Closes the outline being drawn into its polygon on LOCALE of `path`, as ContornoDaChiudere gives it
// (the caller has deleted the lines). The rubber line "a" is deleted from the working database. A
// chain that cannot close into a simple polygon is stored as clicked and the result is false: the
// caller asks ContornoDaChiudere first. `path` is left open.
bool ChiudiPoligonoLocale(PlanContext& ctx, const QString& path,
                          const std::vector<VerticePoligono>& vertices);
// Writes the outline polygon through the points on LOCALE of the main database open in the control.
void ScriviContorno(DrawingStore& aperto, const std::vector<QPointF>& contorno);

// Deletes from the main database at `path` every side of an outline that was being drawn and never
// closed (the lines on LOCALE: the closed outline is a polygon). Gives how many went. The database is
// closed on return.
int CancellaLatiIncompiuti(DrawingStore& dbc, const QString& path);

// 1 when (x, y) lies inside the outline of `path` or on its boundary, else 0 (also without an outline
// or with one of fewer than three vertices). Mode 1 asks for a point wholly inside, as the callers
// do. The control's polygon search decides, on a temporary point and polygon in the working database
// that are removed again whatever happens.
int PuntoInternoLocali(PlanContext& ctx, const QString& path, double x, double y, int mode);
// The same for the outline given, on the working database open in the control, which stays open.
int PuntoInternoLocali(DrawingControl& appoggio, const std::vector<VerticePoligono>& outline, double x,
                       double y, int mode);

// The first outline side (vertex i to i+1, the last to vertex 0) within `tolerance` of the point: on
// a vertical side |x - xi| < tolerance with y strictly between its ends, on a horizontal one the
// same the other way. The point moves onto the side, side[1] and side[2] take its ends (Nome = the
// vertex index) and the result is 1; otherwise 0 and nothing changes. A slanted side never matches.
// A hit on side 0-1 is reported as the closing side unless vertex 0's compared coordinate (x when
// |x - x0| < tolerance, else y) equals vertex 1's x or y. `side` grows to five elements if shorter.
int TrovaLatoParete(double& x, double& y, const std::vector<VerticePoligono>& vertices,
                    std::vector<VerticePoligono>& side, double tolerance);

// Shows or moves the rubber line "a" from the last click to (x, y) in the database at `path` (the
// working one). With angleSnap -1 the free end first turns to the nearest multiple of 45 degrees
// about the last click, and the caller's point with it.
void AggiornaLineaElastica(PlanContext& ctx, const QString& path, double& x, double& y, int angleSnap);
// The same on the working database open in the control, from `da`.
void AggiornaLineaElastica(DrawingControl& aperto, QPointF da, double& x, double& y, int angleSnap);

// Shows or moves the rubber rectangle "a".."d" from the last click to (x, y). It always works on the
// working database; `path` is not used.
void AggiornaRettangoloElastico(PlanContext& ctx, const QString& path, double x, double y);
// The same on the working database open in the control, from `da`.
void AggiornaRettangoloElastico(DrawingControl& aperto, QPointF da, double x, double y);
// Takes the rubber line or rectangle ("a" to "d") out of the working database open in the control,
// with `dallaVista` first drawing it away from the view; one pack for all.
void CancellaElastico(DrawingControl& aperto, bool dallaVista);
// The rubber line "a"'s ends (x1, y1, x2, y2), taken out of the working database open in the control;
// none without one.
std::optional<std::array<double, 4>> PrendiLineaElastica(DrawingControl& aperto);
// The same, leaving it where it is.
std::optional<std::array<double, 4>> LeggiLineaElastica(DrawingControl& aperto);

// Shows or moves the crosshair: "z" horizontal from (startX, y) over lengthH, "w" vertical from
// (x, startY) over lengthV.
void DisegnaCroce(PlanContext& ctx, const QString& path, double x, double y, double startX, double startY,
                  double lengthH, double lengthV);

// Shows or moves the lines "a", "b", "c" of a dragged outline side: side[1..4] are the vertex before
// the side, its two ends and the vertex after it. The side moves across its direction to the point:
// in y when its ends differ in x, else in x.
void AggiornaRettangoloOrtogonale(PlanContext& ctx, const QString& path,
                                  const std::vector<VerticePoligono>& side, double x, double y);

// Applies the dragged side "b" to ctx.VerticiModificaLocale (the vertices named "mod1" and "mod2",
// without regard to case, take its ends), removes the drag lines and the side handles (layer 2 of
// `path`) and writes the outline again on LOCALE of `path`.
void ModificaPoligonoLocale(PlanContext& ctx, const QString& path);

// Replaces the rubber rectangle by a dressing rectangle on layer VESTIZIONE of `path`, from the last
// click to (x, y).
void DisegnaRettangoloVestizione(PlanContext& ctx, const QString& path, double x, double y);
// The dressing rectangle from a around to the opposite corner b, on the main database open in the
// control.
void AggiungiRettangoloVestizione(DrawingStore& aperto, QPointF a, QPointF b);

} // namespace BuildingOutline
