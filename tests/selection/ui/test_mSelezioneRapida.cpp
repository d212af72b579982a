// The quick-selection window opened as the general-data page opens it: series presets, the listing,
// the close that stores the inputs, and the report.
#include "QuickSelectionFixture.h"
#include "core/modLingua.h"
#include "platform/grid/DataCombo.h"
#include "platform/grid/DataGrid.h"
#include "selection/ui/mSelezioneRapida.h"
#include "shell/kit/sdBar.h"
#include "support/ModalDriver.h"
#include "support/ScriptedUserInterface.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using modLingua::Testo;

namespace {

// Wires the window to the fixture's job. The window receives a pointer to f.progetto, so the
// fixture has to outlive it; the tests declare the fixture first for that reason.
void prepara(mSelezioneRapida& w, QuickSelectionFixture& f, std::int16_t posizione, const QString& parete,
             const QString& soffitto) {
    w.setSerieParete(parete);
    w.setSerieSoffitto(soffitto);
    w.setPosInstallazione(posizione);
    w.SetProgetto(&f.progetto);
    w.setNomeProgetto(f.path);
}

} // namespace

TEST(QuickSelection, OpensOnTheSeriesOfTheInstallationPositionAndKeepsTheStoredResults) {
    struct Caso {
        std::int16_t posizione;
        const char* parete;
        const char* soffitto;
        int scelta;
        bool tarvo;
        bool tarvoAbilitato;
        bool quilmenAbilitato;
    };
    // In position 1 both series can be chosen and the stored SceltaSelezione decides, 0 for Tarvo
    // and 1 for Quilmen, unless both places use Tarvo. Position 2 offers only the parete series
    // and position 3 only the soffitto one, whatever choice is stored: the fourth row stores 1 and
    // still opens on Tarvo.
    const Caso casi[] = {
        {1, "Tarvo", "Quilmen", 0, true, true, true},   {1, "Tarvo", "Quilmen", 1, false, true, true},
        {1, "Tarvo", "Tarvo", 1, true, true, false},    {2, "Tarvo", "Quilmen", 1, true, true, false},
        {3, "Tarvo", "Quilmen", 0, false, false, true},
    };
    ScriptedUiScope ui;
    for (const Caso& c : casi) {
        QuickSelectionFixture f;
        f.db->exec("UPDATE DatiGenerali SET SceltaSelezione = ?", {c.scelta});
        // A result left by an earlier calculation is put in before the window opens, so that the
        // single row found below shows the list was loaded and not recalculated or emptied.
        f.db->exec("INSERT INTO RisultatiSelezioneRapida (Serie, Modello) VALUES ('Tarvo', 'vecchio')");
        mSelezioneRapida w;
        prepara(w, f, c.posizione, c.parete, c.soffitto);
        runModal(w, [&] {
            EXPECT_EQ(w.optTarvo->isChecked(), c.tarvo) << c.posizione << c.soffitto << c.scelta;
            EXPECT_EQ(w.optQuilmen->isChecked(), !c.tarvo);
            EXPECT_EQ(w.optTarvo->isEnabled(), c.tarvoAbilitato);
            EXPECT_EQ(w.optQuilmen->isEnabled(), c.quilmenAbilitato);
            // The coil row input and its label belong to Tarvo alone, so they follow the selected
            // series.
            EXPECT_EQ(w.cmbRanghi->isVisible(), c.tarvo);
            EXPECT_EQ(w.Label5->isVisible(), c.tarvo);
            // The preset does not empty the results of the last calculation.
            EXPECT_EQ(w.SSDBGrid2->righe(), 1);
            // The bar is driven by index: 0 closes, 1 calculates, 2 makes the report. The report
            // is available at once because a stored result is listed.
            EXPECT_TRUE(w.tlbOpzioni->BottoneAbilitato(2));
            // A listed row is not yet a chosen one; -1 stands until a row is clicked.
            EXPECT_EQ(w.IDRigaScelta(), -1);
            w.tlbOpzioni_BtnClick(0);
        });
        EXPECT_FALSE(w.isVisible());
    }
    EXPECT_TRUE(ui->boxes().empty());
}

