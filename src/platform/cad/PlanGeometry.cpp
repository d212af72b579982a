/*
 * Measures distances and containment on plain shapes, in drawing units. segmentDistance is the
 * base: insidePolygon uses it to catch points on the boundary, and distanceTo runs it over the
 * sides of a shape list, keeping the smallest distance found. A shape holds a first index and a
 * count into the list's shared points array, so both list functions read its vertices through a
 * pointer into that array.
 */
#include "platform/cad/PlanGeometry.h"

#include <QLineF>
#include <algorithm>
#include <cmath>

namespace PlanGeometry {

double segmentDistance(QPointF p, QPointF a, QPointF b) {
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double length2 = dx * dx + dy * dy;
    double t = 0;
    if (length2 > 0) {
        // The projection of p is clamped to the segment's ends: with a = (0,0), b = (10,0) and p =
        // (13,4) the raw 1.3 becomes 1, and the distance is hypot(3, 4) = 5. A zero length skips
        // the division and leaves t at 0.
        t = std::clamp(((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / length2, 0.0, 1.0);
    }
    return std::hypot(p.x() - (a.x() + t * dx), p.y() - (a.y() + t * dy));
}

bool insidePolygon(QPointF p, const std::vector<QPointF>& polygon) {
    const std::size_t n = polygon.size();
    if (n < 3) {
        return false;
    }
    // The crossing count alone would put a point on a right or top side outside and one on a left or
    // bottom side inside: a point on any side or corner counts as inside. The allowance only absorbs
    // the rounding of the distance on slanted sides.
    const double allowance = 1e-9 * std::max({1.0, std::abs(p.x()), std::abs(p.y())});
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        if (segmentDistance(p, polygon[j], polygon[i]) <= allowance) {
            return true;
        }
    }
    bool inside = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const QPointF& a = polygon[i];
        const QPointF& b = polygon[j];
        // Counts the sides crossed by a ray from p towards larger x. The ends must lie on
        // different sides of p's height, which also rules out a zero divisor. In the square
        // (0,0)-(10,10), p = (5,5) crosses only the side x = 10: one flip, inside.
        if ((a.y() > p.y()) != (b.y() > p.y()) &&
            p.x() < (b.x() - a.x()) * (p.y() - a.y()) / (b.y() - a.y()) + a.x()) {
            inside = !inside;
        }
    }
    return inside;
}

double distanceTo(const ShapeList& list, QPointF p) {
    // An empty list leaves this infinite, so it never wins a search for the nearest.
    double best = INFINITY;
    for (const PlanShape& shape : list.shapes) {
        const QPointF* v = list.points.data() + shape.first;
        switch (shape.kind) {
        case PlanShape::Line:
            best = std::min(best, segmentDistance(p, v[0], v[1]));
            break;
        case PlanShape::Polyline:
        case PlanShape::Outline:
        case PlanShape::Fill: {
            for (int i = 0; i + 1 < shape.count; ++i) {
                best = std::min(best, segmentDistance(p, v[i], v[i + 1]));
            }
            if (shape.kind != PlanShape::Polyline && shape.count > 1) {
                best = std::min(best, segmentDistance(p, v[shape.count - 1], v[0]));
            }
            // A single vertex has no side to measure, so the distance to the vertex itself is
            // used.
            if (shape.count == 1) {
                best = std::min(best, QLineF(p, v[0]).length());
            }
            if (shape.kind == PlanShape::Fill && insidePolygon(p, std::vector<QPointF>(v, v + shape.count))) {
                best = 0;
            }
            break;
        }
        case PlanShape::Circle:
            // Measured to the circumference, not the disc: the centre of a circle of radius 5 is 5
            // away.
            best = std::min(best, std::abs(QLineF(p, v[0]).length() - shape.size));
            break;
        case PlanShape::Point:
            best = std::min(best, QLineF(p, v[0]).length());
            break;
        case PlanShape::Text: {
            const QRectF& r = shape.bounds;
            const double dx = std::max({r.left() - p.x(), 0.0, p.x() - r.right()});
            const double dy = std::max({r.top() - p.y(), 0.0, p.y() - r.bottom()});
            best = std::min(best, std::hypot(dx, dy));
            break;
        }
        }
    }
    return best;
}

std::vector<QPointF> samplePoints(const ShapeList& list) {
    std::vector<QPointF> points;
    for (const PlanShape& shape : list.shapes) {
        const QPointF* v = list.points.data() + shape.first;
        if (shape.kind == PlanShape::Circle) {
            const double r = shape.size;
            points.insert(points.end(), {v[0] + QPointF(r, 0), v[0] + QPointF(-r, 0), v[0] + QPointF(0, r),
                                         v[0] + QPointF(0, -r)});
        } else {
            points.insert(points.end(), v, v + shape.count);
        }
    }
    return points;
}

} // namespace PlanGeometry
