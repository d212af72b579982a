#include "core/AppError.h"
#include "selection/modCalcoli.h"
#include "support/Errors.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace modCalcoli;

TEST(FattoreResa, WaterAndSteamAtTheJobsConditions) {
    struct Caso {
        std::int16_t fluido;
        double t, dt, ta;
        double atteso;
    };
    const Caso casi[] = {
        {0, 80, 10, 15, 60.0 / 65},                                   // k = 1 at a 10 K drop
        {0, 90, 20, 18, 62.0 / 65 * (1 - 0.0028 * std::sqrt(300.0))}, // corrected for the drop
        {0, 40, 20, 21, 9.0 / 65},                                    // d below 10: no correction
        {0, 87.5, 5, 15, 70.0 / 65},                                  // drop below 10 K: k = 1, no NaN
        {0, 30, 10, 30, -5.0 / 65},                                   // supply below the room: negative
        {1, 120, 10, 15, 105.0 / 95.8},                               // steam, above 1
        {2, 110.8, 0, 15, 1.0},                                       // any fluid code but 0 is steam
    };
    for (const auto& c : casi) {
        EXPECT_DOUBLE_EQ(FattoreResa(c.fluido, c.t, c.dt, c.ta), c.atteso)
            << c.fluido << " " << c.t << " " << c.dt;
    }
    // The factor stays continuous where the correction starts.
    EXPECT_NEAR(FattoreResa(0, 85, 10, 15), FattoreResa(0, 85, 9.9999, 15), 1e-6);
    EXPECT_NEAR(FattoreResa(0, 85, 10.0001, 15), FattoreResa(0, 85, 10, 15), 1e-3);
}

TEST(ContaApparecchi, CoversTheDemandThenTheAirChanges) {
    struct Caso {
        double q, r, pa, v, nMin;
        int n;
        double ricircoli;
    };
    const Caso casi[] = {
        {20000, 9000, 3000, 2000, 4, 3, 4.5},     // Q/R + 0.95 = 3.17
        {10000, 9000, 3000, 2000, 4, 3, 4.5},     // 2 units give 3.0 changes: one more
        {2040, 1000, 100, 1000, 0, 2, 0.2},       // Q/R = 2.04: the last 4 % is left out
        {2060, 1000, 100, 1000, 0, 3, 0.3},       // Q/R = 2.06
        {10, 1000, 100, 1000, 0, 1, 0.1},         // Q/R = 0.01: a positive demand gets one unit
        {0, 1000, 100, 1000, 0, 0, 0},            // no demand, no air changes asked: no unit
        {-500, 1000, 100, 1000, 0, 0, 0},         // ... nor for a negative one
        {10, 1000, 100, 1000, 0.1, 1, 0.1},       // ... the air changes decide
        {20000, 9000, 1, 2000, 100, 1002, 0.501}, // never reached: nQ + 999
        {20000, 10000, 3000, 2000, 4.5, 3, 4.5},  // exactly Nmin passes
    };
    for (const auto& c : casi) {
        Conteggio r = ContaApparecchi(c.q, c.r, c.pa, c.v, c.nMin);
        EXPECT_EQ(r.n, c.n) << c.q << "/" << c.r << " Nmin " << c.nMin;
        EXPECT_DOUBLE_EQ(r.ricircoli, c.ricircoli) << c.q << "/" << c.r;
    }
}

TEST(ContaApparecchi, CountsBeyondSixteenBitsAndZeroOutputsAreErrors) {
    EXPECT_EQ(errorNumber([] { ContaApparecchi(40000, 1, 1, 1, 0); }), 6);   // nQ = 40000
    EXPECT_EQ(errorNumber([] { ContaApparecchi(32000, 1, 1, 1e9, 1); }), 6); // 32000 + 999 units
    EXPECT_EQ(ContaApparecchi(32767, 1, 1, 1, 0).n, 32767);
    EXPECT_EQ(errorNumber([] { ContaApparecchi(1000, 0, 1, 1, 0); }), 11);
}

