#include "network/core/PotenzeTubi.h"
#include "network/core/TrattoRete.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <vector>

using std::pow;

namespace {

TuboCatalogo tubo(std::int32_t id, double dInt, int formula = 1) {
    return {id, QStringLiteral("DN%1").arg(id), dInt, dInt + 4, formula, QStringLiteral("Tubo %1").arg(id)};
}

// The segment of the Part's worked example: 1000 kg/h over 12 m + 0.5 m with 3 equivalent bends.
void esempio(TrattoRete& t) {
    t.PortataAValle = 1000;
    t.Lunghezza = 12;
    t.CorrezLunghezza = 0.5;
    t.Curve = 3;
}

// Formula 1 at 1000 kg/h and 10 daPa/m asks for D = (10 / (501 × 1000^1.87))^(1 / -5.01) ≈ 28.78 mm.
const double richiesto1000 = pow(10 / (501 * pow(1000, 1.87)), 1 / -5.01);

} // namespace

TEST(CalcolaPerditeDiCarico, SizesForTheDesignDropWithFormulaOne) {
    EXPECT_NEAR(richiesto1000, 28.78, 0.005);
    const std::vector<TuboCatalogo> catalogo{tubo(1, 21.6), tubo(2, 27.3), tubo(3, 35.9, 2)};
    TrattoRete t;
    esempio(t);
    ASSERT_TRUE(t.CalcolaPerditeDiCarico(catalogo, 10));
    EXPECT_EQ(t.IDTuboScelto, 3);
    EXPECT_EQ(t.NomeTubo, "Tubo 3");
    EXPECT_EQ(t.DNTubo, "DN3");
    EXPECT_EQ(t.DITubo, 35.9f);
    EXPECT_EQ(t.DETubo, 39.9f);
    EXPECT_FALSE(t.TuboImposto);
    EXPECT_FALSE(t.GiaAssegnato);
    // Formula 1 although the chosen pipe's own is 2: 501 × 35.9^-5.01 × 1000^1.87 ≈ 3.302 daPa/m over
    // 12.5 m ≈ 41.28, bends 6.332 × 1000² × 35.9^-4 × 3 ≈ 11.44: 52.71 daPa.
    const double distribuita = 501 * pow(35.9, -5.01) * pow(1000, 1.87) * 12.5;
    const double curve = 6.332 * 1000 * 1000 * pow(35.9, -4) * 3;
    EXPECT_NEAR(distribuita, 41.28, 0.005);
    EXPECT_NEAR(curve, 11.44, 0.005);
    EXPECT_NEAR(t.DPTubo, distribuita + curve, 1e-9);
    EXPECT_NEAR(t.DPTubo, 52.71, 0.005);
    // 0.36 × 1000 / 35.9² ≈ 0.279 m/s.
    EXPECT_NEAR(t.Velocita, 0.36 * 1000 / (35.9 * 35.9), 1e-12);
    EXPECT_NEAR(t.Velocita, 0.279, 0.0005);
}

