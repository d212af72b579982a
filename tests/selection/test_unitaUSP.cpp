// The rating of a door unit and its name with the coil suffix, on catalogues built here.

#include "selection/Catalogo.h"
#include "selection/UnitaUSP.h"
#include "support/CatalogueFixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace modCalcoli;

namespace {

// Model 1: 10,000 W at the reference, Kae 0.001, Esp 2 (a square law keeps the hand figures short);
// model 2 has a Null exponent; model 3 gives 1 W; model 4 has a fractional exponent.
const char* const Righe =
    "INSERT INTO USP_Modelli VALUES (1, 'U-10', '6P', 1, 1, 2);"
    "INSERT INTO USP_Modelli VALUES (2, 'U-null', '6P', 1, 1, 2);"
    "INSERT INTO USP_Modelli VALUES (3, 'U-tiny', '6P', 1, 1, 2);"
    "INSERT INTO USP_Modelli VALUES (5, 'U-no-data', '6P', 1, 1, 2);"
    "INSERT INTO USP_DatiTecnici VALUES (1, 1930, 50, 2.5, 4, 2, 10000, 0.001, 2, 2.6);"
    "INSERT INTO USP_DatiTecnici VALUES (2, 1930, 50, 2.5, 4, 2, 10000, 0.001, NULL, 2.6);"
    "INSERT INTO USP_DatiTecnici VALUES (3, 800, 50, 2.5, 4, 2, 1, 0.001, 1.85, 0.5);"
    "INSERT INTO USP_DatiTecnici VALUES (4, 800, 50, 2.5, 4, 2, 10000, 0.001, 1.85, 0.5);";

TEST(CalcolaPortataDpUSP, RatesAtTheZoneTemperatureRoundingEachStep) {
    CatalogueFixture fixture{QString::fromLatin1(Righe)};
    catalogo::Catalogo cat(fixture.path);
    struct Caso {
        const char* nome;
        int id;
        double tMandata, dt, tAmb;
        double resa, portata, dp;
    };
    const Caso casi[] = {
        // d = 65 K with a 10 K drop is the catalogue's reference: the output is ResaAcqua1.
        {"reference", 1, 85, 10, 15, 10000, 860, 740},
        // d = 65 K, k = 1 - 0.0028 x sqrt(300) = 0.951503: 9515 W, 409.145 -> 409 kg/h, 167.281 daPa.
        {"drop 20 K", 1, 90, 20, 15, 9515, 409, 167},
        // Below 10 K the correction is 1: d = 55 K, 8461.5 -> 8462 W, 1455.46 -> 1455 kg/h, 2117 daPa.
        {"drop 5 K", 1, 72.5, 5, 15, 8462, 1455, 2117},
        // 1 W carries 0.086 kg/h: the flow rounds to 0 and so does the drop (0 ^ 1.85).
        {"flow rounds to 0", 3, 85, 10, 15, 1, 0, 0},
    };
    for (const Caso& c : casi) {
        const auto r = CalcolaPortataDpUSP(cat, c.id, c.tMandata, c.dt, c.tAmb);
        ASSERT_TRUE(r.has_value()) << c.nome;
        EXPECT_DOUBLE_EQ(r->Resa, c.resa) << c.nome;
        EXPECT_DOUBLE_EQ(r->Portata, c.portata) << c.nome;
        EXPECT_DOUBLE_EQ(r->DP, c.dp) << c.nome;
    }
    const auto r = CalcolaPortataDpUSP(fixture.path, 1, 85, 10, 15);
    ASSERT_TRUE(r.has_value());
    EXPECT_DOUBLE_EQ(r->ContH2O, 2.6);
    EXPECT_DOUBLE_EQ(r->PortAria, 1930);
}

TEST(CalcolaPortataDpUSP, FailsWithoutAnOutputOrAFiniteStep) {
    CatalogueFixture fixture{QString::fromLatin1(Righe)};
    catalogo::Catalogo cat(fixture.path);
    struct Caso {
        const char* nome;
        int id;
        double tMandata, dt, tAmb;
    };
    const Caso casi[] = {
        {"drop 0", 1, 85, 0, 15},
        {"no technical row", 5, 85, 10, 15},
        {"no model", 99, 85, 10, 15},
        {"Null exponent", 2, 85, 10, 15},
        {"zone warmer than the water", 1, 85, 10, 90},
        {"zone as warm as the mean water", 1, 85, 10, 80},
        {"negative flow under a fractional exponent", 4, 85, 10, 90},
        // A drop below 10 K with d >= 10 is rated (factor 1), never a root of a negative number.
    };
    for (const Caso& c : casi) {
        EXPECT_FALSE(CalcolaPortataDpUSP(cat, c.id, c.tMandata, c.dt, c.tAmb).has_value()) << c.nome;
    }
    QTemporaryDir dir;
    EXPECT_FALSE(CalcolaPortataDpUSP(dir.filePath(QStringLiteral("missing.dat")), 1, 85, 10, 15).has_value());
}

TEST(FormattaNomeUSP, AddsTheCoilSuffixAfterOneBlank) {
    EXPECT_EQ(FormattaNomeUSP(QStringLiteral("U-10"), 1), QStringLiteral("U-10 KT"));
    EXPECT_EQ(FormattaNomeUSP(QStringLiteral("U-10"), 2), QStringLiteral("U-10 KR"));
    EXPECT_EQ(FormattaNomeUSP(QStringLiteral("U-10"), 0), QStringLiteral("U-10 "));
    EXPECT_EQ(FormattaNomeUSP(QStringLiteral("O'Door"), 3), QStringLiteral("O'Door "));
    EXPECT_EQ(FormattaNomeUSP(QString(), 1), QStringLiteral(" KT"));
}

} // namespace
