// The grid and snap dialog with a window double that records its calls.
#include "DialogDriver.h"
#include "Lingua.h"
#include "core/modLingua.h"
#include "drawing/ui/mPassiGrigliaESnap.h"
#include "support/ScriptedUserInterface.h"

#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using modLingua::Testo;

namespace {

// Records what the window saw of the dialog when it was called back.
struct ProgettoProva : ProgettoGriglia {
    explicit ProgettoProva(mPassiGrigliaESnap& d) : dialogo(d) {}
    // Runs when the pick button is clicked. It unloads the dialog from inside that click, so the
    // dialog must cope with losing its window before this call returns.
    bool AskGrigliaPoints() override {
        ++richieste;
        dialogo.Unload();
        return false;
    }
    // Reads the dialog during the callback, not after it. The values and the OK flag must
    // therefore be stored before the dialog calls this, and the window must still exist at that
    // moment.
    void SettaggioGrigliaChiuso() override {
        ++chiusure;
        apertoAllaChiusura = dialogo.finestra() != nullptr;
        okAllaChiusura = dialogo.ChiusoConOK();
        // Same order as the text boxes in caselle: grid steps at 0 and 1, node position at 2 and
        // 3, snap steps at 4 and 5. The expected arrays in the tests rely on it.
        valori = {dialogo.PassoHGrid(), dialogo.PassoVGrid(), dialogo.PosXGrid(),
                  dialogo.PosYGrid(),   dialogo.PassoHSnap(), dialogo.PassoVSnap()};
    }
    // The tests create the dialog before this object, so the reference stays valid for as long as
    // the object lives.
    mPassiGrigliaESnap& dialogo;
    int richieste = 0, chiusure = 0;
    bool apertoAllaChiusura = false, okAllaChiusura = false;
    std::array<double, 6> valori{};
};

// Gives the dialog its starting values and the window it reports to. Only the address of progetto
// is passed, so the caller must keep it alive while the dialog is showing.
void riempi(mPassiGrigliaESnap& d, ProgettoGriglia& progetto) {
    d.SetProgetto(&progetto);
    d.setUnita(QStringLiteral("m"));
    d.setValoreUnita(100);
    d.setPassoHGrid(2);
    d.setPassoVGrid(2.5);
    // Five decimals on purpose: the four-decimal format shows 1.2346, which makes the rounding
    // visible both on opening and on OK.
    d.setPosXGrid(1.23456);
    d.setPosYGrid(-3);
    d.setPassoHSnap(0.5);
    d.setPassoVSnap(1);
}

} // namespace

TEST(PassiGrigliaESnap, ValuesShownWithTheirFormatsAndRoundedByThemOnOK) {
    LinguaScope lingua;
    mPassiGrigliaESnap dialogo;
    ProgettoProva progetto(dialogo);
    riempi(dialogo, progetto);
    mostra(dialogo, [&] {
        EXPECT_EQ(dialogo.finestra()->windowTitle(), Testo(208));
        QStringList mostrati;
        for (int i = 0; i < 6; ++i) {
            mostrati << dialogo.caselle[i]->text();
            EXPECT_EQ(dialogo.etichetteUnita[i]->text(), QStringLiteral("m"));
        }
        EXPECT_EQ(mostrati.join(' '), QStringLiteral("2.00 2.50 1.2346 -3.0000 0.50 1.00"));
        // Typed -> stored: steps to two decimals, the node to four, a comma read as a point.
        const char* digitati[] = {"1.234", "0,5", "2.34567", "-0,00004", "0.125", "3"};
        for (int i = 0; i < 6; ++i) {
            dialogo.caselle[i]->setText(QString::fromUtf8(digitati[i]));
        }
        dialogo.cmdOK->click();
    });
    EXPECT_EQ(progetto.chiusure, 1);
    EXPECT_TRUE(progetto.apertoAllaChiusura) << "the window reads the dialog while it exists";
    EXPECT_TRUE(progetto.okAllaChiusura);
    // Worked from the typed texts: 1.234 gives 1.23, 2.34567 gives 2.3457, and 0.125 goes up to
    // 0.13. The tiny negative -0,00004 vanishes at four decimals. The comparison is exact, but a
    // negative zero would also equal 0.
    const std::array<double, 6> attesi{1.23, 0.5, 2.3457, 0, 0.13, 3};
    EXPECT_EQ(progetto.valori, attesi);
    EXPECT_TRUE(dialogo.ChiusoConOK());
    EXPECT_EQ(dialogo.ValoreUnita(), 100) << "kept, unused";
}

