/*
 * Checks the plan geometry helpers against figures worked out by hand. Point-in-polygon and
 * point-to-segment cases run from tables, where a failing row identifies itself through the text
 * streamed after the expectation and the later rows still run. Distances to whole shape lists come
 * last, and there a filled polygon measures zero inside, while an outline or a circle is measured
 * to its edge.
 */
#include "platform/cad/PlanGeometry.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace PlanGeometry;

TEST(PlanGeometry, InsidePolygonCountsEverySideAndCorner) {
    const std::vector<QPointF> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // The same four corners in the opposite winding: the answer must not depend on the direction
    // in which the sides are listed.
    const std::vector<QPointF> clockwise(square.rbegin(), square.rend());
    const std::vector<QPointF> triangle{{0, 0}, {10, 0}, {10, 10}}; // slanted side from (0, 0) to (10, 10)
    struct Case {
        const char* what;
        const std::vector<QPointF>* polygon;
        QPointF p;
        bool inside;
    };
    // (10, 11) lies on the line x = 10 that carries the right side but past its end at y = 10, so
    // being collinear with a side is not enough to count as inside.
    const Case cases[] = {
        {"centre", &square, {5, 5}, true},
        {"left side", &square, {0, 5}, true},
        {"right side", &square, {10, 5}, true},
        {"bottom side", &square, {5, 0}, true},
        {"top side", &square, {5, 10}, true},
        {"bottom-left corner", &square, {0, 0}, true},
        {"bottom-right corner", &square, {10, 0}, true},
        {"top-right corner", &square, {10, 10}, true},
        {"top-left corner", &square, {0, 10}, true},
        {"right side, clockwise", &clockwise, {10, 5}, true},
        {"top side, clockwise", &clockwise, {5, 10}, true},
        {"just right of the right side", &square, {10.001, 5}, false},
        {"just above the top side", &square, {5, 10.001}, false},
        {"just left of the left side", &square, {-0.001, 5}, false},
        {"in line with a side, beyond the corner", &square, {10, 11}, false},
        {"on the slanted side", &triangle, {3.3, 3.3}, true},
        {"just off the slanted side", &triangle, {3.3, 3.31}, false},
        {"inside the triangle", &triangle, {7, 3}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(insidePolygon(c.p, *c.polygon), c.inside) << c.what;
    }
    EXPECT_FALSE(insidePolygon({0, 0}, {{0, 0}, {10, 0}})); // two vertices enclose nothing
    EXPECT_FALSE(insidePolygon({0, 0}, {}));
}

TEST(PlanGeometry, SegmentDistanceToTheNearestPointOfTheSegment) {
    struct Case {
        QPointF p, a, b;
        double distance;
    };
    // The points past either end make 3-4-5 triangles with that end. From (0, 10) the nearest
    // point of the diagonal is (5, 5), hence sqrt(25 + 25).
    const Case cases[] = {
        {{5, 3}, {0, 0}, {10, 0}, 3},   // above the middle
        {{13, 4}, {0, 0}, {10, 0}, 5},  // beyond the end: to the end
        {{-3, -4}, {0, 0}, {10, 0}, 5}, // before the start
        {{0, 10}, {0, 0}, {10, 10}, std::sqrt(50.0)},
        {{3, 4}, {0, 0}, {0, 0}, 5}, // no length: to the point
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(segmentDistance(c.p, c.a, c.b), c.distance, 1e-12) << c.p.x() << ", " << c.p.y();
    }
}

TEST(PlanGeometry, DistanceToShapesAndTheirSamplePoints) {
    ShapeList list;
    list.addLine({0, 0}, {10, 0}, 7, 0);
    EXPECT_DOUBLE_EQ(distanceTo(list, {5, 2}), 2);

    ShapeList fill;
    fill.addPath(PlanShape::Fill, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 7, 0);
    EXPECT_DOUBLE_EQ(distanceTo(fill, {5, 5}), 0);  // inside a filled polygon
    EXPECT_DOUBLE_EQ(distanceTo(fill, {13, 5}), 3); // outside: to its nearest side

    ShapeList outline;
    outline.addPath(PlanShape::Outline, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 7, 0);
    EXPECT_DOUBLE_EQ(distanceTo(outline, {5, 4}), 4); // an outline is only its sides, closing one too
    // The nearest side runs from the last vertex (0, 10) back to the first. Left unclosed, the
    // outline would answer sqrt(26), the distance to either corner.
    EXPECT_DOUBLE_EQ(distanceTo(outline, {-1, 5}), 1);

    ShapeList circle;
    circle.addCircle({0, 0}, 5, 7, 0);
    // Measured to the circumference even from inside: 5 - 2 = 3.
    EXPECT_DOUBLE_EQ(distanceTo(circle, {0, 2}), 3);
    const auto points = samplePoints(circle);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0], QPointF(5, 0));
    EXPECT_EQ(points[3], QPointF(0, -5));

    EXPECT_EQ(samplePoints(list), (std::vector<QPointF>{{0, 0}, {10, 0}}));
    // With no shapes the distance is infinite, so it never passes for a near hit.
    EXPECT_TRUE(std::isinf(distanceTo(ShapeList{}, {0, 0})));
}
