// The calculation commands' own logic: the input checks of each mode, the engine's inputs per mode,
// the result signals and the draw button.
#include "core/modLingua.h"
#include "zonedata/LanciCalcolo.h"

#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace LanciCalcolo;

namespace {

// In order: mounting height, poles, air changes, count, model, the two sides and the alignment
// flag. Decimal comma and decimal point are mixed on purpose, as both must be read.
Controlli validi() {
    return {QStringLiteral("4"),     QStringLiteral("6"),    QStringLiteral("1,5"),  QStringLiteral("2"),
            QStringLiteral("TQ 45"), QStringLiteral("12,5"), QStringLiteral("8.25"), 1};
}

} // namespace

// A missing position is reported before a missing height, poles before air changes, and count
// before model. Modes 1 and 3 need a count, modes 2 and 3 a model. Mode 1 has its own texts for
// position and height, 88 and 89 instead of 84 and 85.
TEST(LanciCalcoloChecks, EachModeStopsAtTheFirstFailingCheckWithItsText) {
    // A change to the valid controls, the job's fluid and position, and the text of modes 0 to 3.
    struct Caso {
        const char* caso;
        std::function<void(Controlli&)> cambia;
        double fluido;
        // An invalid variant and an empty text both count as missing, while 0 is a given code.
        // Only water (fluid 0) needs a position.
        QVariant posizione;
        // Indexed by mode; 0 means that the checks pass.
        std::array<int, 4> testi;
    };
    const auto nessuno = [](Controlli&) {};
    const std::vector<Caso> casi = {
        {"all given", nessuno, 0, 1, {0, 0, 0, 0}},
        {"water without position", nessuno, 0, QVariant(), {84, 88, 84, 84}},
        {"water with an empty position", nessuno, 0, QStringLiteral(""), {84, 88, 84, 84}},
        {"steam without position", nessuno, 1, QVariant(), {0, 0, 0, 0}},
        {"position code 0 is a value", nessuno, 0, 0, {0, 0, 0, 0}},
        {"no position and no height",
         [](Controlli& c) { c.altezzaPosa.clear(); },
         0,
         QVariant(),
         {84, 88, 84, 84}},
        {"empty height", [](Controlli& c) { c.altezzaPosa.clear(); }, 0, 1, {85, 89, 85, 85}},
        {"height 0", [](Controlli& c) { c.altezzaPosa = QStringLiteral("0"); }, 0, 1, {85, 89, 85, 85}},
        {"negative height",
         [](Controlli& c) { c.altezzaPosa = QStringLiteral("-3"); },
         0,
         1,
         {85, 89, 85, 85}},
        {"height in words",
         [](Controlli& c) { c.altezzaPosa = QStringLiteral("alta"); },
         0,
         1,
         {85, 89, 85, 85}},
        {"height with a comma",
         [](Controlli& c) { c.altezzaPosa = QStringLiteral("0,5"); },
         0,
         1,
         {0, 0, 0, 0}},
        {"empty poles", [](Controlli& c) { c.poli.clear(); }, 0, 1, {86, 86, 86, 86}},
        {"empty poles and air changes",
         [](Controlli& c) {
             c.poli.clear();
             c.ricircoli.clear();
         },
         0,
         1,
         {86, 86, 86, 86}},
        {"empty air changes", [](Controlli& c) { c.ricircoli.clear(); }, 0, 1, {87, 87, 87, 87}},
        {"no count", [](Controlli& c) { c.numero.clear(); }, 0, 1, {0, 90, 0, 90}},
        {"count 0", [](Controlli& c) { c.numero = QStringLiteral("0"); }, 0, 1, {0, 90, 0, 90}},
        {"count 0.4", [](Controlli& c) { c.numero = QStringLiteral("0,4"); }, 0, 1, {0, 90, 0, 90}},
        {"count -1", [](Controlli& c) { c.numero = QStringLiteral("-1"); }, 0, 1, {0, 90, 0, 90}},
        {"count 40000", [](Controlli& c) { c.numero = QStringLiteral("40000"); }, 0, 1, {0, 90, 0, 90}},
        {"count in words", [](Controlli& c) { c.numero = QStringLiteral("molti"); }, 0, 1, {0, 90, 0, 90}},
        {"count 2,5", [](Controlli& c) { c.numero = QStringLiteral("2,5"); }, 0, 1, {0, 0, 0, 0}},
        {"no model", [](Controlli& c) { c.modello.clear(); }, 0, 1, {0, 0, 91, 91}},
        {"no model and no count",
         [](Controlli& c) {
             c.modello.clear();
             c.numero.clear();
         },
         0,
         1,
         {0, 90, 91, 90}},
    };
    for (const Caso& c : casi) {
        // Every case starts from fresh valid controls, so a change cannot leak into the next one.
        Controlli controlli = validi();
        c.cambia(controlli);
        for (int modo = 0; modo < 4; ++modo) {
            EXPECT_EQ(ControlloIngressi(modo, controlli, c.fluido, c.posizione), c.testi[modo])
                << c.caso << ", mode " << modo;
        }
    }
}