TEST(CalcolaPerditeDiCarico, AnImposedPipeUsesItsOwnFormula) {
    struct Caso {
        const char* nome;
        int formula;
        double distribuita; // daPa over 12.5 m
    };
    const double curve = 6.332 * 1000 * 1000 * pow(35.9, -4) * 3;
    const Caso casi[] = {
        {"formula 1", 1, 501 * pow(35.9, -5.01) * pow(1000, 1.87) * 12.5},
        // 394 × 35.9^-4.75 × 1000^1.75 ≈ 2.876 daPa/m: with the bends ≈ 47.39 daPa.
        {"formula 2", 2, 394 * pow(35.9, -4.75) * pow(1000, 1.75) * 12.5},
        {"formula 3", 3, 394 * pow(35.9, -4.75) * pow(1000, 1.75) * 12.5},
        {"another number", 4, 0},
        {"an empty field", 0, 0},
    };
    for (const Caso& c : casi) {
        const std::vector<TuboCatalogo> catalogo{tubo(1, 21.6), tubo(3, 35.9, c.formula)};
        TrattoRete t;
        esempio(t);
        t.TuboImposto = true;
        t.IDTuboScelto = 3;
        ASSERT_TRUE(t.CalcolaPerditeDiCarico(catalogo, 10)) << c.nome;
        EXPECT_TRUE(t.GiaAssegnato) << c.nome;
        EXPECT_EQ(t.IDTuboScelto, 3) << c.nome;
        EXPECT_EQ(t.NomeTubo, "Tubo 3") << c.nome;
        EXPECT_NEAR(t.DPTubo, c.distribuita + curve, 1e-9) << c.nome;
        if (c.formula == 2) {
            EXPECT_NEAR(t.DPTubo, 47.39, 0.005);
        }
    }
    // Assigned before and no longer imposed: the same pipe, looked up again, with its own formula.
    const std::vector<TuboCatalogo> catalogo{tubo(1, 21.6), tubo(3, 35.9, 2)};
    TrattoRete t;
    esempio(t);
    t.GiaAssegnato = true;
    t.IDTuboScelto = 1; // smaller than sizing would choose
    ASSERT_TRUE(t.CalcolaPerditeDiCarico(catalogo, 10));
    EXPECT_EQ(t.IDTuboScelto, 1);
    EXPECT_FALSE(t.TuboImposto);
    EXPECT_NEAR(t.DPTubo,
                501 * pow(21.6, -5.01) * pow(1000, 1.87) * 12.5 + 6.332 * 1000 * 1000 * pow(21.6, -4) * 3,
                1e-9);
}

TEST(CalcolaPerditeDiCarico, ChoosesTheFirstOfTheSmallestPipesStrictlyAboveTheRequiredBore) {
    struct Caso {
        const char* nome;
        std::vector<TuboCatalogo> catalogo;
        std::int32_t scelto;
    };
    const Caso casi[] = {
        {"stored order is not size order", {tubo(1, 41.8), tubo(2, 35.9), tubo(3, 21.6)}, 2},
        {"equal to the required bore is too small", {tubo(1, richiesto1000), tubo(2, 35.9)}, 2},
        {"the first of two equal bores", {tubo(1, 41.8), tubo(7, 35.9), tubo(8, 35.9)}, 7},
        {"a pipe without a bore is never chosen", {tubo(1, 0), tubo(2, -5), tubo(3, 35.9)}, 3},
    };
    for (const Caso& c : casi) {
        TrattoRete t;
        esempio(t);
        ASSERT_TRUE(t.CalcolaPerditeDiCarico(c.catalogo, 10)) << c.nome;
        EXPECT_EQ(t.IDTuboScelto, c.scelto) << c.nome;
    }
}

TEST(PotenzeTubi, TheAutomaticChoiceIsTheOneAScanOfTheCatalogueMakes) {
    // The network's sizing looks the pipe up among the bores in order; it must take the pipe a scan of
    // the catalogue in its stored order takes, whatever the catalogue holds.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<TuboCatalogo> catalogo{tubo(1, 10.0000001), tubo(2, 10),  tubo(3, 35.9),
                                             tubo(4, 1e300),      tubo(5, nan), tubo(6, -9e9),
                                             tubo(7, 35.9),       tubo(8, inf)};
    // Asked -8e9, the two bores near 10 leave the same rounded difference: the catalogue's first of
    // them is taken, though it is the larger. A difference of 1e10 or more is never taken.
    ASSERT_EQ(10.0000001 - -8e9, 10.0 - -8e9);
    struct Caso {
        double richiesto;
        std::int32_t scelto; // 0: none
    };
    const Caso casi[] = {{-8e9, 1},  {5, 2},      {10, 1}, {20, 3},    {35.9, 0}, {40, 0},  {-2e10, 0},
                         {-1e10, 6}, {-9.5e9, 6}, {-6, 2}, {1e300, 0}, {nan, 0},  {inf, 0}, {-inf, 0}};
    const PotenzeTubi potenze(catalogo, 10);
    for (const Caso& c : casi) {
        const TuboCatalogo* tubo = potenze.primoSopra(c.richiesto);
        EXPECT_EQ(tubo ? tubo->idTubo : 0, c.scelto) << c.richiesto;
    }
}