TEST(PassiGrigliaESnap, OKWithoutChangesGivesTheValuesRoundedToTheirFormats) {
    LinguaScope lingua;
    mPassiGrigliaESnap dialogo;
    ProgettoProva progetto(dialogo);
    riempi(dialogo, progetto);
    mostra(dialogo, [&] { dialogo.cmdOK->click(); });
    // Only the X position changes, from 1.23456 to 1.2346. Opening the dialog and pressing OK is
    // therefore enough to alter a stored value that has more decimals than its format.
    const std::array<double, 6> attesi{2, 2.5, 1.2346, -3, 0.5, 1};
    EXPECT_EQ(progetto.valori, attesi);
}

TEST(PassiGrigliaESnap, StepsNotAbove0AfterRoundingAreRefusedNamingTheFieldAndTheDialogStaysOpen) {
    ScriptedUiScope ui;
    LinguaScope lingua;
    // Box, typed text, the field the message names: each is refused. The node may be anything.
    const struct {
        // Boxes 2 and 3 do not appear because the node position has no lower limit. The step 0.004
        // is positive as typed but becomes 0.00 at two decimals, so the check must come after
        // rounding. Text that is no number, or no text, gets the same message as a zero.
        int casella;
        const char* testo;
        const char* campo;
    } casi[] = {{0, "0", "Passo orizzontale (Passo griglia)"},
                {1, "-1", "Passo verticale (Passo griglia)"},
                {4, "0.004", "Passo orizzontale (Passo snap)"},
                {5, "abc", "Passo verticale (Passo snap)"},
                {0, "", "Passo orizzontale (Passo griglia)"}};
    for (const auto& caso : casi) {
        mPassiGrigliaESnap dialogo;
        ProgettoProva progetto(dialogo);
        riempi(dialogo, progetto);
        // The reply is queued before the dialog is shown, because the message box appears during
        // the click on OK.
        ui->answer(MsgBox::Ok);
        mostra(dialogo, [&] {
            dialogo.caselle[caso.casella]->setText(QString::fromUtf8(caso.testo));
            dialogo.cmdOK->click();
            EXPECT_TRUE(dialogo.finestra()->isVisible()) << caso.testo;
            dialogo.cmdAnnulla->click();
        });
        EXPECT_EQ(progetto.chiusure, 0) << caso.testo;
        EXPECT_FALSE(dialogo.ChiusoConOK());
        EXPECT_EQ(dialogo.PassoHGrid(), 2) << "a refused OK changes no value";
        ASSERT_FALSE(ui->boxes().empty());
        EXPECT_EQ(ui->boxes().back().text, Testo(942).arg(QString::fromUtf8(caso.campo)));
        EXPECT_EQ(ui->boxes().back().title, Testo(67));
        EXPECT_EQ(ui->boxes().back().icon, MsgBox::Exclamation);
    }
    // The box list is shared by the whole loop, so this total means one message for each refused
    // OK and none from Annulla.
    EXPECT_EQ(ui->boxes().size(), std::size(casi));
}

