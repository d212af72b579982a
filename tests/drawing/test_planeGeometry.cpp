/*
 * Checks plane geometry on plain numbers, without a database or drawing: hits on segments, corners
 * and zone sides, overlap of rectangles, snapping to a grid or to 45 degrees, and perpendicular
 * feet. Most tests are tables of cases run through one loop, with the case text or its input
 * printed on failure. Many of the functions change the coordinates passed to them, by snapping or
 * by rounding to two decimals, so the loops copy each case first and check the arguments as well
 * as the result. Borders get the closest attention, because a point exactly on a limit is where
 * the functions differ.
 */
#include "drawing/PlaneGeometry.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace PlaneGeometry;

namespace {

// Every comparison with it is false, so it shows what a function does when no range test can
// succeed.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// A zone array of axis-parallel rectangles, each stored from its first corner around to the opposite
// one as the zone command draws it: (xa, ya), (xa, yb), (xb, yb), (xb, ya).
std::vector<VerticePoligono> zoneArray(std::initializer_list<std::array<double, 4>> rectangles) {
    std::vector<VerticePoligono> zones;
    int number = 0;
    for (const auto& r : rectangles) {
        // The four corners of a rectangle share one name and one id, numbered from 1 as LeggiZone
        // numbers them.
        const QString name = QString::number(++number);
        const QString id = QStringLiteral("z%1").arg(number);
        zones.push_back({name, r[0], r[1], id});
        zones.push_back({name, r[0], r[3], id});
        zones.push_back({name, r[2], r[3], id});
        zones.push_back({name, r[2], r[1], id});
    }
    if (zones.empty()) {
        zones.resize(1); // without zones the array is one empty record
    }
    return zones;
}

} // namespace

TEST(PuntoSuSegmento, StrictBandsAndEndsOnAxisParallelSegments) {
    struct Case {
        const char* what;
        double x, y, x1, y1, x2, y2;
        int result;
        double snappedX, snappedY; // the point afterwards, with snap on
    };
    const double t = 3;
    // The band is strict: with t = 3, x = 7.99 is 2.99 from the line x = 5 and snaps, while x = 8
    // is exactly 3 away and does not. Along the segment the ends are excluded too, so y = 0 on a
    // segment from 0 to 10 is no hit. Slanted segments are never hit, even by a point lying on
    // them.
    const Case cases[] = {
        {"vertical, within the band", 7.99, 5, 5, 0, 5, 10, 1, 5, 5},
        {"vertical, ends given top first", 3, 5, 5, 10, 5, 0, 1, 5, 5},
        {"vertical, exactly t from the line", 8, 5, 5, 0, 5, 10, 0, 8, 5},
        {"vertical, level with an end", 5.5, 0, 5, 0, 5, 10, 0, 5.5, 0},
        {"vertical, beyond an end", 5.5, 11, 5, 0, 5, 10, 0, 5.5, 11},
        {"horizontal, within the band", 4, 6, 0, 5, 10, 5, 1, 4, 5},
        {"horizontal, exactly t from the line", 4, 2, 0, 5, 10, 5, 0, 4, 2},
        {"horizontal, level with an end", 10, 5.5, 0, 5, 10, 5, 0, 10, 5.5},
        {"zero length", 5, 5, 5, 5, 5, 5, 0, 5, 5},
        {"slanted segment", 5, 5, 0, 0, 10, 10, 0, 5, 5},
        {"not a number", NaN, 5, 5, 0, 5, 10, 0, NaN, 5},
    };
    for (const Case& c : cases) {
        for (bool snap : {false, true}) {
            // Fresh copies for each pass, since the function writes to all six coordinates;
            // otherwise the pass without snap would alter the input of the one with it.
            double x = c.x, y = c.y, x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
            EXPECT_EQ(PuntoSuSegmento(x, y, x1, y1, x2, y2, t, snap), c.result) << c.what;
            const double wantX = snap ? c.snappedX : c.x;
            const double wantY = snap ? c.snappedY : c.y;
            // NaN is unequal to itself, so it needs its own check.
            if (std::isnan(wantX)) {
                EXPECT_TRUE(std::isnan(x)) << c.what;
            } else {
                EXPECT_DOUBLE_EQ(x, wantX) << c.what << (snap ? " (snap)" : "");
            }
            EXPECT_DOUBLE_EQ(y, wantY) << c.what << (snap ? " (snap)" : "");
        }
    }
}