TEST(Bilanciati, SizesEverySegmentAsItWouldBeSizedAlone) {
    // Each catalogue has a bore equal to the one 1000 kg/h asks, equal bores, ones never taken, and a
    // last large pipe so that every flow gets one; the second also two bores a hair apart. Flows
    // repeat, as a network's units of one model do, and sit on, and a hair off, the flow at which each
    // bore is asked, where the network's sizing works the bore asked out instead of taking a shortcut.
    const std::vector<TuboCatalogo> distinti{
        tubo(1, 41.8),     tubo(2, richiesto1000), tubo(3, 16),    tubo(4, 16),
        tubo(5, 0),        tubo(6, 27.3),          tubo(8, -3),    tubo(9, 21.6),
        tubo(10, 53.1, 2), tubo(11, 68.9, 3),      tubo(12, 35.9), tubo(13, 1000)};
    std::vector<TuboCatalogo> vicini = distinti;
    vicini.push_back(tubo(7, 27.3 + 1e-12));
    const std::vector<TuboCatalogo>* cataloghi[] = {&distinti, &vicini};
    for (const std::vector<TuboCatalogo>* catalogo : cataloghi) {
        std::vector<double> portate{1000, 0};
        for (int i = 0; i < 300; ++i) {
            portate.push_back(20 * std::pow(1.03, i));
            portate.push_back(portate[std::size_t(i % 7) + 2]);
        }
        for (const TuboCatalogo& t : *catalogo) {
            if (t.dInt > 0 && t.dInt < 1000) {
                // The flow at which formula 1 asks for this bore at 10 daPa/m.
                const double w = pow(10 / (501 * pow(t.dInt, -5.01)), 1 / 1.87);
                for (double scarto :
                     {0.0, 1e-15, -1e-15, 1e-12, -1e-12, 3e-10, -3e-10, 1e-8, -1e-8, 1e-6, -1e-6}) {
                    portate.push_back(w * (1 + scarto));
                }
            }
        }
        TrattiDalNodo radice;
        for (double portata : portate) {
            TrattoRete& t = radice.Add();
            t.TrattoTerminale = true;
            esempio(t);
            t.PortataAValle = portata;
        }
        ASSERT_TRUE(radice.Bilanciati(*catalogo, 10));
        for (const TrattoRete& t : radice) {
            TrattoRete solo;
            esempio(solo);
            solo.PortataAValle = t.PortataAValle;
            ASSERT_TRUE(solo.CalcolaPerditeDiCarico(*catalogo, 10)) << t.PortataAValle;
            EXPECT_EQ(t.IDTuboScelto, solo.IDTuboScelto) << t.PortataAValle;
            EXPECT_EQ(t.DPTubo, solo.DPTubo) << t.PortataAValle;
            EXPECT_EQ(t.Velocita, solo.Velocita) << t.PortataAValle;
        }
        EXPECT_EQ(radice.Item(1).IDTuboScelto, 12); // 1000 kg/h: the bore asked itself is too small
    }
}