// Rounding comes before the range check, and a failing text gives no value rather than 0. So 0,5
// rounds to 0 and is refused while 0,6 gives 1; 32767,4 still fits, but 32767,5 rounds to 32768,
// beyond a 16-bit integer.
TEST(LanciCalcoloChecks, TheCountIsRoundedHalfToEvenWithinOneToTheLargestCount) {
    const std::vector<std::pair<const char*, std::optional<std::int16_t>>> casi = {
        {"1", 1},           {"2,5", 2},      {"3,5", 4},    {"3.5", 4},  {" 7 ", 7},  {"0,6", 1},
        {"0,5", {}},        {"0,4", {}},     {"0", {}},     {"", {}},    {"-1", {}},  {"32767", 32767},
        {"32767,4", 32767}, {"32767,5", {}}, {"40000", {}}, {"1e9", {}}, {"tre", {}},
    };
    for (const auto& [testo, atteso] : casi) {
        EXPECT_EQ(NumeroApparecchi(QString::fromUtf8(testo)), atteso) << testo;
    }
}

namespace {

// Poles, air changes and sides differ from those in validi(), so a value taken from the wrong
// source shows up in the mode test. The two temperatures differ for the same reason.
Registrati registrati() {
    Registrati r;
    r.fluido = 0;
    r.posizioneInstallazione = 1;
    r.tMandata = 80;
    r.tSaturazione = 120;
    r.dt = 15;
    r.tipoDiffusore = QStringLiteral("3");
    r.volume = 600;
    r.temperatura = 18;
    r.fabbisogno = 20000;
    r.latoX = 10;
    r.latoY = 20;
    r.posizione = QStringLiteral("a soffitto");
    r.serie = QStringLiteral("Tarvo");
    r.polaritaMotore = 8;
    r.numeroRicircoli = 2;
    r.ranghi = 3;
    r.allineamento = QStringLiteral("Orizzontale");
    return r;
}

} // namespace

TEST(LanciCalcoloInputs, EachModeTakesItsArgumentsFromTheControlsOrTheStoredFields) {
    const Controlli c = validi();
    const Registrati r = registrati();
    for (int modo = 0; modo < 4; ++modo) {
        SCOPED_TRACE(modo);
        // The last argument is the job's language, needed to turn the alignment flag into text.
        const modCalcoli::IngressiGruppo i = Ingressi(modo, c, r, 0);
        // The same in every mode.
        EXPECT_EQ(i.fluido, 0);
        EXPECT_EQ(i.posizione, QStringLiteral("a soffitto"));
        // Fluid 0 takes the supply temperature, 80, and not the saturation temperature, 120.
        EXPECT_DOUBLE_EQ(i.tMandataOSaturazione, 80);
        EXPECT_DOUBLE_EQ(i.dt, 15);
        EXPECT_DOUBLE_EQ(i.volume, 600);
        EXPECT_DOUBLE_EQ(i.ta, 18);
        EXPECT_DOUBLE_EQ(i.fabbisogno, 20000);
        // The mounting height comes from the controls in every mode, unlike the sides and the
        // poles.
        EXPECT_DOUBLE_EQ(i.altezza, 4);
        EXPECT_EQ(i.serie, QStringLiteral("Tarvo"));
        EXPECT_EQ(i.diffusore, QStringLiteral("3"));
        // The form's own values in mode 0, the saved fields in the others.
        const bool automatico = modo == 0;
        EXPECT_EQ(i.poli, automatico ? 6 : 8);
        EXPECT_DOUBLE_EQ(i.nMin, automatico ? 1.5 : 2);
        EXPECT_DOUBLE_EQ(i.lx, automatico ? 12.5 : 10);
        EXPECT_DOUBLE_EQ(i.ly, automatico ? 8.25 : 20);
        // Mode 0 translates the control's flag 1 into text 59; the other modes pass the stored
        // text on unchanged.
        EXPECT_EQ(i.allineamento,
                  automatico ? modLingua::TestoInLingua(59, 0) : QStringLiteral("Orizzontale"));
        // Arguments only some modes have.
        EXPECT_EQ(i.modello, modo >= 2 ? QStringLiteral("TQ 45") : QString());
        // An argument that a mode does not use stays empty or 0, even though the controls and the
        // stored fields hold a value for it.
        EXPECT_EQ(i.numero, modo == 1 || modo == 3 ? 2 : 0);
        EXPECT_EQ(i.ranghi, modo <= 1 ? 3 : 0);
    }
}