TEST(PuntoSuSegmento, RoundsTheCallersCoordinatesEvenWithoutAHit) {
    // The segment is slanted and cannot be hit, which leaves rounding as the sole effect. Halves
    // go away from zero on both sides: 12.125 becomes 12.13 and -12.125 becomes -12.13.
    double x = 12.125, y = -12.125;
    double x1 = 0.125, y1 = 1.004, x2 = 40.555, y2 = -3.335;
    EXPECT_EQ(PuntoSuSegmento(x, y, x1, y1, x2, y2, 3, true), 0);
    EXPECT_DOUBLE_EQ(x, 12.13);
    EXPECT_DOUBLE_EQ(y, -12.13);
    EXPECT_DOUBLE_EQ(x1, 0.13);
    EXPECT_DOUBLE_EQ(y1, 1.0);
    EXPECT_DOUBLE_EQ(x2, 40.56);
    EXPECT_DOUBLE_EQ(y2, -3.34);
}

TEST(TrovaVerticeVicino, FirstVertexInsideTheStrictBoxWins) {
    const auto vertices = zoneArray({{0, 0, 10, 10}});
    double x = 1, y = 2; // (0, 0) and nothing else within 3
    EXPECT_EQ(TrovaVerticeVicino(x, y, vertices, 3), 1);
    EXPECT_DOUBLE_EQ(x, 0);
    EXPECT_DOUBLE_EQ(y, 0);

    // Both (0, 0) and (0, 10) lie within a box of 6 around (1, 5): the lower index wins.
    x = 1, y = 5;
    EXPECT_EQ(TrovaVerticeVicino(x, y, vertices, 6), 1);
    EXPECT_DOUBLE_EQ(y, 0);

    // The distance must be less than t in each coordinate; here it is 3 against 3 in x, so the
    // point stays where it is.
    x = 3, y = 0; // exactly t away in x: not within
    EXPECT_EQ(TrovaVerticeVicino(x, y, vertices, 3), 0);
    EXPECT_DOUBLE_EQ(x, 3);

    x = NaN, y = 0;
    EXPECT_EQ(TrovaVerticeVicino(x, y, vertices, 3), 0);
    x = 0, y = 0;
    EXPECT_EQ(TrovaVerticeVicino(x, y, zoneArray({}), 3), 1); // the empty record sits at the origin
}

TEST(PuntoSuLatoZona, RunsAllFourSidesOfTheFirstZoneHitAndLeavesItRounded) {
    // The corner at 20.125 has more than two decimals, which makes it a marker: it turns into
    // 20.13 as soon as the second zone is examined.
    auto zones = zoneArray({{0, 0, 10, 10}, {20.125, 0, 30, 10}});
    double x = 1, y = 1;
    // The first side snaps x to 0; the side through (0, 0) and (10, 0) no longer holds the point,
    // whose x now equals that side's end.
    EXPECT_EQ(PuntoSuLatoZona(x, y, zones, 3), 1);
    EXPECT_DOUBLE_EQ(x, 0);
    EXPECT_DOUBLE_EQ(y, 1);
    EXPECT_DOUBLE_EQ(zones[4].X, 20.125); // the second zone was not examined

    // 19 away from the first zone, so the search goes on to the second, where x = 29 is 1 from the
    // side at 30. The y is not snapped, just rounded from 5.005 to 5.01.
    x = 29, y = 5.005;
    EXPECT_EQ(PuntoSuLatoZona(x, y, zones, 3), 1);
    EXPECT_DOUBLE_EQ(x, 30);
    EXPECT_DOUBLE_EQ(y, 5.01);
    EXPECT_DOUBLE_EQ(zones[4].X, 20.13); // the zone's corners are left rounded

    x = 50, y = 50;
    EXPECT_EQ(PuntoSuLatoZona(x, y, zones, 3), 0);
    auto none = zoneArray({});
    // The array holds one blank record here and not a full set of four corners; it gives no hit.
    EXPECT_EQ(PuntoSuLatoZona(x, y, none, 3), 0);
}

TEST(PuntoInternoRettangolo, StrictlyInsideWhateverTheCornerOrder) {
    struct Case {
        double x, y;
        int result;
    };
    const Case cases[] = {{5, 5, 1},  {0, 5, 0}, {10, 5, 0},  {5, 0, 0},
                          {5, 10, 0}, {0, 0, 0}, {10, 10, 0}, {11, 5, 0}};
    for (const Case& c : cases) {
        // The same rectangle is given by three different corner pairs, so the function may not
        // expect the smaller coordinates first.
        EXPECT_EQ(PuntoInternoRettangolo(c.x, c.y, 0, 0, 10, 10), c.result) << c.x << ", " << c.y;
        EXPECT_EQ(PuntoInternoRettangolo(c.x, c.y, 10, 10, 0, 0), c.result) << c.x << ", " << c.y;
        EXPECT_EQ(PuntoInternoRettangolo(c.x, c.y, 0, 10, 10, 0), c.result) << c.x << ", " << c.y;
    }
}