TEST(CalcolaPerditeDiCarico, NoBendsGiveTheDistributedDropAlone) {
    const std::vector<TuboCatalogo> catalogo{tubo(3, 35.9)};
    TrattoRete t;
    esempio(t);
    t.Curve = 0;
    ASSERT_TRUE(t.CalcolaPerditeDiCarico(catalogo, 10));
    EXPECT_NEAR(t.DPTubo, 501 * pow(35.9, -5.01) * pow(1000, 1.87) * 12.5, 1e-9);
    // Further bends count like the computed ones.
    t.AltreCurve = 2;
    ASSERT_TRUE(t.CalcolaPerditeDiCarico(catalogo, 10));
    EXPECT_NEAR(t.DPTubo,
                501 * pow(35.9, -5.01) * pow(1000, 1.87) * 12.5 + 6.332 * 1000 * 1000 * pow(35.9, -4) * 2,
                1e-9);
}

TEST(CalcolaPerditeDiCarico, WithoutAPipeNothingButTheFlagsChanges) {
    // A segment sized before, to show what must stay.
    auto dimensionato = [](TrattoRete& t) {
        esempio(t);
        t.IDTuboScelto = 5;
        t.NomeTubo = "prima";
        t.DNTubo = "DN prima";
        t.DITubo = 10;
        t.DETubo = 12;
        t.DPTubo = 33;
        t.Velocita = 0.5;
    };
    auto invariato = [](const TrattoRete& t, const char* nome) {
        EXPECT_EQ(t.NomeTubo, "prima") << nome;
        EXPECT_EQ(t.DNTubo, "DN prima") << nome;
        EXPECT_EQ(t.DITubo, 10) << nome;
        EXPECT_EQ(t.DETubo, 12) << nome;
        EXPECT_EQ(t.DPTubo, 33) << nome;
        EXPECT_EQ(t.Velocita, 0.5) << nome;
    };
    const std::vector<TuboCatalogo> piccoli{tubo(1, 16), tubo(2, 21.6)};
    struct Caso {
        const char* nome;
        double portata, dpLineare;
    };
    const Caso senzaTubo[] = {
        {"no pipe wide enough", 1000, 10},
        {"a design drop of 0", 500, 0},
        {"a negative design drop", 500, -10},
        {"a design drop that is not a number", 500, std::numeric_limits<double>::quiet_NaN()},
        {"an infinite design drop", 500, std::numeric_limits<double>::infinity()},
    };
    for (const Caso& c : senzaTubo) {
        TrattoRete t;
        dimensionato(t);
        t.PortataAValle = c.portata;
        EXPECT_FALSE(t.CalcolaPerditeDiCarico(piccoli, c.dpLineare)) << c.nome;
        EXPECT_EQ(t.IDTuboScelto, 0) << c.nome;
        invariato(t, c.nome);
    }
    // An imposed pipe missing from the catalogue, or one without a bore: false, flagged as applied.
    for (std::int32_t id : {9, 1}) {
        std::vector<TuboCatalogo> catalogo{tubo(1, 0), tubo(2, 21.6)};
        TrattoRete t;
        dimensionato(t);
        t.TuboImposto = true;
        t.IDTuboScelto = id;
        EXPECT_FALSE(t.CalcolaPerditeDiCarico(catalogo, 10)) << id;
        EXPECT_TRUE(t.GiaAssegnato) << id;
        EXPECT_EQ(t.IDTuboScelto, id) << id;
        invariato(t, "imposed");
    }
}

TEST(CalcolaPerditeDiCarico, WithoutFlowTheSmallestPipeCarriesNoDrop) {
    const std::vector<TuboCatalogo> catalogo{tubo(1, 41.8), tubo(2, 0), tubo(3, 16), tubo(4, 16),
                                             tubo(5, 21.6)};
    for (double portata : {0.0, -200.0}) {
        TrattoRete t;
        esempio(t);
        t.PortataAValle = portata;
        t.DPTubo = 9;
        ASSERT_TRUE(t.CalcolaPerditeDiCarico(catalogo, 10)) << portata;
        EXPECT_EQ(t.IDTuboScelto, 3) << portata;
        EXPECT_EQ(t.DPTubo, 0) << portata;
        EXPECT_EQ(t.Velocita, 0) << portata;
    }
    // An imposed pipe without flow has no drops either, and never a NaN.
    TrattoRete t;
    esempio(t);
    t.PortataAValle = -1;
    t.TuboImposto = true;
    t.IDTuboScelto = 5;
    ASSERT_TRUE(t.CalcolaPerditeDiCarico(catalogo, 10));
    EXPECT_EQ(t.DPTubo, 0);
    EXPECT_EQ(t.Velocita, 0);
}