TEST(LanciCalcoloInputs, SteamTheAlignmentFlagAndMissingFieldsAsTheEngineNeedsThem) {
    Controlli c = validi();
    Registrati r = registrati();
    // Steam rates at the saturation temperature.
    r.fluido = 1;
    EXPECT_DOUBLE_EQ(Ingressi(2, c, r, 0).tMandataOSaturazione, 120);
    EXPECT_EQ(Ingressi(2, c, r, 0).fluido, 1);

    // The flag 0 is the horizontal text, in the job's language.
    c.allineamento = 0;
    EXPECT_EQ(Ingressi(0, c, r, 1000).allineamento, modLingua::TestoInLingua(60, 1000));
    c.allineamento = 1;
    EXPECT_EQ(Ingressi(0, c, r, 1000).allineamento, modLingua::TestoInLingua(59, 1000));

    // Fields without a value read 0, and the diffuser "0"; typed texts with a comma or blanks are numbers.
    Registrati vuoti;
    // Ingressi does not refuse bad input: "due" as air changes and the empty sides become 0.
    // Refusing is left to ControlloIngressi.
    Controlli testi{QStringLiteral(" 4,5 "),
                    QStringLiteral("6,5"),
                    QStringLiteral("due"),
                    QStringLiteral("3,5"),
                    QString(),
                    QString(),
                    QString(),
                    0};
    const modCalcoli::IngressiGruppo i = Ingressi(0, testi, vuoti, 0);
    EXPECT_EQ(i.fluido, 0);
    EXPECT_DOUBLE_EQ(i.tMandataOSaturazione, 0);
    EXPECT_EQ(i.diffusore, QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(i.altezza, 4.5);
    EXPECT_EQ(i.poli, 6); // half to even
    EXPECT_DOUBLE_EQ(i.nMin, 0);
    EXPECT_DOUBLE_EQ(i.lx, 0);
    // The count follows the same half-to-even rule as NumeroApparecchi: 3,5 gives 4.
    EXPECT_EQ(Ingressi(3, testi, vuoti, 0).numero, 4);
    EXPECT_EQ(Ingressi(1, testi, vuoti, 0).ranghi, 0);
}

// True, the red signal, needs both values and a value below the minimum; equal values stay green.
// An output of 0 is a real value and is red. Emptiness must be tested before the conversion,
// because an empty value read as 0 would be red against a minimum of 2. The minimum may carry a
// unit: "1.5 volumi/h" is read as 1.5.
TEST(LanciCalcoloSignals, ShortfallIsStrictAndAMissingValueIsGreen) {
    struct Caso {
        QVariant valore;
        QVariant minimo;
        bool rosso;
    };
    const std::vector<Caso> casi = {
        {15000.0, 15000.0, false},
        {14999.0, 15000.0, true},
        {15001.0, 15000.0, false},
        {QVariant(), 15000.0, false},
        {15000.0, QVariant(), false},
        {0.0, 15000.0, true},
        // air changes against the combo's text
        {1.5, QStringLiteral("1,5"), false},
        {1.4, QStringLiteral("1,5"), true},
        {1.4, QStringLiteral("1.5 volumi/h"), true},
        {1.4, QString(), false},
        {1.4, QStringLiteral("  "), false},
        {QStringLiteral(""), QStringLiteral("2"), false},
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(Insufficiente(c.valore, c.minimo), c.rosso)
            << c.valore.toString().toStdString() << " / " << c.minimo.toString().toStdString();
    }
}

// The total is compared unrounded, so 0,4 enables drawing although the same text is refused as a
// unit count. Empty text and words disable it.
TEST(LanciCalcoloSignals, DrawingNeedsAPositiveTotalOutput) {
    const std::vector<std::pair<const char*, bool>> casi = {
        {"15000", true}, {"0,4", true}, {"0", false}, {"", false}, {"-5", false}, {"niente", false},
    };
    for (const auto& [testo, abilitato] : casi) {
        EXPECT_EQ(DisegnoAbilitato(QString::fromUtf8(testo)), abilitato) << testo;
    }
}

TEST(LanciCalcoloSignals, OnlySpeedCodesOneToFourHaveATextToSelect) {
    EXPECT_EQ(TestoVelocita(1), 706);
    EXPECT_EQ(TestoVelocita(2), 707);
    EXPECT_EQ(TestoVelocita(3), 708);
    EXPECT_EQ(TestoVelocita(4), 709);
    for (double altro : {0.0, 5.0, 2.5, -1.0}) {
        EXPECT_EQ(TestoVelocita(altro), 0) << altro;
    }
}
