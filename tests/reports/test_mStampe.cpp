// The print dialog, driven through the handlers a user's clicks reach.
#include "core/modLingua.h"
#include "reports/ui/mStampe.h"
#include "shell/kit/sdBar.h"
#include "support/ModalDriver.h"
#include "support/PlainReportHost.h"
#include "support/ScriptedUserInterface.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

using modLingua::Testo;

namespace {

// Carries what outlives the dialog: the options are taken after it has closed, as a caller would
// take them, not while the actions run.
struct Esito {
    int risultato;
    PlanPrintOptions opzioni;
};

// Shows the dialog for a host with background option `sfondo`, runs `azioni` while it is open and gives
// what the caller reads afterwards.
Esito mostra(PlainReportHost& host, const std::function<void(mStampe&)>& azioni) {
    mStampe dialogo;
    dialogo.SetProgetto(&host);
    // The actions run while the dialog is open, and each set ends by closing it, with close() or a
    // toolbar button. The options are read from the same object afterwards, so they show what
    // closing leaves behind.
    const int risultato = runModal(dialogo, [&] { azioni(dialogo); });
    return {risultato, dialogo.opzioniDisegno()};
}

} // namespace

TEST(mStampe, OpensWithItsInitialChoicesAndTexts) {
    PlainReportHost host;
    mostra(host, [](mStampe& d) {
        EXPECT_EQ(d.windowTitle(), Testo(362));
        EXPECT_TRUE(d.optTutto->isChecked());
        EXPECT_TRUE(d.optAdattato->isChecked());
        EXPECT_TRUE(d.optColori->isChecked());
        EXPECT_FALSE(d.txtScala->isEnabled());
        // isVisible() is true only when every ancestor is shown too, so visibility is checked
        // inside the actions, while the dialog is open.
        EXPECT_FALSE(d.frmSconto->isVisible());
        for (QCheckBox* c : d.optStampe) {
            EXPECT_FALSE(c->isChecked());
        }
        EXPECT_EQ(d.optStampe[2]->text(), Testo(366));
        EXPECT_TRUE(d.optStampe[0]->isEnabled());
        EXPECT_TRUE(d.optStampe[2]->isEnabled());
        EXPECT_EQ(d.TxtScontoA->text(), "0");
        EXPECT_TRUE(d.tlbOpzioni->BottoneAbilitato(0));
        EXPECT_TRUE(d.tlbOpzioni->BottoneAbilitato(1));
        EXPECT_TRUE(d.tlbOpzioni->BottoneAbilitato(2));
        d.close();
    });
}

TEST(mStampe, WhatTheCallerReadsAfterEachWayOfClosing) {
    struct Caso {
        const char* nome;
        std::function<void(mStampe&)> azioni;
        bool stampaDisegno;
        bool adattato;
        bool tutto;
        std::int16_t penna;
        double scala;
        int primaRiga;
    };
    const Caso casi[] = {
        // The close box after choosing options prints nothing.
        {"close box",
         [](mStampe& d) {
             // Both choices survive the close: the caller reads StampaTutto as false and TipoPenna
             // as 1. Only StampaDisegno, still false, says that nothing is to be printed.
             d.optPorzione->click();
             d.optPennaNera->click();
             d.close();
         },
         false, true, false, 1, 0, 0},
        // Exit puts the zone grid back on its first row.
        {"button 0", [](mStampe& d) { d.tlbOpzioni_BtnClick(0); }, false, true, true, 3, 0, 1},
        // Print with "Adattato": the scale still holds the typed number.
        {"button 2 fitted",
         [](mStampe& d) {
             // The scale field is disabled while the fitted choice is on, but setText also writes
             // to a disabled QLineEdit, so 200 still reaches Scala.
             d.txtScala->setText("200");
             d.tlbOpzioni_BtnClick(2);
         },
         true, true, true, 3, 200, 0},
        {"button 2 at scale",
         [](mStampe& d) {
             d.optScala->click();
             EXPECT_TRUE(d.txtScala->isEnabled());
             d.txtScala->setText("100");
             d.optPennaBianca->click();
             d.tlbOpzioni_BtnClick(2);
         },
         true, false, true, 2, 100, 0},
    };
    for (const Caso& c : casi) {
        // A fresh host for each case, because button 0 changes primaRigaZone and the next case
        // would otherwise start from that value.
        PlainReportHost host;
        const Esito e = mostra(host, c.azioni);
        EXPECT_EQ(e.opzioni.StampaDisegno, c.stampaDisegno) << c.nome;
        EXPECT_EQ(e.opzioni.StampaAdattato, c.adattato) << c.nome;
        EXPECT_EQ(e.opzioni.StampaTutto, c.tutto) << c.nome;
        EXPECT_EQ(e.opzioni.TipoPenna, c.penna) << c.nome;
        EXPECT_EQ(e.opzioni.Scala, c.scala) << c.nome;
        EXPECT_EQ(host.primaRigaZone, c.primaRiga) << c.nome;
    }
}

TEST(mStampe, TheScaleIsTheTypedNumberOrZero) {
    // Comma and point both count as the decimal separator. Empty text, letters and a negative
    // number all give 0 instead of an error. 75.5 has an exact binary form, so comparing doubles
    // for equality holds.
    const std::pair<const char*, double> casi[] = {
        {"", 0}, {"x", 0}, {"-50", 0}, {"75,5", 75.5}, {"75.5", 75.5}};
    for (const auto& [testo, scala] : casi) {
        PlainReportHost host;
        // A structured binding cannot be captured by reference in C++17, so testo is copied into
        // the lambda by its own initialiser.
        const Esito e = mostra(host, [&, testo = testo](mStampe& d) {
            d.optScala->click();
            d.txtScala->setText(QString::fromUtf8(testo));
            d.tlbOpzioni_BtnClick(2);
        });
        // A scale of 0 does not hold back the print: button 2 sets StampaDisegno even for the
        // texts that give no number.
        EXPECT_TRUE(e.opzioni.StampaDisegno) << testo;
        EXPECT_EQ(e.opzioni.Scala, scala) << testo;
    }
}

