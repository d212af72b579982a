// The plan's popup menus in the project window: their items and texts, and a right click on the plan
// opening them through the user-interface service with only the items that apply.
#include "../support/ScriptedUserInterface.h"
#include "ProgettoFixture.h"
#include "core/modLingua.h"
#include "platform/cad/DrawingControl.h"
#include "project/MenuProgetto.h"
#include "project/PagineFinestra.h"
#include "project/editor/ComandiVoci.h"
#include "project/editor/PlanEditor.h"
#include "project/editor/VociPopup.h"
#include "project/editor/comandi/Contorno.h"
#include "support/ComandiPerCodice.h"

#include <QAction>
#include <QMenu>

using modLingua::Testo;

namespace {

// The text is kept as a number for Testo, not as a string, so one table serves before and after a
// language change. A separator's number is never read.
struct VoceAttesa {
    const char* nome; // nullptr: a separator
    int testo;
};

// The list is held by pointer, so the test compares the very list the editor's code declares, not
// a copy written here.
struct PopupAtteso {
    const char* nome;
    std::vector<VoceAttesa> voci;
    // The items the editor shows when it opens the popup for an object (empty: shown by state).
    const QStringList* visibili;
};

// Built once, on the first call, and shared by both passes of the test. The order of the entries
// matters, because confronta matches them to the menu's actions by position.
const std::vector<PopupAtteso>& popupAttesi() {
    static const std::vector<PopupAtteso> attesi = {
        {"mnPopUpLocale", {{"mnChiudiLocale", 323}, {"mnAnnullaInsLocale", 324}}, nullptr},
        {"mnPopUpPolilinea", {{"mnTerminaIns", 325}, {"mnAnnullaIns", 326}}, nullptr},
        {"mnPopupVentilaro",
         {{"mnSpostaVentilaro", 327},
          {"mnRuotaP90", 328},
          {"mnRuotaP180", 329},
          {"mnRuotaM90", 330},
          {"mnRuotaP45", 331},
          {"mnRuotaM45", 332}},
         &VociPopup::Ventilaro},
        {"mnPopupVentilaroUSP",
         {{"mnSpostaVentilaroUSP", 327},
          {"mnRuotaP90USP", 328},
          {"mnRuotaP180USP", 329},
          {"mnRuotaM90USP", 330},
          {"mnRuotaP45USP", 331},
          {"mnRuotaM45USP", 332},
          {nullptr, 0},
          {"mnCambiaTipoVentilaroUSP", 814},
          {"mnCancellaVentilaroUSP", 336}},
         &VociPopup::VentilaroUSP},
        {"mnPopupTubazione", {{"mnCancellaTubo", 333}}, &VociPopup::Tubazione},
        {"mnPopupCentrale",
         {{"mnSpostaCentrale", 327},
          {"mnScalaCentrale", 334},
          {"mnRuotaCentrale", 328},
          {"mnCancellaCentrale", 336}},
         &VociPopup::Centrale},
        {"mnPopupVestizione",
         {{"mnEliminaVestizione", 336}, {"mnCambiaProprieta", 337}},
         &VociPopup::Vestizione},
    };
    return attesi;
}

// The menu's entries in order, separators included, against the expected names and texts.
void confronta(const QMenu& menu, const PopupAtteso& atteso) {
    const QList<QAction*> azioni = menu.actions();
    // Fatal, so that the indexing below stays within the menu's actions. It leaves only this
    // function; the caller goes on to its next check.
    ASSERT_EQ(azioni.size(), qsizetype(atteso.voci.size()));
    for (size_t i = 0; i < atteso.voci.size(); ++i) {
        const VoceAttesa& v = atteso.voci[i];
        SCOPED_TRACE(i);
        if (!v.nome) {
            // A separator has no name or text to compare, so the loop moves on before looking at
            // either.
            EXPECT_TRUE(azioni[i]->isSeparator());
            continue;
        }
        EXPECT_EQ(azioni[i]->objectName(), QLatin1String(v.nome));
        EXPECT_EQ(azioni[i]->text(), Testo(v.testo));
    }
}

} // namespace

