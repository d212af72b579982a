// The unit-heater form's logic: set-up choice, stored texts, rpm captions, the model check, the model
// lookup and the mounting height a loaded group gets.
#include "zonedata/DatiVentilari.h"

#include <gtest/gtest.h>

using modCalcoli::Modello;
using modCalcoli::Posizione;
namespace DV = DatiVentilari;

namespace {

Modello tarvo(const char* nome, const char* classe, int rango, int velocita, int grandezza) {
    return {QString::fromUtf8(nome), QString::fromLatin1(classe), std::int16_t(rango), std::int16_t(velocita),
            grandezza};
}
Modello quilmen(const char* nome, const char* classe, int velocita, int grandezza) {
    return tarvo(nome, classe, 0, velocita, grandezza);
}

} // namespace

TEST(DatiVentilariLogic, SetUpFollowsTheJobsPositionCode) {
    const struct {
        QVariant codice;
        DV::Impostazione attesa;
    } casi[] = {
        {1, DV::Impostazione::Libera},
        {2, DV::Impostazione::Parete},
        {3, DV::Impostazione::Soffitto},
        {0, DV::Impostazione::Nessuna},
        {4, DV::Impostazione::Nessuna},
        {QVariant(), DV::Impostazione::Nessuna},
        {QStringLiteral("2"), DV::Impostazione::Parete},
        {QStringLiteral("parete"), DV::Impostazione::Nessuna},
        {1.5, DV::Impostazione::Nessuna},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(DV::ImpostazioneDaPosizione(c.codice), c.attesa) << c.codice.toString().toStdString();
    }
}

TEST(DatiVentilariLogic, SpeedTextsAreReadInTheJobsLanguage) {
    EXPECT_EQ(DV::CodiceVelocita(QStringLiteral("singola"), 0), 1);
    EXPECT_EQ(DV::CodiceVelocita(QStringLiteral("doppia 4-6 poli"), 0), 2);
    EXPECT_EQ(DV::CodiceVelocita(QStringLiteral("doppia 4-8 poli"), 0), 3);
    EXPECT_EQ(DV::CodiceVelocita(QStringLiteral("doppia 6-8 poli"), 0), 4);
    // An English job stores the English text; the Italian one means nothing there.
    EXPECT_EQ(DV::CodiceVelocita(QStringLiteral("Single"), 1000), 1);
    EXPECT_EQ(DV::CodiceVelocita(QStringLiteral("singola"), 1000), 0);
    EXPECT_EQ(DV::CodiceVelocita(QString(), 0), 0);
    EXPECT_EQ(DV::CodiceVelocita(QStringLiteral("veloce"), 0), 0);
}

TEST(DatiVentilariLogic, RpmCaptionsByPolesAndSpeedCode) {
    // poles -> text beside the poles
    EXPECT_EQ(DV::TestoGiriPoli(4), 92);
    EXPECT_EQ(DV::TestoGiriPoli(6), 93);
    EXPECT_EQ(DV::TestoGiriPoli(8), 94);
    EXPECT_EQ(DV::TestoGiriPoli(0), 94);
    EXPECT_EQ(DV::TestoGiriPoli(5), 94);
    const struct {
        int velocita, poli, gruppo, modello;
    } casi[] = {
        {1, 4, 92, 92},
        {1, 6, 93, 93},
        {1, 8, 94, 94},
        // code 1 with other poles: a loaded group shows the poles' text, the lookup leaves the caption
        {1, 5, 94, 0},
        {2, 8, 95, 95},
        {3, 4, 96, 96},
        {4, 4, 97, 97},
        {4, 6, 97, 97},
        {0, 4, 0, 0},
        {5, 4, 0, 0},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(DV::TestoGiriGruppo(c.velocita, c.poli), c.gruppo) << c.velocita << " " << c.poli;
        EXPECT_EQ(DV::TestoGiriModello(c.velocita, c.poli), c.modello) << c.velocita << " " << c.poli;
    }
}

