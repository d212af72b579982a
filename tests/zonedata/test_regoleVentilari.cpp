// The tables of the unit-heater form's lists and field rules.
#include "core/modLingua.h"
#include "zonedata/RegoleVentilari.h"

#include <gtest/gtest.h>

namespace RV = RegoleVentilari;
using modLingua::TestoInLingua;

namespace {
const QString Tarvo = QStringLiteral("Tarvo");
const QString Quilmen = QStringLiteral("Quilmen");

// Both ends are included, so daA(1, 6) gives 1, 2, 3, 4, 5, 6; a start above the end gives an
// empty vector.
std::vector<int> daA(int da, int a) {
    std::vector<int> v;
    for (int g = da; g <= a; ++g) {
        v.push_back(g);
    }
    return v;
}
} // namespace

// Only 4 poles shorten the list; 0 poles gets the same long list as 6 and 8. The numbering depends
// on the series: "Tarvo" counts from 1 and "Quilmen" from 0, so six sizes are 1 to 6 in one and 0
// to 5 in the other. A series that is neither, or a null one, gives an empty list, not a default.
TEST(RegoleVentilari, SizeListsBySeriesAndPoles) {
    EXPECT_EQ(RV::ElencoGrandezze(Tarvo, 4), daA(1, 6));
    EXPECT_EQ(RV::ElencoGrandezze(Tarvo, 6), daA(1, 10));
    EXPECT_EQ(RV::ElencoGrandezze(Tarvo, 8), daA(1, 10));
    EXPECT_EQ(RV::ElencoGrandezze(Tarvo, 0), daA(1, 10));
    EXPECT_EQ(RV::ElencoGrandezze(Quilmen, 4), daA(0, 5));
    EXPECT_EQ(RV::ElencoGrandezze(Quilmen, 8), daA(0, 9));
    EXPECT_TRUE(RV::ElencoGrandezze(QStringLiteral("Altra"), 4).empty());
    EXPECT_TRUE(RV::ElencoGrandezze(QString(), 6).empty());
}

// The entries are text numbers, turned into words by TestoInLingua in the next test. With 6 or 8
// poles the size matters as well, and the cases sit on either side of the step: "Tarvo" with 6
// poles has one speed at size 6 and gains 709 at size 7, while "Quilmen" with 6 poles loses 707
// between sizes 5 and 6. Here 0 poles gives no entries, unlike the size list.
TEST(RegoleVentilari, SpeedEntriesBySeriesPolesAndSize) {
    const struct {
        QString serie;
        int poli, grandezza;
        std::vector<int> voci;
    } casi[] = {
        {Tarvo, 4, 9, {706, 708}},
        {Tarvo, 6, 6, {706}},
        {Tarvo, 6, 7, {706, 709}},
        {Tarvo, 8, 6, {708}},
        {Tarvo, 8, 7, {706, 709}},
        {Quilmen, 4, 0, {706, 707}},
        {Quilmen, 6, 5, {706, 707, 709}},
        {Quilmen, 6, 6, {706, 709}},
        {Quilmen, 8, 3, {709}},
        {Tarvo, 5, 3, {}},
        {Quilmen, 0, 3, {}},
        {QStringLiteral("Altra"), 4, 3, {}},
    };
    // The inputs go into the message because every case fails on the same source line.
    for (const auto& c : casi) {
        EXPECT_EQ(RV::VociVelocita(c.serie, c.poli, c.grandezza), c.voci)
            << c.serie.toStdString() << " " << c.poli << " " << c.grandezza;
    }
}