TEST_F(ProgettoTest, ThePlansPopupsHoldTheirItemsInTheCurrentLanguageEachWithAHandler) {
    ScriptedUiScope ui;
    mProgetto* w = apri(false);
    ASSERT_NE(w, nullptr);
    MenuProgetto& menu = *w->pagineFinestra().menu();
    // Together with the lookup by name below, equal sizes mean that the window has no popup that
    // the table leaves out.
    EXPECT_EQ(menu.popups().size(), qsizetype(popupAttesi().size()));
    for (const PopupAtteso& atteso : popupAttesi()) {
        SCOPED_TRACE(atteso.nome);
        const QMenu* popup = menu.menu(QLatin1String(atteso.nome));
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(menu.popups().contains(popup));
        confronta(*popup, atteso);
        // Collects the names without the separators, in menu order, since the editor's lists hold
        // only items that can be shown.
        QStringList voci;
        for (const VoceAttesa& v : atteso.voci) {
            if (v.nome) {
                voci << QLatin1String(v.nome);
                EXPECT_NE(ComandiVoci::gestore(voci.last()), nullptr) << v.nome;
            }
        }
        // An object's popup shows all its items.
        if (atteso.visibili) {
            // Order counts here too: an item added to the menu but not to the editor's list, or
            // put in another position, fails.
            EXPECT_EQ(*atteso.visibili, voci);
        }
    }

    // The offset is changed first, then CambiaLingua rewrites the texts of the menus that already
    // exist. The check on 327 proves that the language really changed; without it the second pass
    // could succeed on the old texts.
    modGenerale::impostazioniModificabili().OffsetLinguaCorrente = 1000;
    w->CambiaLingua();
    EXPECT_EQ(Testo(327), QStringLiteral("&Move"));
    for (const PopupAtteso& atteso : popupAttesi()) {
        SCOPED_TRACE(atteso.nome);
        // The pointer is used unchecked because the first pass has already asserted that each of
        // these popups exists.
        confronta(*menu.menu(QLatin1String(atteso.nome)), atteso);
    }
}

