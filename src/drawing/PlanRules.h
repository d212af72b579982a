#pragma once

#include "drawing/DrawingRecords.h"

#include <QPointF>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The rules that keep a plan a building: an outline that does not cross itself, zones inside it,
// zone corners that snap without collapsing the zone, unit heaters that stay in their zone, zone
// names that stay unique. Plain geometry in drawing units and plain lists: the plan commands read
// the plan, ask these, and refuse or write.
namespace PlanRules {

// Whether the closed polygon (the last vertex joined to the first) is simple: at least three
// vertices, no side of zero length, no two sides that meet other than neighbours at their shared
// vertex (a side running back along its neighbour meets it), and an area.
bool PoligonoSemplice(const std::vector<QPointF>& vertici);

// The outline that closing the sides drawn stores. `cliccati` are the vertices clicked, the first to
// the last. Where the last vertex is level with the first (within `banda` in x or in y) it moves level
// with it; otherwise a corner closes the outline with two axis-parallel sides: across first when the
// cursor last went across (the rubber line's end y `yCursore` equals the last vertex's y), else up
// first. Where that corner would make the outline cross or fold back on itself, the closing side runs
// straight from the last vertex to the first. Nothing when neither gives a simple polygon.
std::optional<std::vector<QPointF>> ChiusuraContorno(const std::vector<QPointF>& cliccati, double yCursore,
                                                     double banda);

// Whether the point lies inside the outline or on its boundary.
bool PuntoNelContorno(QPointF p, const std::vector<QPointF>& contorno);

// Whether the rectangle with opposite corners a and b lies inside the outline (a simple polygon);
// the outline's sides count as inside. A rectangle with no area is inside when its points are.
bool RettangoloNelContorno(QPointF a, QPointF b, const std::vector<QPointF>& contorno);

// Whether the snap that moved a zone's corners from where they were clicked (primoCliccato,
// secondoCliccato) to (primo, secondo) may be applied: the zone keeps a width and a height and the
// orientation the clicks gave it. A narrow zone beside the outline or another zone would otherwise
// collapse onto their side or turn over.
bool AgganciaAmmesso(QPointF primoCliccato, QPointF secondoCliccato, QPointF primo, QPointF secondo);

// A unit heater as a move would leave it: its name for the user, its new insertion point and the
// drawing id of its zone.
struct UnitaSpostata {
    QString nome;
    QPointF punto;
    QString idZona;
};

// The first unit (list order) whose new point does not lie strictly inside its own zone in the zone
// array (four records per zone, PlanZones::LeggiZone); nothing when every unit stays in its zone.
std::optional<std::size_t> PrimaUnitaFuoriZona(const std::vector<UnitaSpostata>& unita,
                                               const std::vector<VerticePoligono>& zone);

// The name of a new zone numbered `numero`: "Zona" and the number, or, where a zone is already called
// so (without regard to case), "Zona" and the first higher number that no zone is called.
QString NomeZonaNuova(qint64 numero, const QStringList& nomiEsistenti);

} // namespace PlanRules