TEST(QuickSelection, CalculatesTheListAndAChangeOfSeriesEmptiesIt) {
    ScriptedUiScope ui;
    QuickSelectionFixture f;
    mSelezioneRapida w;
    prepara(w, f, 1, "Tarvo", "Quilmen");
    runModal(w, [&] {
        EXPECT_EQ(w.windowTitle(), "Selezione rapida modelli");
        EXPECT_EQ(w.SSDBGrid2->titoliVisibili(),
                  QStringList({"Serie", "Grandezza", "Poli", "Resa [W]", "T Aria [C]", "Livello sonoro:"}));
        EXPECT_EQ(w.cmbPolMotore->titoliVisibili(), QStringList({"Poli", "Descrizione"}));
        EXPECT_EQ(w.cmbPolMotore->currentText(), "6");
        EXPECT_EQ(w.cmbTempAriaIngresso->currentText(), "20");
        EXPECT_EQ(w.cmbRanghi->currentText(), "2");
        // Without stored results there is nothing to report, so button 2 starts disabled.
        EXPECT_FALSE(w.tlbOpzioni->BottoneAbilitato(2));

        // The decimal comma must be understood: the calculation below works with 15.5, and that is
        // the number stored on closing.
        w.cmbTempAriaIngresso->setEditText("15,5");
        w.tlbOpzioni_BtnClick(1);
        EXPECT_EQ(w.SSDBGrid2->righe(), 2);
        EXPECT_EQ(w.SSDBGrid2->valore(1, "Modello").toString(), "T-35/2");
        // Fu = (80 - 5 - 15.5) / 65, R = 9153.8 W, 15.5 + R / 700 = 28.58
        EXPECT_DOUBLE_EQ(w.SSDBGrid2->valore(1, "TAria").toDouble(), 28.6);
        EXPECT_TRUE(w.tlbOpzioni->BottoneAbilitato(2));
        // The signal is emitted directly in place of a mouse click on the second row, which spares
        // the test any cell coordinates.
        emit w.SSDBGrid2->rigaCliccata(1);
        EXPECT_GT(w.IDRigaScelta(), 0);

        // click() acts as the user does. The change of series must clear four things together: the
        // stored results, the grid, the report button and the chosen row.
        w.optQuilmen->click();
        EXPECT_EQ(f.risultati(), 0);
        EXPECT_EQ(w.SSDBGrid2->righe(), 0);
        EXPECT_FALSE(w.tlbOpzioni->BottoneAbilitato(2));
        EXPECT_EQ(w.IDRigaScelta(), -1);
        EXPECT_FALSE(w.cmbRanghi->isVisible());

        // The new series is calculated without the coil row input, which is hidden now, and lists
        // its own single model.
        w.tlbOpzioni_BtnClick(1);
        EXPECT_EQ(w.SSDBGrid2->righe(), 1);
        EXPECT_EQ(w.SSDBGrid2->valore(0, "Serie").toString(), "Quilmen");
        w.tlbOpzioni_BtnClick(0);
    });
    // The inputs are read from the job after the window has closed, since closing is what stores
    // them. Choice 1 is Quilmen, the same coding the opening test reads back.
    EXPECT_DOUBLE_EQ(f.db->scalar("SELECT TemperaturaAria FROM DatiGenerali").toDouble(), 15.5);
    EXPECT_EQ(f.db->scalar("SELECT SceltaSelezione FROM DatiGenerali").toInt(), 1);
    EXPECT_TRUE(ui->boxes().empty());
}

