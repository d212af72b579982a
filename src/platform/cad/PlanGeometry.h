#pragma once

#include "platform/cad/PlanShapes.h"

#include <QPointF>
#include <vector>

// The geometry behind the control's searches (nearest entity, entities inside a polygon), on plain
// points and shapes in drawing units.
namespace PlanGeometry {

// Distance from p to the segment a-b (to a itself when the segment has no length).
double segmentDistance(QPointF p, QPointF a, QPointF b);

// Whether p lies inside the polygon or on its boundary (any side or corner). A polygon of fewer than
// three vertices holds no point.
bool insidePolygon(QPointF p, const std::vector<QPointF>& polygon);

// Distance from a point to the nearest part of the shapes (0 inside a filled polygon or a text box).
double distanceTo(const ShapeList& list, QPointF p);

// The points that stand for the shapes when a polygon search asks what lies inside: every vertex,
// and a circle's four extreme points.
std::vector<QPointF> samplePoints(const ShapeList& list);

} // namespace PlanGeometry
