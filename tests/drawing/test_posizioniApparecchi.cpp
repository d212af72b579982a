// Where the automatic layout puts a group's unit heaters in a zone.
#include "drawing/PosizioniApparecchi.h"

#include <gtest/gtest.h>

using namespace PosizioniApparecchi;

namespace {

// Tolerance for coordinates, which come out of divisions and sums such as 100 + 10.0 / 6.
// Rotations are compared exactly instead, because the layout hands them out as fixed values.
constexpr double eps = 1e-9;

// A zone with its lower-left corner away from the origin, so that every offset from xmin/ymin shows.
Disposizione zona(double W, double H, Installazione inst, std::int16_t allineamento, int R, int N,
                  std::int16_t lato = Nessuno) {
    Disposizione d;
    // The bounds go in as xmin, xmax, ymin, ymax. A 10 x 12 zone spans 100 to 110 and 50 to 62, so
    // its centre is (105, 56).
    d.zona = {100, 100 + W, 50, 50 + H};
    d.installazione = inst;
    d.Allineamento = allineamento;
    d.NumeroFile = R;
    d.NumeroApparecchi = N;
    // The side counts for a single wall row. Ceiling layouts and walls with two or more rows are
    // laid out with the default Nessuno.
    d.PosizioneFilaUnica = lato;
    // The label offsets below follow from this height: 0.65 + 2 * 0.2 = 1.05 on one side of a unit
    // and 0.65 + 0.2 = 0.85 on the other.
    d.DimTestoTermo = 0.2;
    d.UnitaDisegno = 1;
    return d;
}

// Both checks are non-fatal, so one run reports x and y together. A failure is reported at the
// lines in here, so the text passed in has to identify the unit and the point.
void expectPunto(const Punto& p, double x, double y, const std::string& what) {
    EXPECT_NEAR(p.x, x, eps) << what;
    EXPECT_NEAR(p.y, y, eps) << what;
}

} // namespace

