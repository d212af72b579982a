/*
 * Pins down the arithmetic that places a drawing area on screen: first grid and snap positions,
 * background size and anchor points, border lines. The tests pass plain numbers to the functions
 * and compare the results, with no state carried from one test to the next. Metres, drawing units
 * and pixels meet here, and the expected values show where each applies and where rounding
 * happens.
 */
#include "../support/JobFixture.h"
#include "drawing/AreaDisegno.h"
#include "drawing/GrigliaSnap.h"
#include "drawing/ImpostazioniDisegno.h"

#include <gtest/gtest.h>

using namespace GrigliaSnap;
using namespace AreaDisegno;

TEST(GrigliaSnap, FirstNodesFollowTheReferenceNodeAndTheSteps) {
    struct Caso {
        const char* what;
        // u is drawing units per metre. nodo and passo are in metres, but origine and both results
        // are in drawing units: with u = 100, node 0.5 lies at 50, exactly on origin 50.
        double u, nodo, origine, passo;
        // With n the steps from origin to node, griglia is the node less floor(n) steps, and snap
        // the node less |n| + 0.5 steps, rounded half to even. For n = -2.25 with 2 m steps: 95.5
        // + 6 = 101.5, and 2.75 rounds to 3, so 95.5 - 6 = 89.5.
        double griglia, snap;
    };
    const Caso casi[] = {
        {"node at the origin", 1, 0, 0, 2, 0, 0},
        {"node at the origin, cm", 100, 0.5, 50, 1, 50, 50},
        {"node 3 snap steps on: 3.5 rounds to 4", 1, 3, 0, 1, 0, -1},
        {"node 2 snap steps on: 2.5 rounds to 2", 1, 2, 0, 1, 0, 0},
        {"node 2.3 steps on", 1, 2.3, 0, 1, 0.3, -0.7},
        {"vector origin (100, 200), node on it", 1, 100, 100, 2, 100, 100},
        {"node 5 m with a 2 m grid, 10 units per metre", 10, 5, 0, 2, 10, -10},
        // Before the origin the grid still passes through the node: lines at -0.3 + k.
        {"node 0.3 steps before the origin", 1, -0.3, 0, 1, 0.7, -1.3},
        {"node 2.25 steps of 2 m before a vector origin", 1, 95.5, 100, 2, 101.5, 89.5},
        {"node a whole number of steps before the origin", 10, -4, 0, 2, 0, -80},
        // 33,000 steps: past the 16 bits the count once had.
        {"node 330 m on with a 0.01 m snap step", 1, 330, 0, 0.01, 0, 0},
        {"node 330.005 m on with a 0.01 m snap step", 1, 330.005, 0, 0.01, 0.005, -0.005},
    };
    for (const Caso& c : casi) {
        EXPECT_NEAR(PrimoNodoGriglia(c.u, c.nodo, c.origine, c.passo), c.griglia, 1e-9) << c.what;
        EXPECT_NEAR(PrimoNodoSnap(c.u, c.nodo, c.origine, c.passo), c.snap, 1e-9) << c.what;
    }
}

TEST(GrigliaSnap, StepsThatAreNotPositiveAreRefused) {
    EXPECT_EQ(errorNumber([] { PrimoNodoGriglia(1, 3, 0, 0); }), 5);
    EXPECT_EQ(errorNumber([] { PrimoNodoSnap(1, 3, 0, -1); }), 5);
    EXPECT_EQ(errorNumber([] { PrimoNodoSnap(0, 3, 0, 1); }), 5);
}

namespace {

// A drawing area of width × height drawing units at u units per metre.
ImpostazioniDisegno area(double larghezza, double altezza, double u = 1) {
    ImpostazioniDisegno d;
    d.DimensioneDisegnoH = larghezza;
    d.DimensioneDisegnoV = altezza;
    d.UnitaDisegno = u;
    return d;
}

} // namespace

TEST(AreaDisegno, WhiteBackgroundIsHalfAPixelPerMetrePlusFive) {
    const Sfondo s = SfondoBianco(area(100, 100, 1));
    EXPECT_EQ(s.larghezza, 55);
    EXPECT_EQ(s.altezza, 55);
    // Two anchors, each a pixel followed by its drawing point: (0, 0) lies on (0, 100) and (50,
    // 50) on (100, 0). Pixel y runs against drawing y, and the 5 extra pixels stay outside the
    // anchors.
    EXPECT_EQ(s.posizionamento, (Posizionamento{0, 0, 0, 100, 50, 50, 100, 0}));

    // 10 units per metre: 30 m × 21 m; 10.5 + 5 = 15.5 and 15 + 5 = 20, half to even.
    const Sfondo cm = SfondoBianco(area(300, 210, 10));
    EXPECT_EQ(cm.larghezza, 20);
    EXPECT_EQ(cm.altezza, 16);
    EXPECT_EQ(cm.posizionamento, (Posizionamento{0, 0, 0, 210, 15, 10.5, 300, 0}));
}

TEST(AreaDisegno, RasterIsStretchedOverTheArea) {
    EXPECT_EQ(PosizionamentoRaster(area(100, 60), 640, 480), (Posizionamento{0, 0, 0, 60, 639, 479, 100, 0}));
}

TEST(AreaDisegno, VectorDrawingGivesItsLongerSide400And405Pixels) {
    // The extent is 1000 by 500. The short side is scaled separately for anchor and image: 500 ×
    // 400 / 1000 = 200, and 500 × 405 / 1000 = 202.5, not 200 + 5.
    const auto largo = SfondoVettoriale({100, 200, 1100, 700});
    ASSERT_TRUE(largo);
    EXPECT_EQ(largo->posizionamento, (Posizionamento{0, 0, 100, 700, 400, 200, 1100, 200}));
    EXPECT_EQ(largo->larghezza, 405);
    EXPECT_EQ(largo->altezza, 202); // 202.5 goes to the even 202

    const auto alto = SfondoVettoriale({0, 0, 200, 400});
    ASSERT_TRUE(alto);
    EXPECT_EQ(alto->posizionamento, (Posizionamento{0, 0, 0, 400, 200, 400, 200, 0}));
    EXPECT_EQ(alto->larghezza, 202);
    EXPECT_EQ(alto->altezza, 405);

    const auto quadro = SfondoVettoriale({-5, -5, 5, 5});
    ASSERT_TRUE(quadro);
    EXPECT_EQ(quadro->larghezza, 405);
    EXPECT_EQ(quadro->altezza, 405);
}

TEST(AreaDisegno, VectorDrawingWithoutAreaCannotBeUsed) {
    EXPECT_FALSE(SfondoVettoriale({0, 0, 0, 0}));
    EXPECT_FALSE(SfondoVettoriale({10, 10, 10, 50})); // a vertical line only
    EXPECT_FALSE(SfondoVettoriale({0, 5, 100, 5}));
    // Comparisons with NaN are false, so a check for sides <= 0 alone would let this extent
    // through.
    EXPECT_FALSE(SfondoVettoriale({0, 0, std::nan(""), 5}));
}

TEST(AreaDisegno, BorderGoesRoundTheAreaFromItsOrigin) {
    const auto lati = LatiBordo(area(1000, 500), 100, 200);
    const std::array<std::array<double, 4>, 4> expected{
        {{100, 200, 1100, 200}, {1100, 200, 1100, 700}, {1100, 700, 100, 700}, {100, 700, 100, 200}}};
    EXPECT_EQ(lati, expected);
}