// A 0.01 m grid on a 100 m plan would give a hundred million nodes: the dialog refuses it and names the
// smallest step the area allows; a step at that limit is taken.
TEST(PassiGrigliaESnap, GridStepsGivingMoreThanAMillionNodesOnTheAreaAreRefused) {
    ScriptedUiScope ui;
    LinguaScope lingua;
    // Area in metres, the two grid steps typed -> taken.
    const struct {
        double larghezza, altezza;
        const char *passoH, *passoV;
        bool preso;
    } casi[] = {{100, 100, "0.01", "0.01", false},
                {100, 100, "0.11", "0.11", true},
                {100, 100, "0.10", "0.20", true},
                {100, 100, "0.10", "0.10", false},
                {0, 0, "0.01", "0.01", true}};
    // On 100 m x 100 m, steps of 0.10 and 0.10 give 1001 x 1001 = 1,002,001 nodes with both edges
    // counted, just over a million. Widening one step to 0.20 gives 1001 x 501 = 501,501, which is
    // accepted. With 0.11 on both sides there are about 910 x 910 = 828,100.
    for (const auto& caso : casi) {
        mPassiGrigliaESnap dialogo;
        ProgettoProva progetto(dialogo);
        riempi(dialogo, progetto);
        // With an area of 0 x 0 the node limit does not apply, and even a step of 0.01 is taken.
        dialogo.setAreaMetri(caso.larghezza, caso.altezza);
        if (!caso.preso) {
            ui->answer(MsgBox::Ok);
        }
        mostra(dialogo, [&] {
            dialogo.caselle[0]->setText(QString::fromUtf8(caso.passoH));
            dialogo.caselle[1]->setText(QString::fromUtf8(caso.passoV));
            dialogo.cmdOK->click();
            // After an accepted OK the window may already be gone, so the null test comes first.
            // After a refusal the dialog is still open and has to be cancelled here.
            if (dialogo.finestra() != nullptr && dialogo.finestra()->isVisible()) {
                dialogo.cmdAnnulla->click();
            }
        });
        EXPECT_EQ(progetto.chiusure, caso.preso ? 1 : 0) << caso.passoH << " " << caso.passoV;
        if (!caso.preso) {
            // Both refused cases suggest the same 0.11: the advice depends on the area, not on the
            // step that was typed.
            EXPECT_EQ(ui->boxes().back().text, Testo(941).arg(QStringLiteral("0.11")));
        }
    }
}

TEST(PassiGrigliaESnap, CancelCallsNothingAndPickHandsOverToTheWindow) {
    LinguaScope lingua;
    mPassiGrigliaESnap dialogo;
    ProgettoProva progetto(dialogo);
    riempi(dialogo, progetto);
    mostra(dialogo, [&] {
        // A fixed modal dialog, as every drawing dialog: no resizing, no maximise or minimise button.
        QDialog* finestra = dialogo.finestra();
        EXPECT_TRUE(finestra->isModal());
        EXPECT_EQ(finestra->layout()->sizeConstraint(), QLayout::SetFixedSize);
        EXPECT_FALSE(finestra->windowFlags() & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint));
        EXPECT_TRUE(finestra->windowFlags() & Qt::WindowCloseButtonHint);
        dialogo.cmdAnnulla->click();
    });
    EXPECT_EQ(progetto.chiusure, 0);
    EXPECT_FALSE(dialogo.ChiusoConOK());

    // Shows the same dialog object a second time, so this also checks that a cancelled showing
    // leaves it usable.
    mostra(dialogo, [&] {
        dialogo.caselle[0]->setText(QStringLiteral("7"));
        dialogo.bntPick->click();
    });
    // A pick asks the window for points once and does not count as closing the settings. The typed
    // 7 never reaches PassoHGrid, which keeps its 2.
    EXPECT_EQ(progetto.richieste, 1);
    EXPECT_EQ(progetto.chiusure, 0);
    EXPECT_FALSE(dialogo.ChiusoConOK());
    EXPECT_EQ(dialogo.PassoHGrid(), 2) << "what was typed before the pick is lost";
    EXPECT_EQ(dialogo.finestra(), nullptr);
}