TEST(mStampe, TheBackgroundBoxFollowsTheJobsBackground) {
    for (const std::int16_t sfondo : {1, 2, 3}) {
        // Background 1 hides the box and leaves it unticked; 2 and 3 show it already ticked.
        const bool con = sfondo != 1;
        PlainReportHost host;
        host.opzioneSfondo = sfondo;
        Esito e = mostra(host, [&](mStampe& d) {
            EXPECT_EQ(d.chkStampaSfondo->isVisible(), con) << sfondo;
            EXPECT_EQ(d.chkStampaSfondo->isChecked(), con) << sfondo;
            EXPECT_EQ(d.StampaSfondo(), con) << sfondo;
            d.close();
        });
        EXPECT_EQ(e.opzioni.StampaSfondo, con);
        // Unticked by the user, it is not printed.
        if (con) {
            // The second showing uses a new dialog on the same host, so the box opens ticked again
            // and one click unticks it.
            e = mostra(host, [](mStampe& d) {
                d.chkStampaSfondo->click();
                d.tlbOpzioni_BtnClick(2);
            });
            EXPECT_FALSE(e.opzioni.StampaSfondo) << sfondo;
        }
    }
}

TEST(mStampe, TheDiscountShowsWhileTheBillIsTickedAndKeepsItsValues) {
    PlainReportHost host;
    mostra(host, [](mStampe& d) {
        d.optStampe[1]->setChecked(true);
        // setChecked emits toggled but not clicked, so the handler is called by hand, after the
        // new state is set because the frame follows that state.
        d.optStampe_Click(1);
        EXPECT_TRUE(d.frmSconto->isVisible());
        d.TxtScontoB->setText("12,5");
        d.optStampe[1]->setChecked(false);
        d.optStampe_Click(1);
        EXPECT_FALSE(d.frmSconto->isVisible());
        // The other boxes change nothing else.
        d.optStampe[2]->click();
        EXPECT_FALSE(d.frmSconto->isVisible());
        d.optStampe[1]->setChecked(true);
        d.optStampe_Click(1);
        // Hiding the frame must not clear its fields: the 12,5 typed before the bill was unticked
        // is still there when it returns.
        EXPECT_EQ(d.TxtScontoB->text(), "12,5");
        d.close();
    });
}

TEST(mStampe, EveryShowingStartsAfresh) {
    PlainReportHost host;
    // One dialog object is shown twice here, unlike in mostra, which builds a new one each time
    // and could not reveal leftover state.
    mStampe dialogo;
    dialogo.SetProgetto(&host);
    runModal(dialogo, [&] {
        dialogo.optPorzione->click();
        dialogo.optPennaNera->click();
        dialogo.optScala->click();
        dialogo.tlbOpzioni_BtnClick(2);
    });
    EXPECT_TRUE(dialogo.StampaDisegno());
    // SetProgetto is not called again, so the reset has to come from the showing itself. Until
    // then the flag set by button 2 stays readable, as the check above needs.
    runModal(dialogo, [&] {
        EXPECT_FALSE(dialogo.StampaDisegno());
        EXPECT_TRUE(dialogo.StampaTutto());
        EXPECT_TRUE(dialogo.StampaAdattato());
        EXPECT_EQ(dialogo.TipoPenna(), 3);
        EXPECT_TRUE(dialogo.optTutto->isChecked());
        dialogo.close();
    });
}

TEST(mStampe, ARefusedDiscountIsNamedAndTakesTheFocusBeforeAnyFileIsAsked) {
    PlainReportHost host;
    // Each row spoils a different box, by index into caselle: empty text in A, letters in B, 101
    // in C. The focus check therefore tells which box was refused.
    struct Caso {
        const char* testo;
        int casella;
    } casi[] = {{"", 0}, {"abc", 1}, {"101", 2}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo);
        ScriptedUiScope ui;
        ui->answer(MsgBox::Ok);
        mostra(host, [&](mStampe& d) {
            EXPECT_TRUE(d.optStampe[1]->isEnabled());
            // click() emits clicked as a user's click does, so the frame appears without calling
            // the handler.
            d.optStampe[1]->click();
            EXPECT_TRUE(d.frmSconto->isVisible());
            QLineEdit* caselle[] = {d.TxtScontoA, d.TxtScontoB, d.TxtScontoC};
            caselle[c.casella]->setText(QString::fromLatin1(c.testo));
            d.tlbOpzioni_BtnClick(1);
            ASSERT_EQ(ui->boxes().size(), 1u);
            // Only the part of the text before its first space is compared, so the check does not
            // depend on the rest of the message.
            EXPECT_TRUE(ui->boxes()[0].text.startsWith(Testo(960).section(QLatin1Char(' '), 0, 0)));
            EXPECT_TRUE(ui->fileDialogs().empty());
            // focusWidget() gives the child that last asked for the focus, even when the test
            // window is not the active one.
            EXPECT_EQ(d.focusWidget(), caselle[c.casella]);
            d.close();
        });
    }
}
