// The geometry of a plan print: the whole area's window, the fit to the page and the check of a scale.
#include "drawing/ImpostazioniDisegno.h"
#include "drawing/StampaPiano.h"

#include <cmath>
#include <gtest/gtest.h>

using StampaPiano::Dispositivo;
using StampaPiano::Finestra;

TEST(StampaPiano, TheWholeAreaIsInsetByATenthOfAMetreInDrawingUnits) {
    // The same 100 x 100 m area drawn in metres, centimetres and millimetres, with an origin of its own.
    struct Caso {
        double unita, startX, startY, lato;
        Finestra attesa;
    } casi[] = {
        {1, 0, 0, 100, {0.1, 0.1, 99.9, 99.9}},
        {100, 0, 0, 10000, {10, 10, 9990, 9990}},
        {1000, 0, 0, 100000, {100, 100, 99900, 99900}},
        {100, -500, 2000, 10000, {-490, 2010, 9490, 11990}},
    };
    for (const Caso& c : casi) {
        ImpostazioniDisegno d;
        d.UnitaDisegno = c.unita;
        d.StartX = c.startX;
        d.StartY = c.startY;
        d.DimensioneDisegnoH = c.lato;
        d.DimensioneDisegnoV = c.lato;
        const Finestra f = StampaPiano::FinestraIntera(d);
        EXPECT_DOUBLE_EQ(f.x1, c.attesa.x1) << c.unita;
        EXPECT_DOUBLE_EQ(f.y1, c.attesa.y1) << c.unita;
        EXPECT_DOUBLE_EQ(f.x2, c.attesa.x2) << c.unita;
        EXPECT_DOUBLE_EQ(f.y2, c.attesa.y2) << c.unita;
    }
}

TEST(StampaPiano, TheFitCentresTheWindowsProportionsOnThePage) {
    const Dispositivo pagina{0, 3000, 0, 2000};
    struct Caso {
        Finestra finestra;
        Dispositivo atteso;
    } casi[] = {
        // Twice as long as high on a 3 : 2 page: the full a-range, a b-range of 1500 centred on 1000.
        {{0, 0, 200, 100}, {0, 3000, 250, 1750}},
        // Corners picked the other way round give the same extents.
        {{200, 100, 0, 0}, {0, 3000, 250, 1750}},
        // Taller than the page in proportion: the full b-range, an a-range of 1000 centred on 1500.
        {{0, 0, 50, 100}, {1000, 2000, 0, 2000}},
        // Exactly the page's proportions: the page as it is.
        {{0, 0, 30, 20}, {0, 3000, 0, 2000}},
        // A half-unit bound is rounded to the even integer: 3 : 1 on 3000 x 2000 gives b from 500 to 1500;
        // 1 : 1.0005 gives a width of 1999.0005 around 1500, from 500 (500.49975) to 2499.
        {{0, 0, 300, 100}, {0, 3000, 500, 1500}},
        {{0, 0, 1, 1.0005}, {500, 2499, 0, 2000}},
    };
    for (const Caso& c : casi) {
        const Dispositivo d = StampaPiano::Adatta(pagina, c.finestra);
        EXPECT_EQ(d.a0, c.atteso.a0) << c.finestra.x2 << "x" << c.finestra.y2;
        EXPECT_EQ(d.a1, c.atteso.a1) << c.finestra.x2 << "x" << c.finestra.y2;
        EXPECT_EQ(d.b0, c.atteso.b0) << c.finestra.x2 << "x" << c.finestra.y2;
        EXPECT_EQ(d.b1, c.atteso.b1) << c.finestra.x2 << "x" << c.finestra.y2;
    }
}

TEST(StampaPiano, AScaledWindowMustFitThePageStrictlyBothWays) {
    // An A4 page in points: 595 x 842.
    const Dispositivo pagina{0, 595, 0, 842};
    // 10 m at 1:100 is 100 mm on paper, 283.46 points, in whichever unit the plan is drawn.
    for (const double unita : {1.0, 100.0, 1000.0}) {
        EXPECT_NEAR(StampaPiano::PuntiSullaCarta(10 * unita, unita, 100), 100 / 0.35278, 1e-9) << unita;
        const auto d = StampaPiano::CentraInScala(pagina, {0, 0, 10 * unita, 20 * unita}, unita, 100);
        ASSERT_TRUE(d) << unita;
        // Centred: (595 - 283.46) / 2 and (842 - 566.93) / 2, each rounded.
        EXPECT_EQ(d->a0, 156) << unita;
        EXPECT_EQ(d->b0, 138) << unita;
    }
    // Fitting one way only is refused, both ways round.
    EXPECT_FALSE(StampaPiano::CentraInScala(pagina, {0, 0, 30, 1}, 1, 100)); // 850 points wide
    EXPECT_FALSE(StampaPiano::CentraInScala(pagina, {0, 0, 1, 30}, 1, 100)); // 850 points high
    // A window whose scaled width equals the page exactly is refused too: 595 points at 1:1 in mm.
    double esatta = 595 * 0.35278;
    while (StampaPiano::PuntiSullaCarta(esatta, 1000, 1) < 595) {
        esatta = std::nextafter(esatta, 1e9);
    }
    ASSERT_EQ(StampaPiano::PuntiSullaCarta(esatta, 1000, 1), 595.0);
    EXPECT_FALSE(StampaPiano::CentraInScala(pagina, {0, 0, esatta, 10}, 1000, 1));
    EXPECT_TRUE(StampaPiano::CentraInScala(pagina, {0, 0, esatta - 0.01, 10}, 1000, 1));
    // Corners in any order.
    EXPECT_TRUE(StampaPiano::CentraInScala(pagina, {10, 20, 0, 0}, 1, 100));
}