// Element k is the place of the row served in turn k + 1, taken alternately from the low and the
// high end: with five rows 1, 5, 2, 4 and the middle 3 last. Units are numbered in turn order, so
// this sequence decides which row holds unit 1 and which rows receive the surplus units.
TEST(PosizioniApparecchi, TurnsVisitTheRowPlacesFromTheOutsideIn) {
    EXPECT_EQ(PostiFile(1), (std::vector<int>{1}));
    EXPECT_EQ(PostiFile(2), (std::vector<int>{1, 2}));
    EXPECT_EQ(PostiFile(3), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(PostiFile(4), (std::vector<int>{1, 4, 2, 3}));
    EXPECT_EQ(PostiFile(5), (std::vector<int>{1, 5, 2, 4, 3}));
    EXPECT_EQ(PostiFile(6), (std::vector<int>{1, 6, 2, 5, 3, 4}));
}

TEST(PosizioniApparecchi, OneCeilingUnitStandsInTheCentreWithAttachmentsLeftAndLabelBelow) {
    // With one row of one unit the alignment makes no difference: both values must give the centre
    // of the zone.
    for (std::int16_t allineamento : {0, 1}) {
        Disposizione d = zona(10, 12, Installazione::Soffitto, allineamento, 1, 1);
        // A height other than the helper's 0.2 shows that the label distance depends on it: 0.65 +
        // 2 * 0.3 = 1.25 below the unit.
        d.DimTestoTermo = 0.3;
        const auto u = Disponi(d);
        ASSERT_EQ(u.size(), 1u);
        expectPunto(u[0].posizione, 105, 56, "unit");
        EXPECT_EQ(u[0].rotazione, 0);
        expectPunto(u[0].ritorno, 104.4, 55.75, "return");
        expectPunto(u[0].mandata, 104.4, 56.25, "supply");
        expectPunto(u[0].testo, 105, 56 - (0.65 + 0.6), "label");
        // The label's rotation is 0.1 although the unit's own is 0, so the two must not be
        // compared with each other.
        EXPECT_EQ(u[0].rotazioneTesto, 0.1);
    }
}

// N units over R rows give every row N / R units, and the first N % R turns get one more. A row is
// cut into as many equal cells as it has units, and each unit stands in the middle of its cell, so
// rows with different counts do not line up.
TEST(PosizioniApparecchi, CeilingRowsTakeTheirUnitsTurnByTurnInEqualCells) {
    // N = 5, R = 2, vertical rows in 10 x 12 m: 3 units on the left row, 2 on the right one.
    {
        const auto u = Disponi(zona(10, 12, Installazione::Soffitto, 1, 2, 5));
        ASSERT_EQ(u.size(), 5u);
        // The left row has cells of 12 / 3 = 4 m with centres 2, 6 and 10; the right one has cells
        // of 12 / 2 = 6 m with centres 3 and 9. The rows themselves are centred in strips of 10 /
        // 2 = 5 m, at 2.5 and 7.5.
        const double x[] = {2.5, 2.5, 2.5, 7.5, 7.5}, y[] = {2, 6, 10, 3, 9};
        for (int k = 0; k < 5; ++k) {
            expectPunto(u[k].posizione, 100 + x[k], 50 + y[k], "unit " + std::to_string(k + 1));
        }
    }
    // The same group in horizontal rows: rows stacked in y, units along x.
    {
        // The strips are now 12 / 2 = 6 m high, which puts the rows at 53 and 59. Three units
        // share 10 m in cells of 10 / 3, with centres at 10 / 6, 30 / 6 and 50 / 6.
        const auto u = Disponi(zona(10, 12, Installazione::Soffitto, 0, 2, 5));
        ASSERT_EQ(u.size(), 5u);
        expectPunto(u[0].posizione, 100 + 10.0 / 6, 53, "unit 1");
        expectPunto(u[2].posizione, 100 + 50.0 / 6, 53, "unit 3");
        expectPunto(u[3].posizione, 102.5, 59, "unit 4");
        expectPunto(u[4].posizione, 107.5, 59, "unit 5");
    }
    // N = 6, R = 4 (horizontal, 8 x 8 m): places 1 and 4 get two units, places 2 and 3 one.
    {
        const auto u = Disponi(zona(8, 8, Installazione::Soffitto, 0, 4, 6));
        ASSERT_EQ(u.size(), 6u);
        // The strips are 2 m high with centres 1, 3, 5 and 7, visited as places 1, 4, 2, 3. The
        // surplus 6 % 4 = 2 goes to the first two turns, so the outer rows at 1 and 7 hold pairs
        // and the inner ones a single unit at x = 4.
        const double y[] = {1, 1, 7, 7, 3, 5}, x[] = {2, 6, 2, 6, 4, 4};
        for (int k = 0; k < 6; ++k) {
            expectPunto(u[k].posizione, 100 + x[k], 50 + y[k], "unit " + std::to_string(k + 1));
        }
    }
    // Rows that divide N evenly line their cells up.
    {
        const auto u = Disponi(zona(9, 6, Installazione::Soffitto, 0, 3, 9));
        for (int k = 0; k < 9; ++k) {
            // Three cells of 3 m have centres 1.5, 4.5 and 7.5. The remainder k % 3 is the place
            // within the row, so the check holds in whichever order the rows are visited.
            EXPECT_NEAR(u[k].posizione.x, 100 + 1.5 + 3 * (k % 3), eps) << k;
        }
    }
}

TEST(PosizioniApparecchi, CeilingLayoutScalesByTheDrawingUnit) {
    Disposizione d = zona(10'000, 12'000, Installazione::Soffitto, 1, 1, 1);
    d.zona = {0, 10'000, 0, 12'000};
    // There are 1000 drawing units to the metre. The zone is already in drawing units, while the
    // fixed offsets and the text height of 0.2 are in metres and must be multiplied: 0.6 becomes
    // 600, 0.25 becomes 250 and 1.05 becomes 1050.
    d.UnitaDisegno = 1000;
    const auto u = Disponi(d);
    ASSERT_EQ(u.size(), 1u);
    expectPunto(u[0].ritorno, 5000 - 600, 6000 - 250, "return");
    expectPunto(u[0].testo, 5000, 6000 - 1050, "label");
}

// A wall row stands 1.3 m off its wall and runs from 1.5 m after the start of the side to 1.5 m
// before its end, hence a step of (length - 3) / (N - 1). For the right wall that gives x = 110 -
// 1.3 = 108.7 and y = 51.5, 55.5 and 59.5.
TEST(PosizioniApparecchi, SingleWallRowStandsAlongItsSideFacingIn) {
    struct Caso {
        std::int16_t lato, allineamento;
        double x0, y0, dx, dy; // first unit, step between units
        double rotazione;
        // Both attachments lie 0.43 towards the wall. Along the wall the return is at -0.2 and the
        // supply at +0.2 for all four sides, so this pair does not turn round with the unit's
        // rotation.
        Punto ritorno, mandata, testo; // offsets from the unit, T = 0.2
        double rotazioneTesto;
    };
    // Zone 10 x 11 m, N = 3: along y the step is (11 - 3) / 2 = 4, along x (10 - 3) / 2 = 3.5.
    const Caso casi[] = {
        {Destra, 1, 108.7, 51.5, 0, 4, 180, {0.43, -0.2}, {0.43, 0.2}, {0, 0.85}, 0.1},
        {Sinistra, 1, 101.3, 51.5, 0, 4, 0, {-0.43, -0.2}, {-0.43, 0.2}, {0, -1.05}, 0.1},
        {Basso, 0, 101.5, 51.3, 3.5, 0, 90, {-0.2, -0.43}, {0.2, -0.43}, {1.05, 0}, 90},
        {Alto, 0, 101.5, 59.7, 3.5, 0, 270, {-0.2, 0.43}, {0.2, 0.43}, {-0.85, 0}, 450},
    };
    for (const Caso& c : casi) {
        // Side and alignment have to agree: left and right go with 1, top and bottom with 0. Other
        // pairings give no units at all.
        const auto u = Disponi(zona(10, 11, Installazione::Parete, c.allineamento, 1, 3, c.lato));
        ASSERT_EQ(u.size(), 3u) << c.lato;
        for (int k = 0; k < 3; ++k) {
            const std::string what = "side " + std::to_string(c.lato) + " unit " + std::to_string(k + 1);
            const Punto p{c.x0 + k * c.dx, c.y0 + k * c.dy};
            expectPunto(u[k].posizione, p.x, p.y, what);
            EXPECT_EQ(u[k].rotazione, c.rotazione) << what;
            expectPunto(u[k].ritorno, p.x + c.ritorno.x, p.y + c.ritorno.y, what + " return");
            expectPunto(u[k].mandata, p.x + c.mandata.x, p.y + c.mandata.y, what + " supply");
            expectPunto(u[k].testo, p.x + c.testo.x, p.y + c.testo.y, what + " label");
            EXPECT_EQ(u[k].rotazioneTesto, c.rotazioneTesto) << what;
        }
    }
}

TEST(PosizioniApparecchi, SingleWallRowOfOneUnitStandsAtTheStartNotInTheMiddle) {
    // With one unit the step would divide by N - 1 = 0, so the unit simply takes the start of the
    // row, y = 50 + 1.5. The middle of the side would be 55.5.
    const auto u = Disponi(zona(10, 11, Installazione::Parete, 1, 1, 1, Destra));
    ASSERT_EQ(u.size(), 1u);
    expectPunto(u[0].posizione, 108.7, 51.5, "unit");
}

TEST(PosizioniApparecchi, TwoVerticalWallRowsFaceEachOtherWithLabelsBelow) {
    // No side is passed: with two rows the places themselves decide the walls. Each row gets two
    // units, 11 - 3 = 8 m apart.
    const auto u = Disponi(zona(10, 11, Installazione::Parete, 1, 2, 4));
    ASSERT_EQ(u.size(), 4u);
    // Turn 1 at the left wall, turn 2 at the right one; each row from ymin + 1.5 to ymax - 1.5.
    const double x[] = {101.3, 101.3, 108.7, 108.7}, y[] = {51.5, 59.5, 51.5, 59.5}, rot[] = {0, 0, 180, 180};
    for (int k = 0; k < 4; ++k) {
        expectPunto(u[k].posizione, x[k], y[k], "unit " + std::to_string(k + 1));
        EXPECT_EQ(u[k].rotazione, rot[k]);
    }
    // The right row's attachments are on the right wall's side and its labels below, T = 0.2.
    expectPunto(u[2].ritorno, 109.13, 51.3, "return");
    expectPunto(u[2].mandata, 109.13, 51.7, "supply");
    // The label goes below the unit here, whereas a single row on the right wall has it 0.85
    // above, although both units are rotated by 180.
    expectPunto(u[2].testo, 108.7, 51.5 - 0.85, "label");
    EXPECT_EQ(u[2].rotazioneTesto, 0.1);
}

TEST(PosizioniApparecchi, SeveralHorizontalWallRowsFillFromTheOutsideIn) {
    // N = 7, R = 3 in 10 x 12 m: P = 2, E = 1; places 1, 3, 2 at ymin + 1.3, ymax - 1.3 and the middle.
    const auto u = Disponi(zona(10, 12, Installazione::Parete, 0, 3, 7));
    ASSERT_EQ(u.size(), 7u);
    // Turn 1 takes three units and turns 2 and 3 two each. The rows are spread over 12 - 2 * 1.3 =
    // 9.4 m, so the middle one lies at 51.3 + 4.7 = 56.
    const double y[] = {51.3, 51.3, 51.3, 60.7, 60.7, 56, 56};
    // Every row uses the full 7 m between its ends, whatever its count: three units step by 3.5,
    // two units by 7.
    const double x[] = {101.5, 105, 108.5, 101.5, 108.5, 101.5, 108.5};
    // The row at the far wall is turned to 270; the middle row faces the same way as the first
    // one.
    const double rot[] = {90, 90, 90, 270, 270, 90, 90};
    for (int k = 0; k < 7; ++k) {
        expectPunto(u[k].posizione, x[k], y[k], "unit " + std::to_string(k + 1));
        EXPECT_EQ(u[k].rotazione, rot[k]) << k + 1;
    }
    expectPunto(u[3].testo, 101.5 - 0.85, 60.7, "label of a unit at 270");
    EXPECT_EQ(u[3].rotazioneTesto, 450);
    expectPunto(u[5].testo, 101.5 + 1.05, 56, "label of a unit at 90");
    EXPECT_EQ(u[5].rotazioneTesto, 90);
}

TEST(PosizioniApparecchi, SeveralWallRowsPutASingleUnitAtTheStartOfItsRow) {
    const auto u = Disponi(zona(10, 12, Installazione::Parete, 1, 3, 3));
    ASSERT_EQ(u.size(), 3u);
    // One unit per row again means no step to compute, so all three stand at ymin + 1.5.
    for (const auto& a : u) {
        EXPECT_NEAR(a.posizione.y, 51.5, eps);
    }
    EXPECT_NEAR(u[0].posizione.x, 101.3, eps);
    EXPECT_NEAR(u[1].posizione.x, 108.7, eps);
    // Turn 3 is the middle place: 101.3 + (10 - 2.6) / 2 = 105.
    EXPECT_NEAR(u[2].posizione.x, 105, eps);
}

TEST(PosizioniApparecchi, ShortSidesRunRowsBackwardsAndNarrowZonesSwapTheRows) {
    // A 2 m side: step (2 - 3) / 2 = -0.5, so the units run back from ymin + 1.5 to ymin + 0.5.
    const auto corta = Disponi(zona(10, 2, Installazione::Parete, 1, 1, 3, Sinistra));
    ASSERT_EQ(corta.size(), 3u);
    EXPECT_NEAR(corta[0].posizione.y, 51.5, eps);
    EXPECT_NEAR(corta[1].posizione.y, 51.0, eps);
    EXPECT_NEAR(corta[2].posizione.y, 50.5, eps);
    // A zone 2 m wide with two vertical rows: the span is -0.6, turn 2 lies left of turn 1.
    const auto stretta = Disponi(zona(2, 10, Installazione::Parete, 1, 2, 2));
    ASSERT_EQ(stretta.size(), 2u);
    EXPECT_NEAR(stretta[0].posizione.x, 101.3, eps);
    EXPECT_NEAR(stretta[1].posizione.x, 100.7, eps);
    // The rotation follows the row's place and not its resulting position, so turn 2 still has the
    // right wall's 180 while lying on the left.
    EXPECT_EQ(stretta[1].rotazione, 180);
}

TEST(PosizioniApparecchi, LayoutsThatCannotBeMadeGiveNoUnits) {
    struct Caso {
        const char* why;
        Disposizione d;
    };
    // The zone is roomy in every case, so an empty result comes from the counts or the side. A
    // missing side matters because the wall has one row; with two rows the same value is accepted.
    const Caso casi[] = {
        {"no units", zona(10, 10, Installazione::Soffitto, 0, 1, 0)},
        {"negative count", zona(10, 10, Installazione::Parete, 0, 1, -2, Basso)},
        {"no rows, ceiling", zona(10, 10, Installazione::Soffitto, 0, 0, 3)},
        {"no rows, wall", zona(10, 10, Installazione::Parete, 0, 0, 3)},
        {"more rows than units", zona(10, 10, Installazione::Soffitto, 1, 4, 3)},
        {"single row without side", zona(10, 10, Installazione::Parete, 1, 1, 3, Nessuno)},
        {"right side, horizontal rows", zona(10, 10, Installazione::Parete, 0, 1, 3, Destra)},
        {"left side, horizontal rows", zona(10, 10, Installazione::Parete, 0, 1, 3, Sinistra)},
        {"top side, vertical rows", zona(10, 10, Installazione::Parete, 1, 1, 3, Alto)},
        {"bottom side, vertical rows", zona(10, 10, Installazione::Parete, 1, 1, 3, Basso)},
        {"unknown side", zona(10, 10, Installazione::Parete, 1, 1, 3, 7)},
    };
    for (const Caso& c : casi) {
        EXPECT_TRUE(Disponi(c.d).empty()) << c.why;
    }
}