// The stored code follows the text, not its place in the list: 706 gives 1, 707 gives 2, 708 gives
// 3 and 709 gives 4. The last argument is the language offset, which must match the one the given
// text was made with.
TEST(RegoleVentilari, SpeedListsSettleAsThePolesOrTheGivenSpeedSay) {
    const QString singola = TestoInLingua(706, 0);
    const QString d46 = TestoInLingua(707, 0);
    const QString d48 = TestoInLingua(708, 0);
    const QString d68 = TestoInLingua(709, 0);
    // "Tarvo" 4 poles does not offer 707: after the poles the single speed, as given 707 stays.
    auto v = RV::VelocitaDaPoli({706, 708}, d46, 0);
    // The result is optional, so it is checked before it is dereferenced; a failure here ends the
    // test.
    ASSERT_TRUE(v);
    EXPECT_EQ(v->testo, singola);
    EXPECT_EQ(v->codice, 1);
    // Same list and same text as above, with the opposite outcome: VelocitaData also takes the
    // series and the poles, and keeps 707 although the list lacks it.
    v = RV::VelocitaData({706, 708}, Tarvo, 4, d46, 0);
    EXPECT_EQ(v->testo, d46);
    EXPECT_EQ(v->codice, 2);
    v = RV::VelocitaDaPoli({706, 708}, d48, 0);
    EXPECT_EQ(v->codice, 3);
    // A one-entry list keeps its entry whatever was given.
    v = RV::VelocitaData({708}, Tarvo, 8, singola, 0);
    EXPECT_EQ(v->testo, d48);
    EXPECT_EQ(v->codice, 3);
    // The one-entry rule holds after a change of poles too: 707 is given, 709 is the only entry,
    // so the code is 4.
    EXPECT_EQ(RV::VelocitaDaPoli({709}, d46, 0)->codice, 4);
    // "Quilmen" 4 poles: 707 stays, 709 becomes the single speed.
    EXPECT_EQ(RV::VelocitaData({706, 707}, Quilmen, 4, d46, 0)->codice, 2);
    // 709 is not in the list and has no exception for this series, so it falls back to 706 and
    // code 1.
    v = RV::VelocitaData({706, 707}, Quilmen, 4, d68, 0);
    EXPECT_EQ(v->testo, singola);
    EXPECT_EQ(v->codice, 1);
    // A kept text that is no speed text is stored with code 1.
    v = RV::VelocitaData({706, 709}, Tarvo, 6, QStringLiteral("veloce"), 0);
    EXPECT_EQ(v->testo, QStringLiteral("veloce"));
    // Code 1 therefore does not prove that the text is the single speed.
    EXPECT_EQ(v->codice, 1);
    // Empty lists settle on nothing.
    EXPECT_FALSE(RV::VelocitaDaPoli({}, singola, 0));
    EXPECT_FALSE(RV::VelocitaData({}, Tarvo, 5, singola, 0));
    // The job's language: an English job offers and keeps its own texts.
    v = RV::VelocitaDaPoli({706, 708}, TestoInLingua(708, 1000), 1000);
    EXPECT_EQ(v->testo, TestoInLingua(708, 1000));
    EXPECT_EQ(v->codice, 3);
    // The text of 708 at offset 0 does not match the one at offset 1000, so it counts as not
    // offered and the single speed is taken.
    EXPECT_EQ(RV::VelocitaDaPoli({706, 708}, d48, 1000)->codice, 1);
}

// The arguments are series, speed code, poles, and the result is a 0-based place in the speed
// list. For "Quilmen" with 6 poles the list 706, 707, 709 puts codes 1, 2 and 4 at 0, 1 and 2. The
// size is not passed: "Tarvo" with 8 poles gives 0 for code 3, as in its list of 708 alone, and 1
// for code 4, as in 706, 709.
TEST(RegoleVentilari, PositionOfASpeedCode) {
    EXPECT_EQ(RV::IndiceVelocita(Tarvo, 3, 8), 0);
    EXPECT_EQ(RV::IndiceVelocita(Tarvo, 4, 8), 1);
    EXPECT_EQ(RV::IndiceVelocita(Tarvo, 1, 8), 0);
    EXPECT_EQ(RV::IndiceVelocita(Tarvo, 1, 4), 0);
    EXPECT_EQ(RV::IndiceVelocita(Tarvo, 3, 4), 1);
    EXPECT_EQ(RV::IndiceVelocita(Tarvo, 4, 6), 1);
    EXPECT_EQ(RV::IndiceVelocita(Tarvo, 1, 6), 0);
    EXPECT_EQ(RV::IndiceVelocita(Quilmen, 2, 4), 1);
    EXPECT_EQ(RV::IndiceVelocita(Quilmen, 1, 6), 0);
    EXPECT_EQ(RV::IndiceVelocita(Quilmen, 2, 6), 1);
    EXPECT_EQ(RV::IndiceVelocita(Quilmen, 4, 6), 2);
    EXPECT_EQ(RV::IndiceVelocita(Quilmen, 4, 8), 0);
    // An unknown series or pole count also gives 0, so 0 does not tell that the code was found.
    EXPECT_EQ(RV::IndiceVelocita(QStringLiteral("Altra"), 4, 8), 0);
    EXPECT_EQ(RV::IndiceVelocita(Tarvo, 4, 5), 0);
}