TEST(FlowsDropAndOutletAir, PerUnitValues) {
    EXPECT_DOUBLE_EQ(PortataAcquaUnitaria(3, 7000, 10), 0.86 * 21000 / 30);
    EXPECT_DOUBLE_EQ(PortataAcquaUnitaria(1, 9000, 20), 387);
    EXPECT_EQ(PortataAcquaUnitaria(0, 9000, 10), 0.0); // no units, no flow (never 0/0)
    EXPECT_EQ(errorNumber([] { PortataAcquaUnitaria(2, 9000, 0); }), 11);

    EXPECT_DOUBLE_EQ(PerditaCaricoBatteria(2, 1.5, 100), 2000);
    EXPECT_DOUBLE_EQ(PerditaCaricoBatteria(0.004, 1.8, 0), 0); // no flow, no drop
    EXPECT_DOUBLE_EQ(PerditaCaricoBatteria(3, 2, -10), 300);   // whole exponent: defined
    EXPECT_EQ(errorNumber([] { PerditaCaricoBatteria(3, 1.8, -10); }), 5);

    EXPECT_DOUBLE_EQ(TemperaturaAriaUscita(15, 7000, 1000), 35);
    EXPECT_DOUBLE_EQ(TemperaturaAriaUscita(18, 0, 1000), 18);
    EXPECT_EQ(errorNumber([] { TemperaturaAriaUscita(18, 5000, 0); }), 11);

    EXPECT_DOUBLE_EQ(Ricircoli(3, 3000, 2000), 4.5);
    EXPECT_EQ(errorNumber([] { Ricircoli(3, 3000, 0); }), 11);
    EXPECT_EQ(errorNumber([] { Ricircoli(0, 3000, 0); }), 6);
}

TEST(LancioAdeguato, BothBoundsExcluded) {
    struct Caso {
        double h, lv, minimo;
        bool ok;
    };
    const Caso casi[] = {
        {4, 10, LancioMinimo, false},
        {4.5, 10, LancioMinimo, true},
        {11.99, 10, LancioMinimo, true},
        {12, 10, LancioMinimo, false},
        {3, 10, LancioMinimo, false},
        {3, 10, LancioMinimoPrimaSerieModo2, true},
        {2, 10, LancioMinimoPrimaSerieModo2, false},
        {12, 10, LancioMinimoPrimaSerieModo2, false},
        {1, 0, LancioMinimo, false}, // a unit without a throw suits no height
    };
    for (const auto& c : casi) {
        EXPECT_EQ(LancioAdeguato(c.h, c.lv, c.minimo), c.ok)
            << "H " << c.h << " LV " << c.lv << " min " << c.minimo;
    }
}

TEST(NumeroFile, WallRowsHalvesToEven) {
    struct Caso {
        double s, lo;
        int file;
    };
    const Caso casi[] = {{12, 10, 2}, {20, 10, 2}, {30, 10, 4}, {3, 10, 1},
                         {0, 10, 0},  {20, 8, 3},  {30, 8, 4},  {45, 10, 5}};
    for (const auto& c : casi) {
        EXPECT_EQ(NumeroFileParete(c.s, c.lo), c.file) << c.s << " / " << c.lo;
    }
    EXPECT_EQ(errorNumber([] { NumeroFileParete(20, 0); }), 11);
    EXPECT_EQ(errorNumber([] { NumeroFileParete(70000, 1); }), 6);
}

TEST(NumeroFile, RowsByCoveredAreaHalvesToEven) {
    EXPECT_EQ(NumeroFileDaArea(10, 16), 2); // 2.5
    EXPECT_EQ(NumeroFileDaArea(14, 16), 4); // 3.5
    EXPECT_EQ(NumeroFileDaArea(20, 25), 4);
    EXPECT_EQ(NumeroFileDaArea(1, 100), 0);
    EXPECT_EQ(errorNumber([] { NumeroFileDaArea(10, 0); }), 11);
    EXPECT_EQ(errorNumber([] { NumeroFileDaArea(10, -4); }), 5);
}

TEST(NumeroFile, CeilingRowsBalanceTheSpacings) {
    struct Caso {
        double lx, ly;
        std::int16_t n, orientamento;
        int file;
    };
    const Caso casi[] = {
        {20, 10, 8, 0, 2},     // e = 1: s 10, t 2.5; e = 2: s 5, t 5
        {10, 20, 8, 1, 2},     // the same zone turned, rows along Y
        {10, 20, 1, 0, 1},     // ratio exactly 2 passes
        {30, 30, 9, 0, 3},     // 3 x 3
        {30, 30, 7, 0, 2},     // 7 units in 2 rows: a short row counts one more place, t = 30 / 4
        {40, 10, 3, 0, 1},     // s 10, t 13.3
        {1000, 1, 1, 0, 1000}, // hopelessly long and narrow: the loop runs out
        {20, 10, 0, 0, 0},     // no units, no rows
    };
    for (const auto& c : casi) {
        EXPECT_EQ(CalcolaNumeroFile(c.lx, c.ly, c.n, c.orientamento), c.file)
            << c.lx << " x " << c.ly << " n " << c.n << " o " << c.orientamento;
    }
    EXPECT_EQ(CalcolaNumeroFile(1000, 1, 1, 0, 99), 100); // the form's shorter rule
    EXPECT_EQ(CalcolaNumeroFile(20, 10, 8, 0, 99), 2);
    EXPECT_NE(errorNumber([] { CalcolaNumeroFile(20, 10, 4, 2); }), 0); // no such orientation: no sides
    EXPECT_NE(errorNumber([] { CalcolaNumeroFile(20, 0, 4, 0); }), 0);
}