TEST(CalcolaCollegamenti, SizesOneLevelOnly) {
    const std::vector<TuboCatalogo> catalogo{tubo(1, 21.6), tubo(2, 35.9)};
    TrattiDalNodo tratti;
    TrattoRete& a = tratti.Add();
    a.PortataAValle = 1000;
    TrattoRete& b = tratti.Add();
    b.PortataAValle = 1e9; // no pipe: the next one is sized all the same
    TrattoRete& c = tratti.Add();
    c.PortataAValle = 300;
    a.TrattiAValle = std::make_unique<TrattiDalNodo>();
    TrattoRete& figlio = a.TrattiAValle->Add();
    figlio.PortataAValle = 300;
    tratti.CalcolaCollegamenti(catalogo, 10);
    EXPECT_EQ(a.IDTuboScelto, 2);
    EXPECT_EQ(b.IDTuboScelto, 0);
    EXPECT_EQ(c.IDTuboScelto, 1);
    EXPECT_EQ(figlio.IDTuboScelto, 0);
}

TEST(CalcolaPerditeDiCarico, TheFormulasAgreeWithTheFluidMechanicsOfWaterAt60C) {
    // Water at about 60 °C; a flow W in kg/h through a bore D in mm at a velocity v in m/s. Pressure
    // drops in daPa (10 Pa).
    const double rho = 980, nu = 0.44e-6, rugosita = 0.1e-3;
    auto colebrook = [&](double re, double d) {
        double f = 0.02;
        for (int i = 0; i < 50; ++i) {
            f = pow(-2 * std::log10(rugosita / d / 3.7 + 2.51 / (re * std::sqrt(f))), -2);
        }
        return f;
    };
    for (double dMm : {16.0, 21.6, 27.3, 35.9, 41.8, 53.0, 68.8, 80.8, 105.3, 130.0, 155.0}) {
        for (double v : {0.2, 0.5, 1.0, 1.5, 2.0}) {
            const double d = dMm / 1000;
            const double w = v * 3600 * rho * std::numbers::pi * d * d / 4;
            const double re = v * d / nu;
            const double dinamica = rho * v * v / 2 / 10; // daPa
            TrattoRete t;
            t.PortataAValle = w;
            t.Lunghezza = 1;
            t.TuboImposto = true;
            t.IDTuboScelto = 1;
            for (int formula : {1, 2}) {
                ASSERT_TRUE(t.CalcolaPerditeDiCarico(std::vector<TuboCatalogo>{tubo(1, dMm, formula)}, 10));
                const double darcy = formula == 1 ? colebrook(re, d) / d * dinamica        // steel, 0.1 mm
                                                  : 0.316 * pow(re, -0.25) / d * dinamica; // smooth, Blasius
                EXPECT_NEAR(t.DPTubo / darcy, 1, formula == 1 ? 0.15 : 0.10) << dMm << " mm " << v << " m/s";
            }
            EXPECT_NEAR(t.Velocita / v, 1, 0.02) << dMm << " mm " << v << " m/s";
            // One equivalent bend loses one velocity head.
            t.Lunghezza = 0;
            t.Curve = 1;
            ASSERT_TRUE(t.CalcolaPerditeDiCarico(std::vector<TuboCatalogo>{tubo(1, dMm, 0)}, 10));
            EXPECT_NEAR(t.DPTubo / dinamica, 1, 0.03) << dMm << " mm " << v << " m/s";
        }
    }
}