TEST(QuickSelection, ACloseWithAnInputMissingIsRefusedWithItsMessage) {
    ScriptedUiScope ui;
    QuickSelectionFixture f;
    mSelezioneRapida w;
    prepara(w, f, 1, "Tarvo", "Quilmen");
    runModal(w, [&] {
        w.cmbPolMotore->setEditText("");
        // The answer has to be queued before the call that raises the message box, because the box
        // is answered from the script while close() is still running.
        ui->answer(MsgBox::Ok);
        w.close();
        EXPECT_TRUE(w.isVisible());
        // The count is asserted first, since the lines below index the first box.
        ASSERT_EQ(ui->boxes().size(), 1u);
        EXPECT_EQ(ui->boxes()[0].text, Testo(101));
        EXPECT_EQ(ui->boxes()[0].title, Testo(67));
        EXPECT_EQ(ui->boxes()[0].icon, MsgBox::Exclamation);

        // A calculation with an input missing stores and lists nothing.
        w.cmbPolMotore->setTesto("8");
        // Text that is not a number counts as a missing input. The calculation reports it with a
        // message of its own, Testo(775), where the refused close gave Testo(101).
        w.cmbTempAriaIngresso->setEditText("venti");
        ui->answer(MsgBox::Ok);
        w.tlbOpzioni_BtnClick(1);
        EXPECT_EQ(ui->boxes().back().text, Testo(775));
        EXPECT_EQ(f.risultati(), 0);

        // With both inputs valid the close goes through; the two values stored are the corrected
        // ones, 8 and 10.
        w.cmbTempAriaIngresso->setEditText("10");
        w.tlbOpzioni_BtnClick(0);
    });
    EXPECT_FALSE(w.isVisible());
    EXPECT_DOUBLE_EQ(f.db->scalar("SELECT PolaritaMotore FROM DatiGenerali").toDouble(), 8);
    EXPECT_DOUBLE_EQ(f.db->scalar("SELECT TemperaturaAria FROM DatiGenerali").toDouble(), 10);
}

TEST(QuickSelection, SteamFixesTheFirstSeriesToOneCoilRow) {
    ScriptedUiScope ui;
    QuickSelectionFixture f;
    // The fluid is switched to steam in the job before the window reads it. Position 2 then opens
    // on Tarvo, the series that has the coil row input.
    f.db->exec("UPDATE DatiGenerali SET Fluido = 1, TSaturazione = 110.8, TemperaturaAria = 15");
    mSelezioneRapida w;
    prepara(w, f, 2, "Tarvo", "Quilmen");
    runModal(w, [&] {
        EXPECT_TRUE(w.cmbRanghi->isVisible());
        // The input stays in view but locked at 1, although the fixture's job otherwise opens on 2
        // rows.
        EXPECT_FALSE(w.cmbRanghi->isEnabled());
        EXPECT_EQ(w.cmbRanghi->currentText(), "1");
        w.tlbOpzioni_BtnClick(1);
        ASSERT_EQ(w.SSDBGrid2->righe(), 1);
        EXPECT_EQ(w.SSDBGrid2->valore(0, "Modello").toString(), "T-35/1");
        EXPECT_DOUBLE_EQ(w.SSDBGrid2->valore(0, "ResaVentilaro").toDouble(), 9800); // 7000 x 1.4, Fu = 1
        w.tlbOpzioni_BtnClick(0);
    });
    // The forced value is stored like a typed one, so the job holds 1 coil row after closing.
    EXPECT_EQ(f.db->scalar("SELECT Ranghi FROM DatiGenerali").toInt(), 1);
}