TEST(CalcolaPortataVapore, InterpolatesTheLatentHeat) {
    const TabellaVapore tabella = {{100, 539.0}, {110, 532.0}, {120, 525.7}};
    auto portata = [](double w, double calore) { return w * 0.2390585 * 3.6 / calore; };
    struct Caso {
        double ts;
        double calore; // 0: no flow
    };
    const Caso casi[] = {
        {110, 532.0},               // a table temperature: that row's latent heat
        {105, 535.5},               // halfway
        {115, 528.85}, {90, 539.0}, // below the first row: the first row unchanged
        {100, 539.0},               // the first row's temperature: interpolated from that row
        {120, 0},                   // nothing strictly above
        {130, 0},
    };
    for (const auto& c : casi) {
        double g = CalcolaPortataVapore(c.ts, 10000, tabella);
        if (c.calore == 0) {
            EXPECT_EQ(g, 0.0) << c.ts;
        } else {
            EXPECT_NEAR(g, portata(10000, c.calore), 1e-9) << c.ts;
        }
    }
    EXPECT_TRUE(VaporeInTabella(119.9, tabella));
    EXPECT_FALSE(VaporeInTabella(120, tabella));
    EXPECT_FALSE(VaporeInTabella(20, {}));
    EXPECT_EQ(CalcolaPortataVapore(100, 10000, {}), 0.0);
}

TEST(CalcolaRangoProposto, ThresholdsByPolesStrict) {
    struct Caso {
        std::int16_t fluido, poli;
        double x;
        int ranghi;
    };
    const Caso casi[] = {
        {0, 4, 100.1, 1}, {0, 4, 100, 2},  {0, 4, 65.1, 2}, {0, 4, 65, 3}, {0, 6, 95, 2}, {0, 6, 95.1, 1},
        {0, 6, 62.5, 3},  {0, 6, 62.6, 2}, {0, 8, 90.5, 1}, {0, 8, 90, 2}, {0, 8, 60, 3}, {0, 8, -5, 3},
        {1, 4, 30, 1},    {1, 2, 0, 1},    {0, 2, 80, 0},   {2, 4, 80, 0},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(CalcolaRangoProposto(c.fluido, c.poli, c.x), c.ranghi)
            << c.fluido << " " << c.poli << " " << c.x;
    }
}

TEST(ClasseECodici, ClassTextAndSpeedCodes) {
    EXPECT_EQ(ClasseMotore(4), "4P");
    EXPECT_EQ(ClasseMotore(8), "8P");
    struct Caso {
        std::int16_t poli;
        bool prima;
        std::int16_t c1, c2;
    };
    const Caso casi[] = {{4, true, 1, 0},  {6, true, 1, 0},  {8, true, 1, 3}, {4, false, 1, 0},
                         {6, false, 1, 0}, {8, false, 4, 0}, {2, true, 0, 0}, {10, false, 0, 0}};
    for (const auto& c : casi) {
        CodiciVelocita codici = CodiciVelocitaPerPoli(c.poli, c.prima);
        EXPECT_EQ(codici.c1, c.c1) << c.poli << c.prima;
        EXPECT_EQ(codici.c2, c.c2) << c.poli << c.prima;
    }
    EXPECT_TRUE(CodiciVelocitaPerPoli(8, true).contiene(3));
    EXPECT_FALSE(CodiciVelocitaPerPoli(8, true).contiene(0));
    EXPECT_FALSE(CodiciVelocitaPerPoli(8, false).contiene(1));
    EXPECT_TRUE(CodiciVelocitaPerPoli(2, true).vuoto());
}

TEST(StoredFormats, HalfAwayFromZero) {
    EXPECT_EQ(FormatoIntero(2.5), 3);
    EXPECT_EQ(FormatoIntero(-2.5), -3);
    EXPECT_EQ(FormatoIntero(601.9999), 602);
    EXPECT_DOUBLE_EQ(FormatoDecimale(4.45), 4.5);
    EXPECT_DOUBLE_EQ(FormatoDecimale(34.04999), 34.0);
    EXPECT_DOUBLE_EQ(FormatoMillesimi(7.0005), 7.001);
}