TEST_F(ProgettoTest, ARightClickOpensThePopupWithTheItemsThatApplyAndADismissalCostsOneClick) {
    ScriptedUiScope ui;
    mProgetto* w = apri(false);
    ASSERT_NE(w, nullptr);
    w->piano().Disegno().UnitaDisegno = 1;
    w->PaginaAttiva = 2;
    PlanEditor& editor = w->editor();
    MenuProgetto& menu = *w->pagineFinestra().menu();
    // As once the outline's commands exist: closing not yet usable, cancelling usable.
    menu.azione(QStringLiteral("mnChiudiLocale"))->setEnabled(false);
    menu.azione(QStringLiteral("mnAnnullaInsLocale"))->setEnabled(true);

    // The outline command is armed directly, without the menu, and the left click gives its first
    // vertex at 0, 0.
    armaPerCodice(editor, 1);
    emit w->DBC()->Click(1, 0, 0);
    // An empty answer stands for closing the menu without a choice. It is queued before the right
    // click because the popup asks for its answer while that signal is being handled.
    ui->answerPopup(QString());
    emit w->DBC()->Click(2, 0, 0);
    ASSERT_EQ(ui->popupMenus().size(), 1u);
    EXPECT_EQ(ui->popupMenus()[0].name, QStringLiteral("mnPopUpLocale"));
    EXPECT_EQ(ui->popupMenus()[0].menu, menu.menu(QStringLiteral("mnPopUpLocale")));
    // With one vertex there is nothing to close, so the editor hides mnChiudiLocale and leaves
    // only the cancelling item.
    EXPECT_EQ(ui->popupMenus()[0].items, QStringList{QStringLiteral("mnAnnullaInsLocale")});
    EXPECT_TRUE(ui->popupMenus()[0].disabled.isEmpty());
    EXPECT_FALSE(menu.azione(QStringLiteral("mnChiudiLocale"))->isVisible());
    EXPECT_TRUE(editor.PopupAppenaMostrato());

    // The menu was closed without a choice: the next left click gives no vertex.
    emit w->DBC()->Click(1, 10, 0);
    // The count stays at 1 because the click was swallowed, and swallowing it also clears the
    // flag. The same point clicked again further down is therefore accepted.
    EXPECT_EQ(editor.comando<ComandoContorno>()->numeroPunti(), 1);
    EXPECT_FALSE(editor.PopupAppenaMostrato());

    // Two sides drawn: closing is shown again, greyed while it cannot be chosen.
    emit w->DBC()->MouseMove(10, 0);
    emit w->DBC()->Click(1, 10, 0);
    emit w->DBC()->MouseMove(10, 10);
    emit w->DBC()->Click(1, 10, 10);
    // The vertices are 0, 0, then 10, 0, then 10, 10; the swallowed click added none.
    EXPECT_EQ(editor.comando<ComandoContorno>()->numeroPunti(), 3);
    ui->answerPopup(QStringLiteral("mnAnnullaInsLocale"));
    emit w->DBC()->Click(2, 10, 10);
    ASSERT_EQ(ui->popupMenus().size(), 2u);
    EXPECT_EQ(ui->popupMenus()[1].items,
              (QStringList{QStringLiteral("mnChiudiLocale"), QStringLiteral("mnAnnullaInsLocale")}));
    // Being visible and being enabled are separate: the editor shows the item again, but it is
    // still disabled as set at the start of the test.
    EXPECT_EQ(ui->popupMenus()[1].disabled, QStringList{QStringLiteral("mnChiudiLocale")});
    EXPECT_TRUE(menu.azione(QStringLiteral("mnChiudiLocale"))->isVisible());
    // A chosen item is a choice: the next click is a click again.
    EXPECT_FALSE(editor.PopupAppenaMostrato());
    // Both queued answers were used, one by each popup, so no right click opened a menu unasked or
    // skipped one.
    EXPECT_EQ(ui->pendingAnswers(), 0u);
}

TEST_F(ProgettoTest, ARightClickOnADressingLineOpensItsPopup) {
    ScriptedUiScope ui;
    mProgetto* w = apri(false);
    ASSERT_NE(w, nullptr);
    w->piano().Disegno().UnitaDisegno = 1;
    w->PaginaAttiva = 2;
    DrawingControl& dbc = *w->DBC();
    dbc.OpenDrawingDb(w->piano().percorsi().NomeDBGraficoMAIN);
    dbc.SetCurrentLayer(QStringLiteral("VESTIZIONE"));
    dbc.AddLine(QString(), 0, 0, 20, 0);
    // The id is read while the new line is still the current entity, and trimmed on both sides of
    // the later comparison so that padding does not matter.
    const QString id = dbc.CurrentId().trimmed();
    dbc.OpenDrawingDb(QString());

    emit dbc.Click(2, 10, 5); // far from the line: no popup
    EXPECT_TRUE(ui->popupMenus().empty());
    // Queued only after the far click, which must open nothing and so has no use for an answer.
    ui->answerPopup(QString());
    // The line runs along y = 0 from x = 0 to 20, so this click is 0.2 units from its middle,
    // against 5 units for the one before.
    emit dbc.Click(2, 10, 0.2);
    ASSERT_EQ(ui->popupMenus().size(), 1u);
    EXPECT_EQ(ui->popupMenus()[0].name, QStringLiteral("mnPopupVestizione"));
    EXPECT_EQ(ui->popupMenus()[0].items,
              (QStringList{QStringLiteral("mnEliminaVestizione"), QStringLiteral("mnCambiaProprieta")}));
    // The right click also selects the line, which tells the popup's commands which object to act
    // on.
    EXPECT_EQ(w->editor().selezione().IdVestizioneSelezionata.trimmed(), id);
    // The dismissal sets the same flag as for the outline's popup, although no command is being
    // drawn here.
    EXPECT_TRUE(w->editor().PopupAppenaMostrato());
}