TEST(DatiVentilariLogic, WallModelCheckSearchesSizeOneRowsOneForAnUnsizedGroup) {
    const std::vector<Modello> modelli = {
        tarvo("T 1-1 4P", "4P", 1, 1, 1), tarvo("T 1-3 6P", "6P", 3, 1, 1), tarvo("T 1-1 6P", "6P", 1, 1, 1),
        tarvo("T 1-1 6P bis", "6P", 1, 2, 1), tarvo("T 2-1 6P", "6P", 1, 1, 2)};
    // Size 0 with 3 rows: searched at size 1 and rows 1, the first such model of the class.
    auto scelto = DV::VerificaModelloParete(modelli, QString(), 0, 3, QStringLiteral("6P"));
    ASSERT_TRUE(scelto);
    EXPECT_EQ(scelto->modello, QStringLiteral("T 1-1 6P"));
    EXPECT_EQ(scelto->grandezza, 1);
    // A stored model of size 1 is kept, whatever its class or rows: nothing to write (the group's size
    // stays 0).
    EXPECT_FALSE(DV::VerificaModelloParete(modelli, QStringLiteral("T 1-3 6P"), 0, 3, QStringLiteral("6P")));
    EXPECT_FALSE(DV::VerificaModelloParete(modelli, QStringLiteral("T 1-1 4P"), 0, 0, QStringLiteral("6P")));
    // A model of another size is replaced; rows 0 are searched as 1.
    scelto = DV::VerificaModelloParete(modelli, QStringLiteral("T 1-1 6P"), 2, 0, QStringLiteral("6P"));
    ASSERT_TRUE(scelto);
    EXPECT_EQ(scelto->modello, QStringLiteral("T 2-1 6P"));
    EXPECT_EQ(scelto->grandezza, 2);
    // No model of that size, class and rows: nothing is written.
    EXPECT_FALSE(DV::VerificaModelloParete(modelli, QString(), 2, 3, QStringLiteral("6P")));
    EXPECT_FALSE(DV::VerificaModelloParete({}, QString(), 1, 1, QStringLiteral("4P")));
}

TEST(DatiVentilariLogic, CeilingModelCheckSearchesSizeTenAsZero) {
    const std::vector<Modello> modelli = {quilmen("Q 0 6P", "6P", 1, 0), quilmen("Q 0 4P", "4P", 1, 0),
                                          quilmen("Q 0 4P bis", "4P", 2, 0), quilmen("Q 9 4P", "4P", 1, 9)};
    auto scelto =
        DV::VerificaModelloSoffitto(modelli, QStringLiteral("sconosciuto"), 10, QStringLiteral("4P"));
    ASSERT_TRUE(scelto);
    EXPECT_EQ(scelto->modello, QStringLiteral("Q 0 4P"));
    EXPECT_EQ(scelto->grandezza, 0);
    EXPECT_FALSE(DV::VerificaModelloSoffitto(modelli, QStringLiteral("Q 9 4P"), 9, QStringLiteral("4P")));
    EXPECT_FALSE(DV::VerificaModelloSoffitto(modelli, QString(), 5, QStringLiteral("4P")));
}

TEST(DatiVentilariLogic, ModelLookupTakesTheFirstStoredMatch) {
    const std::vector<Modello> modelli = {tarvo("A", "6P", 2, 1, 3), tarvo("B", "6P", 1, 1, 3),
                                          tarvo("C", "6P", 1, 1, 3), tarvo("D", "6P", 1, 4, 3),
                                          tarvo("E", "8P", 1, 1, 3)};
    const Modello* m = DV::CercaModello(modelli, true, 3, QStringLiteral("6P"), 1, 1);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->modello, QStringLiteral("B"));
    // The second series has no rows: the first row of size, class and speed.
    m = DV::CercaModello(modelli, false, 3, QStringLiteral("6P"), 1, 7);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->modello, QStringLiteral("A"));
    EXPECT_EQ(DV::CercaModello(modelli, true, 3, QStringLiteral("6P"), 4, 1)->modello, QStringLiteral("D"));
    EXPECT_EQ(DV::CercaModello(modelli, true, 3, QStringLiteral("6P"), 3, 1), nullptr);
    EXPECT_EQ(DV::CercaModello(modelli, true, 4, QStringLiteral("6P"), 1, 1), nullptr);
}

TEST(DatiVentilariLogic, MountingHeightOfALoadedGroup) {
    const struct {
        double posa, locale;
        Posizione posizione;
        std::optional<double> attesa;
    } casi[] = {
        {0, 6, Posizione::Parete, 3.0},   // higher than 5 m: 3 m
        {0, 5, Posizione::Parete, 4.0},   // 5 m is not higher than 5: one metre below
        {0, 8, Posizione::Soffitto, 7.0}, // ceiling: one metre below
        {8, 8, Posizione::Soffitto, 7.0}, // equal to the room: replaced
        {9, 6, Posizione::Parete, 3.0},   // above the room: replaced
        {4, 8, Posizione::Parete, std::nullopt},
        {4, 8, Posizione::Soffitto, std::nullopt},
        {0, 6, Posizione::Altra, std::nullopt},
        {-1, 6, Posizione::Parete, std::nullopt}, // below the room, kept as the user gave it
    };
    for (const auto& c : casi) {
        EXPECT_EQ(DV::AltezzaPosaProposta(c.posa, c.locale, c.posizione), c.attesa)
            << c.posa << " " << c.locale;
    }
}