TEST(SegmentiIntersecanti, OnlyATrueCrossingCounts) {
    struct Case {
        const char* what;
        double x1, y1, x2, y2;
        int result;
    };
    // Against the rectangle (0, 0)-(10, 10).
    const Case cases[] = {
        {"vertical through both horizontal sides", 5, -5, 5, 15, 1},
        {"vertical ending inside", 5, -5, 5, 5, 1},
        {"vertical ending on the side", 5, -5, 5, 0, 0},
        {"vertical along a side", 0, -5, 0, 15, 0},
        {"horizontal through both vertical sides", -5, 5, 15, 5, 1},
        {"horizontal along a side", -5, 10, 15, 10, 0},
        {"horizontal outside", -5, 12, 15, 12, 0},
        {"crossing only after rounding: 9.999 is 10.00", 9.999, 5, 12, 5, 0},
    };
    for (const Case& c : cases) {
        // The rectangle is passed with its far corner first. In the last case the unrounded
        // segment would cross x = 10 on its way from 9.999 to 12; rounded, it starts on that side,
        // and touching is no crossing.
        EXPECT_EQ(SegmentiIntersecanti(c.x1, c.y1, c.x2, c.y2, 10, 10, 0, 0), c.result) << c.what;
    }
}

TEST(VerificaSovrapposizioneZone, RefusesOverlapsAndAcceptsSharedSidesAndCorners) {
    const auto zones = zoneArray({{0, 0, 10, 10}});
    struct Case {
        const char* what;
        double x1, y1, x2, y2;
        int result;
    };
    // 0 refuses the new rectangle and 1 accepts it. Several cases defeat a simple test: in the
    // plus-sign crossing neither rectangle has a corner inside the other, and with one rectangle
    // enclosing the other no sides cross. 10.001 counts as 10.00 and so as a shared side.
    const Case cases[] = {
        {"exact copy of the zone", 0, 0, 10, 10, 0},
        {"exact copy drawn from the opposite corner", 10, 10, 0, 0, 0},
        {"half of the zone along its sides", 0, 0, 5, 10, 0},
        {"half of the zone drawn from its far corner", 5, 10, 0, 0, 0},
        {"enclosing the zone", -5, -5, 15, 15, 0},
        {"plus-sign crossing", -5, 3, 15, 7, 0},
        {"first corner inside the zone", 5, 5, 20, 20, 0},
        {"inside the zone, no corner shared", 2, 2, 8, 8, 0},
        {"shared side", 10, 0, 20, 10, 1},
        {"shared side drawn backwards", 20, 10, 10, 0, 1},
        {"shared part of a side", 10, 2, 20, 8, 1},
        {"shared corner", 10, 10, 20, 20, 1},
        {"apart", 30, 30, 40, 40, 1},
        {"shared side off by less than the records keep", 10.001, 0, 20, 10, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VerificaSovrapposizioneZone(c.x1, c.y1, c.x2, c.y2, zones), c.result) << c.what;
    }
    // The blank record at the origin must not block the first zone of a plan.
    EXPECT_EQ(VerificaSovrapposizioneZone(0, 0, 10, 10, zoneArray({})), 1);
    // Each zone of several is checked.
    EXPECT_EQ(VerificaSovrapposizioneZone(52, 2, 58, 8, zoneArray({{0, 0, 10, 10}, {50, 0, 60, 10}})), 0);
}

TEST(SmallHelpers, DegenerateRectangleMinimumMaximumDistance) {
    // Zero height or zero width is enough to refuse the rectangle.
    EXPECT_EQ(RettangoloNonDegenere(0, 5, 10, 5), 0); // two clicks on one horizontal line
    EXPECT_EQ(RettangoloNonDegenere(3, 0, 3, 10), 0);
    EXPECT_EQ(RettangoloNonDegenere(0, 0, 10, 5), 1);
    EXPECT_EQ(Massimo(2, 3), 3);
    EXPECT_EQ(Massimo(-2, -3), -2);
    EXPECT_EQ(Minimo(2, 3), 2);
    EXPECT_EQ(Minimo(4, 4), 4);
    EXPECT_DOUBLE_EQ(Distanza(0, 0, 3, 4), 5);
    EXPECT_DOUBLE_EQ(Distanza(1, 1, 1, 1), 0);
}