// The motor caption depends on the poles alone (92, 93, 94), and speed 1 repeats it as the speed
// caption. For the other speeds the poles count too: speed 3 gives 97 with 6 poles but 96 with 8.
// The poles arrive as text, and a text other than "4", "6" or "8", such as "5" or a null one,
// gives no captions.
TEST(RegoleVentilari, RpmCaptionsOfThePolesRule) {
    const struct {
        const char* poli;
        int velocitaInt, velocita, motore;
    } casi[] = {{"4", 1, 92, 92}, {"4", 2, 95, 92}, {"4", 4, 96, 92}, {"6", 1, 93, 93}, {"6", 2, 95, 93},
                {"6", 3, 97, 93}, {"8", 1, 94, 94}, {"8", 2, 97, 94}, {"8", 3, 96, 94}};
    for (const auto& c : casi) {
        const auto g = RV::GiriDaPoli(QString::fromLatin1(c.poli), c.velocitaInt);
        ASSERT_TRUE(g) << c.poli;
        EXPECT_EQ(g->velocita, c.velocita) << c.poli << " " << c.velocitaInt;
        EXPECT_EQ(g->motore, c.motore) << c.poli;
    }
    EXPECT_FALSE(RV::GiriDaPoli(QStringLiteral("5"), 1));
    EXPECT_FALSE(RV::GiriDaPoli(QString(), 1));
}

// The result is a replacement size, or nothing when the size can stay. "Tarvo" with 4 poles ends
// at 6, so 8 becomes 6; it starts at 1, so 0 becomes 1. For "Quilmen" 0 is a real size and is left
// alone.
TEST(RegoleVentilari, SizeLimitsOfThePolesRule) {
    const struct {
        QString serie;
        int poli, grandezza;
        std::optional<int> attesa;
    } casi[] = {
        {Tarvo, 4, 8, 6},
        {Tarvo, 8, 0, 1},
        {Tarvo, 4, 0, 1},
        {Tarvo, 6, 9, std::nullopt},
        {Quilmen, 6, 10, 9},
        {Quilmen, 4, 10, 9},
        {Quilmen, 4, 7, 5},
        {Quilmen, 4, 0, std::nullopt},
        {Quilmen, 8, 7, std::nullopt},
        {QStringLiteral("Altra"), 4, 10, std::nullopt},
    };
    for (const auto& c : casi) {
        // An empty optional equals only another empty one, so handing back the unchanged size
        // would fail the cases that expect nothing.
        EXPECT_EQ(RV::GrandezzaPerPoli(c.serie, c.poli, c.grandezza), c.attesa)
            << c.serie.toStdString() << " " << c.poli << " " << c.grandezza;
    }
}

// The mode alone decides what can be edited: nothing in mode 0, the number in 1, the size and
// model in 2, all three in 3. The three flags affect only the rows, and modes 2 and 3 read them
// differently: false, true, true hides them all in mode 2 and shows them in mode 3.
TEST(RegoleVentilari, ControlsOfEachCalculationMode) {
    using R = RV::ControlliModo::Righe;
    const struct {
        int modo;
        bool aParete, soffittoQuilmen, serieTarvo;
        bool numero, grandezza, modello;
        R righe;
    } casi[] = {
        // rule A
        {0, true, true, true, false, false, false, R::ListaOEtichetta},
        {0, false, false, true, false, false, false, R::ListaOEtichetta},
        {1, false, true, false, true, false, false, R::Nascoste},
        // rule B
        {2, true, true, false, false, true, true, R::Mostrate},
        {2, false, true, true, false, true, true, R::TutteNascoste},
        {2, false, false, false, false, true, true, R::Mostrate},
        // rule C
        {3, false, true, true, true, true, true, R::Mostrate},
        {3, true, false, false, true, true, true, R::TutteNascoste},
    };
    for (const auto& c : casi) {
        const auto m = RV::ControlliDelModo(c.modo, c.aParete, c.soffittoQuilmen, c.serieTarvo);
        EXPECT_EQ(m.numeroModificabile, c.numero) << c.modo;
        EXPECT_EQ(m.grandezzaModificabile, c.grandezza) << c.modo;
        EXPECT_EQ(m.inputModello, c.modello) << c.modo;
        // The flags are added to the message because cases of the same mode differ only in them.
        EXPECT_EQ(m.righe, c.righe) << c.modo << c.aParete << c.soffittoQuilmen << c.serieTarvo;
    }
}

// Comma and point both work as the decimal sign, and halves go to the even number: 2.5 gives 2,
// 3,5 gives 4. The largest size read is 32767; one more gives nothing. Negative numbers pass, so a
// caller still has to check the size against its list. One stray letter rejects the whole text,
// and so does "inf", which common number parsers accept as infinity.
TEST(RegoleVentilari, TypedSizes) {
    const struct {
        const char* testo;
        std::optional<int> attesa;
    } casi[] = {{"7", 7},
                {" 7 ", 7},
                {"7,0", 7},
                {"2.5", 2},
                {"3,5", 4},
                {"-1", -1},
                {"32767", 32767},
                {"32768", std::nullopt},
                {"7a", std::nullopt},
                {"", std::nullopt},
                {"sette", std::nullopt},
                {"inf", std::nullopt}};
    for (const auto& c : casi) {
        EXPECT_EQ(RV::GrandezzaDaTesto(QString::fromLatin1(c.testo)), c.attesa) << c.testo;
    }
}
