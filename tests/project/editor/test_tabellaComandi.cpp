// Every plan command the menus and tool bars start, armed as the window arms it and driven through its
// steps with clicks and Esc: each step it reaches reports its code, and Esc from any step leaves
// nothing armed.
#include "../../support/ScriptedUserInterface.h"
#include "EditorFixture.h"
#include "project/editor/comandi/TabellaComandi.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

class TabellaComandiTest : public EditorTest {
protected:
    TabellaComandiTest() {
        auto fake = std::make_unique<RecordingPipes>();
        tubi = fake.get();
        tubi->estremiLiberi = true;
        editor.setPipeServices(std::move(fake));
        // The pipe the multiple connection picks: a supply line from (0, 0) to (20, 0).
        dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoMAIN);
        dbc.SetCurrentLayer(QStringLiteral("ANDATA"));
        dbc.AddLine(QString(), 0, 0, 20, 0);
        tubi->tuboNelPunto = RecordingPipes::Linea{dbc.CurrentId().trimmed(), 0, 0, 20, 0};
        dbc.OpenDrawingDb(QString());
    }

    // Arms the command, makes `clic` left clicks (each after a move to its point) and gives the code
    // it reports then.
    std::int16_t codiceDopo(void (*avvia)(PlanEditor&), std::size_t clic) {
        avvia(editor);
        for (std::size_t k = 0; k < clic; ++k) {
            const double x = 10.0 + 7.0 * double(k), y = k == 0 ? 0.1 : 6.0 + 3.0 * double(k);
            editor.DBC_MouseMove(x, y);
            editor.DBC_Click(1, x, y);
        }
        return editor.StatoComando();
    }

    RecordingPipes* tubi = nullptr;
    ScriptedUiScope ui;
};

// An entry by its menu item's name, or its bar's name and button ("tlbFunzioniTubi/1").
std::string chiave(const VoceComando& v) {
    return v.pulsante < 0 ? std::string(v.nome) : std::string(v.nome) + "/" + std::to_string(v.pulsante);
}

// The codes of the steps each armed command goes through, from its arming on, one left click each;
// the click that would complete the command is not made.
const std::map<std::string, std::vector<std::int16_t>> Passi = {
    {"mnDisegnaLocale", {1, 2, 2}},
    {"mnCreaZona", {5, 6}},
    {"mnSelezioneMultiplaVentilari", {37, 38}},
    {"mnDisegnaRettangolo", {7, 8}},
    {"mnDisegnaLinea", {9, 10}},
    {"mnDisegnaPolilinea", {11, 12, 12}},
    {"mnCancellaTesto", {19, 20}},
    {"mnModificaTesto", {33, 34}},
    {"mnSpostaTesto", {35, 36}},
    {"mnInseriscifreccia", {39, 40}},
    {"mnMisuraDistanza", {41, 42}},
    {"mnCancellazioneMultipla", {43, 44}},
    {"mnCollegamentoMultiplo", {45, 46, 47}},
    {"tlbFunzioniTubi/1", {22, 23, 24}},
    {"tlbFunzioniTubi/2", {25, 26, 27}},
    {"tlbFunzioniTubi/3", {28, 29, 30}},
};

// The commands that run at once, with a dialog or a modal point input, and leave nothing armed.
const std::set<std::string> Modali = {
    "mnCancellaZona",      "mnInserisciTesto",  "mnDimensioneTestoTermostriscia",
    "mnCancellaTubiTutti", "mnCancellaTubiAR",  "mnCancellaTubiA",
    "mnCancellaTubiR",     "mnDisegnaPilastri", "mnCancellaPilastri",
    "mnSpostaPilastro",    "tlbFunzioniTubi/0", "tlbFunzioniUSP/0"};

} // namespace

TEST_F(TabellaComandiTest, EveryStepOfEveryMenuCommandReportsItsCodeAndEscLeavesNothingArmed) {
    std::set<std::string> visti;
    for (const VoceComando& v : TabellaComandi::voci()) {
        const std::string nome = chiave(v);
        SCOPED_TRACE(nome);
        ASSERT_TRUE(visti.insert(nome).second) << "named twice";
        EXPECT_EQ(TabellaComandi::voce(QLatin1String(v.nome), v.pulsante), &v);
        if (Modali.count(nome)) {
            // Any point asked for is refused, any dialog cancelled.
            dbc.queueInput(DrawingControl::InputCancelled);
            v.avvia(editor);
            EXPECT_FALSE(editor.ComandoArmato());
            EXPECT_EQ(editor.StatoComando(), 0);
            continue;
        }
        const auto passi = Passi.find(nome);
        ASSERT_NE(passi, Passi.end()) << "a command with no steps listed here";
        for (std::size_t k = 0; k < passi->second.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(codiceDopo(v.avvia, k), passi->second[k]);
            editor.TastoEsc();
            EXPECT_FALSE(editor.ComandoArmato());
            EXPECT_EQ(editor.StatoComando(), 0);
        }
    }
    EXPECT_EQ(visti.size(), Passi.size() + Modali.size());
    EXPECT_EQ(TabellaComandi::voce(QStringLiteral("mnZoomIn")), nullptr);
    EXPECT_EQ(TabellaComandi::voce(QStringLiteral("tlbFunzioniTubi"), 4), nullptr);
    EXPECT_EQ(TabellaComandi::voce(QStringLiteral("tlbFunzioniTubi")), nullptr);
}

TEST_F(TabellaComandiTest, EachPipeButtonArmsItsCircuitWhoseStartEndAndRouteReportTheirCodes) {
    struct Caso {
        void (*avvia)(PlanEditor&);
        std::vector<std::int16_t> passi;
    } casi[] = {{Avvii::TuboAndataRitorno, {22, 23, 24}},
                {Avvii::TuboAndata, {25, 26, 27}},
                {Avvii::TuboRitorno, {28, 29, 30}}};
    for (const Caso& c : casi) {
        for (std::size_t k = 0; k < c.passi.size(); ++k) {
            SCOPED_TRACE(c.passi[k]);
            EXPECT_EQ(codiceDopo(c.avvia, k), c.passi[k]);
            editor.TastoEsc();
            EXPECT_EQ(editor.StatoComando(), 0);
        }
        // Further clicks on the route keep it there.
        EXPECT_EQ(codiceDopo(c.avvia, 4), c.passi.back());
        editor.TastoEsc();
    }
}