TEST(AgganciaAllaGriglia, NearestNodeWithMidpointsToTheLargerOne) {
    struct Case {
        double x, x0, step, u;
        double snapped;
    };
    // A midpoint goes to the larger node, not away from zero: 2.5 gives 3 but -2.5 gives -2. With
    // origin 1 and step 2 the nodes are 1, 3, 5, 7, so 6 goes to 7. With u = 100 a step of 0.5 is
    // 50 units, and 130 / 50 = 2.6 goes to node 3, at 150. A step that is zero or negative, or u =
    // 0, leaves the coordinate alone.
    const Case cases[] = {
        {2.5, 0, 1, 1, 3},      {3.5, 0, 1, 1, 4},       {-2.5, 0, 1, 1, -2}, {2.49, 0, 1, 1, 2},
        {0.5, 0, 1, 1, 1},      {2.51, 0, 1, 1, 3},      {7, 1, 2, 1, 7},     {6, 1, 2, 1, 7},
        {0.74, 0, 0.5, 1, 0.5}, {130, 0, 0.5, 100, 150},                      // steps in metres, times u
        {4.2, 0, 0, 1, 4.2},    {4.2, 0, -1, 1, 4.2},    {4.2, 0, 1, 0, 4.2}, // no step: unchanged
    };
    for (const Case& c : cases) {
        double x = c.x, y = 0;
        AgganciaAllaGriglia(x, y, c.x0, 0, c.step, 1, c.u);
        EXPECT_DOUBLE_EQ(x, c.snapped) << c.x << " step " << c.step << " from " << c.x0 << " u " << c.u;
    }

    // The two coordinates snap independently, each with its own origin and step.
    double x = 2.4, y = 2.4;
    // The y nodes are 0.5, 2.5, 4.5, so 2.4 goes to 2.5, while x with whole steps from 0 goes to
    // 2.
    AgganciaAllaGriglia(x, y, 0, 0.5, 1, 2, 1);
    EXPECT_DOUBLE_EQ(x, 2);
    EXPECT_DOUBLE_EQ(y, 2.5);

    // 33,000 nodes of 1 cm away: far past 16 bits, still the nearest node.
    x = 330.004, y = -330.006;
    AgganciaAllaGriglia(x, y, 0, 0, 0.01, 0.01, 1);
    EXPECT_NEAR(x, 330.00, 1e-9);
    EXPECT_NEAR(y, -330.01, 1e-9);

    // A coordinate that cannot be snapped is left as it is and does not keep the other one from
    // snapping.
    x = NaN, y = 1.2;
    AgganciaAllaGriglia(x, y, 0, 0, 1, 1, 1);
    EXPECT_TRUE(std::isnan(x));
    EXPECT_DOUBLE_EQ(y, 1);
    x = 1e300, y = 0.2; // no node that far: left where it is
    AgganciaAllaGriglia(x, y, 0, 0, 0.01, 1, 1);
    EXPECT_DOUBLE_EQ(x, 1e300);
}

TEST(Angles, VectorAngleArcTangentAndRounding) {
    struct Vector {
        double dx, dy, degrees;
    };
    // Angles run counterclockwise from 0 up to 360. The zero vector has no direction and gives 90.
    // The last vector lies just below the x axis: atan(0.0005) is about 0.02865 degrees, so it
    // gives 359.97135 and not a small negative angle.
    const Vector vectors[] = {
        {0, 0, 90},   {1, 0, 0},     {1, 1, 45},   {0, 1, 90},   {-1, 1, 135},
        {-1, 0, 180}, {-1, -1, 225}, {0, -1, 270}, {1, -1, 315}, {2, -0.001, 359.97135}};
    for (const Vector& v : vectors) {
        EXPECT_NEAR(AngoloVettore(v.dx, v.dy), v.degrees, 1e-4) << v.dx << ", " << v.dy;
    }

    const double pi = 4 * std::atan(1.0);
    // The arguments are dx, then dy. Results stay between -pi/2 and pi/2, so the quadrant is lost:
    // (-2, 2) gives -pi/4, where AngoloVettore tells 135 degrees for that direction. A zero dx
    // gives a right angle with the sign of dy, positive for (0, 0).
    EXPECT_DOUBLE_EQ(ArcoTangente(0, 0), pi / 2);
    EXPECT_DOUBLE_EQ(ArcoTangente(0, -3), -pi / 2);
    EXPECT_DOUBLE_EQ(ArcoTangente(2, 2), pi / 4);
    EXPECT_DOUBLE_EQ(ArcoTangente(-2, 2), -pi / 4);

    struct Rounding {
        double angle, rounded;
    };
    // Midpoints go up, 22.5 to 45 and 67.5 to 90. From 337.5 on the result wraps to 0 and never
    // reads 360; the negative angles listed and NaN give 0 as well.
    const Rounding roundings[] = {{22.5, 45}, {22.4, 0}, {337.5, 0}, {337.4, 315}, {359.9, 0},
                                  {-10, 0},   {-0.1, 0}, {67.5, 90}, {200, 180},   {NaN, 0}};
    for (const Rounding& r : roundings) {
        EXPECT_DOUBLE_EQ(ArrotondaA45Gradi(r.angle), r.rounded) << r.angle;
    }
}