// Whatever the user changes after a calculation (typed or picked in the visible combos), the list of
// the old inputs goes and Stampa waits for the next Calcola, so no report prints results under inputs
// they were not computed for.
TEST(QuickSelection, ChangingAnInputAfterACalculationEmptiesTheListAndDisablesStampa) {
    ScriptedUiScope ui;
    QuickSelectionFixture f;
    mSelezioneRapida w;
    prepara(w, f, 2, "Tarvo", "Quilmen");
    // Fills the list again before each change, so that an empty list afterwards can only come from
    // that change.
    const auto calcola = [&] {
        w.tlbOpzioni_BtnClick(1);
        ASSERT_GT(w.SSDBGrid2->righe(), 0);
        ASSERT_TRUE(w.tlbOpzioni->BottoneAbilitato(2));
    };
    // The grid, the stored rows, the report button and the chosen row are checked together, since
    // leaving one behind would let old results outlive their inputs.
    const auto svuotata = [&] {
        EXPECT_EQ(w.SSDBGrid2->righe(), 0);
        EXPECT_EQ(f.risultati(), 0);
        EXPECT_FALSE(w.tlbOpzioni->BottoneAbilitato(2));
        EXPECT_EQ(w.IDRigaScelta(), -1);
    };
    runModal(w, [&] {
        // Loading the stored inputs is no change: the stored list stays until the user touches one.
        calcola();
        w.cmbTempAriaIngresso->setFocus();
        // Ctrl+A selects the loaded text so that the typed digits replace it; without it 18 would
        // be added to what is already there.
        QTest::keyClick(w.cmbTempAriaIngresso, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w.cmbTempAriaIngresso, "18");
        svuotata();
        EXPECT_EQ(w.cmbTempAriaIngresso->currentText(), "18");

        calcola();
        // A row is chosen first, so that the return of IDRigaScelta to -1 has something to undo.
        emit w.SSDBGrid2->rigaCliccata(0);
        w.cmbRanghi->setFocus();
        QTest::keyClick(w.cmbRanghi, Qt::Key_Up); // 2 coil rows to 1
        EXPECT_EQ(w.cmbRanghi->currentText(), "1");
        svuotata();

        calcola();
        w.cmbPolMotore->setFocus();
        QTest::keyClick(w.cmbPolMotore, Qt::Key_Down); // 6 poles to 8
        svuotata();
        // The pole count goes back to 6 and the window closes without a new calculation: an empty
        // list does not prevent closing.
        QTest::keyClick(w.cmbPolMotore, Qt::Key_Up);
        w.tlbOpzioni_BtnClick(0);
    });
    // Emptying the list is silent; no message interrupts the typing.
    EXPECT_TRUE(ui->boxes().empty());
    EXPECT_DOUBLE_EQ(f.db->scalar("SELECT TemperaturaAria FROM DatiGenerali").toDouble(), 18);
}

// Air as warm as the medium: the one message of the rating engine, and no model is listed (none would
// give any heat).
TEST(QuickSelection, AirNoColderThanTheMediumGivesItsMessageAndListsNothing) {
    // Water at 80 with a drop of 10 has a mean of 80 - 10 / 2 = 75, so air at 75 gives Fu = (75 -
    // 75) / 65 = 0, the exact limit. 90 lies beyond it, and for steam 111 lies just above the
    // saturation temperature of 110.8.
    const struct {
        int fluido;
        const char* aria;
    } casi[] = {{0, "75"}, {0, "90"}, {1, "111"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.aria);
        ScriptedUiScope ui;
        QuickSelectionFixture f;
        f.db->exec("UPDATE DatiGenerali SET Fluido = ?, TSaturazione = 110.8", {c.fluido}); // water: 80/10
        mSelezioneRapida w;
        prepara(w, f, 2, "Tarvo", "Quilmen");
        runModal(w, [&] {
            // A first calculation with the stored temperature fills the list, so the empty one at
            // the end is a result and not the starting state.
            w.tlbOpzioni_BtnClick(1);
            ASSERT_GT(w.SSDBGrid2->righe(), 0);
            QTest::keyClick(w.cmbTempAriaIngresso, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(w.cmbTempAriaIngresso, c.aria);
            ui->answer(MsgBox::Ok);
            w.tlbOpzioni_BtnClick(1);
            // Exactly one box is expected for the whole calculation, not one for each model that
            // gives no heat.
            ASSERT_EQ(ui->boxes().size(), 1u);
            EXPECT_EQ(ui->boxes()[0].text, Testo(854));
            EXPECT_EQ(ui->boxes()[0].icon, MsgBox::Exclamation);
            EXPECT_EQ(w.SSDBGrid2->righe(), 0);
            EXPECT_EQ(f.risultati(), 0);
            EXPECT_FALSE(w.tlbOpzioni->BottoneAbilitato(2));
            w.tlbOpzioni_BtnClick(0);
        });
    }
}