TEST(AgganciaAngolo45, TurnsTheFreeEndKeepingItsLength) {
    // The vector (10, 1) points about 5.7 degrees up and turns to 0. Its length, the root of 101,
    // is kept, so x ends slightly beyond 10.
    double x = 10, y = 1;
    AgganciaAngolo45(0, 0, x, y);
    EXPECT_NEAR(x, std::sqrt(101.0), 1e-12);
    EXPECT_NEAR(y, 0, 1e-12);

    x = 4, y = 5; // from (1, 1): (3, 4), 53° turns to 45°
    AgganciaAngolo45(1, 1, x, y);
    EXPECT_NEAR(x, 1 + 5 / std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(y, 1 + 5 / std::sqrt(2.0), 1e-12);

    x = -3, y = -0.5; // nearly due west stays due west
    AgganciaAngolo45(0, 0, x, y);
    EXPECT_NEAR(x, -std::hypot(3, 0.5), 1e-12);
    EXPECT_NEAR(y, 0, 1e-12);

    // A zero vector still has an angle, 90, but its length of 0 keeps the point in place.
    x = 7, y = 8; // on the start point it stays there
    AgganciaAngolo45(7, 8, x, y);
    EXPECT_DOUBLE_EQ(x, 7);
    EXPECT_DOUBLE_EQ(y, 8);
}

TEST(PiedePerpendicolare, FootWithinTheSegmentAndCloserThanThePickDistance) {
    struct Case {
        const char* what;
        double x1, y1, x2, y2, x, y, u;
        bool hit;
        double fx, fy;
    };
    // The limit is 0.3 times u and is strict. From (5, 5.2) the foot on the diagonal is (5.1,
    // 5.1), about 0.14 away, a hit; (5, 5.5) is about 0.35 away, a miss. With u = 100 the limit is
    // 30, so 20 hits and 30 does not. A foot exactly on an end counts, one past it does not.
    const Case cases[] = {
        {"diagonal, near", 0, 0, 10, 10, 5, 5.2, 1, true, 5.1, 5.1},
        {"diagonal, foot beyond the end", 0, 0, 10, 10, 11, 11.1, 1, false, 0, 0},
        {"diagonal, too far from the line", 0, 0, 10, 10, 5, 5.5, 1, false, 0, 0},
        {"diagonal drawn backwards", 10, 10, 0, 0, 5, 5.2, 1, true, 5.1, 5.1},
        {"horizontal", 0, 0, 10, 0, 4, -0.2, 1, true, 4, 0},
        {"horizontal, exactly the pick distance away", 0, 0, 10, 0, 4, 0.3, 1, false, 0, 0},
        {"horizontal, foot on the end", 0, 0, 10, 0, 10, 0.1, 1, true, 10, 0},
        {"horizontal, foot past the end", 0, 0, 10, 0, 10.1, 0.1, 1, false, 0, 0},
        {"vertical, scaled to centimetres", 300, 0, 300, 1000, 320, 500, 100, true, 300, 500},
        {"vertical, past the pick distance in centimetres", 300, 0, 300, 1000, 330, 500, 100, false, 0, 0},
        {"zero length", 5, 5, 5, 5, 5, 5, 1, false, 0, 0},
    };
    for (const Case& c : cases) {
        // No expected foot has a coordinate of -1, so the value shows whether a miss wrote to the
        // outputs.
        double fx = -1, fy = -1;
        EXPECT_EQ(PiedePerpendicolare(c.x1, c.y1, c.x2, c.y2, c.x, c.y, c.u, fx, fy), c.hit) << c.what;
        if (c.hit) {
            EXPECT_NEAR(fx, c.fx, 1e-9) << c.what;
            EXPECT_NEAR(fy, c.fy, 1e-9) << c.what;
        } else {
            EXPECT_EQ(fx, -1) << c.what; // untouched
        }
    }
}
