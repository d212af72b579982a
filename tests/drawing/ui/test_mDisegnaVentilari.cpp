// The row dialogs of the unit heaters driven through their buttons, as a user would.
#include "DialogDriver.h"
#include "core/modLingua.h"
#include "drawing/ui/mDisegnaVentilari.h"
#include "support/ScriptedUserInterface.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>

using modLingua::Testo;

namespace {

enum { Destra = 0, Sinistra = 1, Basso = 2, Alto = 3 };

// Which of the side options are shown, in the order right, left, bottom, top ("1100": right, left).
std::string latiVisibili(DisegnaVentilari& f) {
    std::string s;
    for (const auto& o : f.optPos) {
        s += o->isVisible() ? '1' : '0';
    }
    return s;
}

// Enter pressed in the count, as the keyboard sends it.
void premiInvio(DisegnaVentilari& f) {
    QKeyEvent invio(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(f.txtNFile, &invio);
}

// Types the count and presses OK, expecting the refusal with that text.
void rifiuta(ScriptedUiScope& ui, DisegnaVentilari& f, const QString& conto, int testo) {
    const std::size_t prima = ui->boxes().size();
    (*ui).answer(MsgBox::Ok);
    f.txtNFile->setText(conto);
    f.cmdOk->click();
    ASSERT_EQ(ui->boxes().size(), prima + 1) << conto.toStdString();
    const MessageBoxRequest& box = ui->boxes().back();
    EXPECT_EQ(box.text, Testo(testo)) << conto.toStdString();
    EXPECT_EQ(box.title, Testo(67));
    EXPECT_EQ(box.icon, MsgBox::Exclamation);
    EXPECT_EQ(box.buttons, MsgBox::OkOnly);
    EXPECT_TRUE(f.finestra()->isVisible()) << "the dialog stays open";
    EXPECT_EQ(f.txtNFile->text(), conto) << "with its input unchanged";
}

// Asks the dialog as the unit-heater form does and runs `whileOpen` once its window is up.
std::optional<DisegnaVentilari::Risposta> chiedi(DisegnaVentilari& dialogo, std::int16_t proposte,
                                                 std::int16_t unita, std::int16_t allineamento,
                                                 std::function<void()> whileOpen) {
    DialogDriver driver(dialogo, {std::move(whileOpen)});
    return dialogo.Chiedi(proposte, unita, allineamento);
}

} // namespace

TEST(mDisegnaVentilari_P, OneRowAsksForTheSideAndPassesItsCode) {
    ScriptedUiScope ui;
    struct Caso {
        std::int16_t allineamento;
        int opzione;
        std::int16_t codice;
        const char* visibili;
    };
    for (const Caso& c : {Caso{1, Destra, 1, "1100"}, Caso{1, Sinistra, 2, "1100"}, Caso{0, Basso, 4, "0011"},
                          Caso{0, Alto, 3, "0011"}}) {
        mDisegnaVentilari_P dialogo;
        const auto risposta = chiedi(dialogo, 1, 4, c.allineamento, [&] {
            DisegnaVentilari& f = dialogo;
            EXPECT_EQ(f.finestra()->windowTitle(), Testo(148));
            EXPECT_EQ(f.lblAllineamento->text(), Testo(c.allineamento == 1 ? 59 : 60));
            EXPECT_EQ(f.lblNFile->text(), "1");
            EXPECT_EQ(f.txtNFile->text(), "1");
            EXPECT_TRUE(f.frmVerticale->isVisible());
            EXPECT_EQ(latiVisibili(f), c.visibili);
            rifiuta(ui, f, "1", 158);
            f.optPos[c.opzione]->click();
            f.cmdOk->click();
        });
        ASSERT_TRUE(risposta.has_value());
        EXPECT_EQ(risposta->nFile, 1);
        EXPECT_EQ(risposta->latoFilaUnica, c.codice);
    }
}

TEST(mDisegnaVentilari_P, SideFrameFollowsTheCountAsOkWillStoreIt) {
    ScriptedUiScope ui;
    mDisegnaVentilari_P dialogo;
    const auto risposta = chiedi(dialogo, 3, 5, 1, [&] {
        DisegnaVentilari& f = dialogo;
        EXPECT_EQ(f.lblNFile->text(), "3");
        EXPECT_FALSE(f.frmVerticale->isVisible()) << "three rows need no side";
        EXPECT_EQ(latiVisibili(f), "0000");
        f.cmdM->click();
        EXPECT_EQ(f.txtNFile->text(), "2");
        EXPECT_FALSE(f.frmVerticale->isVisible());
        f.cmdM->click();
        EXPECT_EQ(f.txtNFile->text(), "1");
        EXPECT_TRUE(f.frmVerticale->isVisible());
        EXPECT_EQ(latiVisibili(f), "1100") << "the pair of the vertical rows";
        f.cmdM->click();
        EXPECT_EQ(f.txtNFile->text(), "1") << "'-' stops at 1";

        // Typed counts update it on Enter and when the count loses the focus.
        f.txtNFile->setText("4");
        premiInvio(f);
        EXPECT_FALSE(f.frmVerticale->isVisible());
        EXPECT_TRUE(f.finestra()->isVisible()) << "Enter presses no button";
        f.txtNFile->setText("1,2");
        premiInvio(f);
        EXPECT_TRUE(f.frmVerticale->isVisible()) << "1,2 is stored as one row";
        f.txtNFile->setText("2");
        QFocusEvent fuori(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(f.txtNFile, &fuori);
        EXPECT_FALSE(f.frmVerticale->isVisible()) << "focus out";

        // "+" stops at the units; an invalid count becomes 1 and asks for the side again.
        f.txtNFile->setText("4");
        f.cmdP->click();
        f.cmdP->click();
        EXPECT_EQ(f.txtNFile->text(), "5");
        for (const char* invalido : {"", "abc"}) {
            f.txtNFile->setText(invalido);
            f.cmdP->click();
            EXPECT_EQ(f.txtNFile->text(), "1") << invalido;
            EXPECT_TRUE(f.frmVerticale->isVisible()) << invalido;
            f.txtNFile->setText(invalido);
            f.cmdM->click();
            EXPECT_EQ(f.txtNFile->text(), "1") << invalido;
        }
        EXPECT_TRUE(ui->boxes().empty()) << "the buttons show no message";
        f.cmdAnnulla->click();
    });
    EXPECT_FALSE(risposta.has_value());
}

TEST(mDisegnaVentilari_P, PlusWithOneUnitLeavesOneRowAndTheSideShown) {
    ScriptedUiScope ui;
    mDisegnaVentilari_P dialogo;
    chiedi(dialogo, 1, 1, 0, [&] {
        DisegnaVentilari& f = dialogo;
        f.cmdP->click();
        EXPECT_EQ(f.txtNFile->text(), "1");
        EXPECT_TRUE(f.frmVerticale->isVisible());
        EXPECT_EQ(latiVisibili(f), "0011");
        f.finestra()->close();
    });
}

TEST(mDisegnaVentilari_P, OkRefusesBadCountsThenRoundsAndKeepsAHiddenSide) {
    ScriptedUiScope ui;
    mDisegnaVentilari_P dialogo;
    const auto risposta = chiedi(dialogo, 1, 4, 1, [&] {
        DisegnaVentilari& f = dialogo;
        for (const char* conto : {"", "abc", "0", "0,4"}) {
            rifiuta(ui, f, conto, 157);
        }
        rifiuta(ui, f, "0,8", 158);
        f.optPos[Sinistra]->click();
        rifiuta(ui, f, "5", 159);
        // A side chosen for one row still goes with more rows.
        f.txtNFile->setText("2,5");
        f.cmdM->click();
        f.cmdP->click();
        EXPECT_EQ(f.txtNFile->text(), "2.5");
        EXPECT_FALSE(f.frmVerticale->isVisible());
        f.cmdOk->click();
    });
    ASSERT_TRUE(risposta.has_value());
    EXPECT_EQ(risposta->nFile, 2);
    EXPECT_EQ(risposta->latoFilaUnica, 2);
}

TEST(mDisegnaVentilari_S, CeilingDialogHasNoSideAndItsOwnTexts) {
    ScriptedUiScope ui;
    mDisegnaVentilari_S dialogo;
    // Any alignment but 0 reads as vertical here.
    const auto risposta = chiedi(dialogo, 2, 4, 7, [&] {
        DisegnaVentilari& f = dialogo;
        EXPECT_EQ(f.frmVerticale, nullptr);
        EXPECT_EQ(f.finestra()->windowTitle(), Testo(160));
        EXPECT_EQ(f.lblAllineamento->text(), Testo(59));
        EXPECT_EQ(f.txtNFile->text(), "2");
        for (const char* conto : {"", "0", "0,4"}) {
            rifiuta(ui, f, conto, 164);
        }
        rifiuta(ui, f, "5", 166);
        f.txtNFile->setText("3.5");
        f.cmdOk->click();
    });
    ASSERT_TRUE(risposta.has_value());
    EXPECT_EQ(risposta->nFile, 4);
    EXPECT_EQ(risposta->latoFilaUnica, 0);
}

TEST(mDisegnaVentilari_S, AnnullaAndTheCloseBoxAnswerNothingAfterAnAcceptedShowing) {
    ScriptedUiScope ui;
    mDisegnaVentilari_S dialogo;
    EXPECT_TRUE(chiedi(dialogo, 1, 3, 0, [&] {
                    EXPECT_EQ(dialogo.lblAllineamento->text(), Testo(60));
                    dialogo.cmdOk->click();
                }).has_value());
    EXPECT_FALSE(chiedi(dialogo, 1, 3, 0, [&] {
                     dialogo.txtNFile->setText("2");
                     dialogo.cmdAnnulla->click();
                 }).has_value());
    EXPECT_FALSE(chiedi(dialogo, 1, 3, 0, [&] {
                     EXPECT_EQ(dialogo.txtNFile->text(), "1") << "a fresh window";
                     dialogo.finestra()->close();
                 }).has_value());
}

// The dialog opens only on a count its OK accepts: more proposed rows than units open on one row per
// unit, and a proposal of none on one row. The theoretical rows show as the unit-heater form shows them.
TEST(mDisegnaVentilari_P, ProposesOnlyWhatItsOkAccepts) {
    ScriptedUiScope ui;
    struct Caso {
        std::int16_t proposte, unita;
        const char* aperto;
        const char* teorico;
    };
    for (const Caso& c :
         {Caso{4, 3, "3", "4"}, Caso{0, 3, "1", "0"}, Caso{2, 3, "2", "2"}, Caso{-1, 5, "1", "-1"}}) {
        mDisegnaVentilari_P dialogo;
        const auto risposta = chiedi(dialogo, c.proposte, c.unita, 0, [&] {
            EXPECT_EQ(dialogo.txtNFile->text(), c.aperto) << c.proposte;
            EXPECT_EQ(dialogo.lblNFile->text(), c.teorico) << c.proposte;
            if (dialogo.frmVerticale->isVisible()) {
                dialogo.optPos[Basso]->click();
            }
            dialogo.cmdOk->click();
        });
        EXPECT_TRUE(ui->boxes().empty()) << c.proposte << " rows for " << c.unita << " units";
        ASSERT_TRUE(risposta.has_value()) << c.proposte;
        EXPECT_EQ(QString::number(risposta->nFile), c.aperto);
    }
}

// A count of one typed and OK clicked at once: the press takes the focus from the count, which shows
// the side question; the release still lands on OK, which asks for the side instead of doing nothing.
TEST(mDisegnaVentilari_P, OkClickedRightAfterTypingOneRowAsksForTheSide) {
    ScriptedUiScope ui;
    for (std::int16_t allineamento : {std::int16_t(0), std::int16_t(1)}) {
        SCOPED_TRACE(allineamento);
        mDisegnaVentilari_P dialogo;
        const std::size_t prima = ui->boxes().size();
        std::size_t domande = 0;
        const auto risposta = chiedi(dialogo, 3, 5, allineamento, [&] {
            DisegnaVentilari& f = dialogo;
            f.finestra()->activateWindow();
            f.txtNFile->setFocus();
            QApplication::processEvents();
            EXPECT_FALSE(f.frmVerticale->isVisible());
            f.txtNFile->selectAll();
            QTest::keyClicks(f.txtNFile, QStringLiteral("1"));
            // The mouse stays where OK was when it was pressed; the release goes to OK wherever it is now.
            const QPoint schermo = f.cmdOk->mapToGlobal(f.cmdOk->rect().center());
            (*ui).answer(MsgBox::Ok);
            QTest::mousePress(f.cmdOk, Qt::LeftButton, {}, f.cmdOk->mapFromGlobal(schermo));
            QApplication::processEvents();
            QTest::mouseRelease(f.cmdOk, Qt::LeftButton, {}, f.cmdOk->mapFromGlobal(schermo));
            QApplication::processEvents();
            domande = ui->boxes().size() - prima;
            if (domande == 1) {
                EXPECT_EQ(ui->boxes().back().text, Testo(158));
            }
            EXPECT_TRUE(f.frmVerticale->isVisible());
            f.cmdAnnulla->click();
        });
        EXPECT_EQ(domande, 1u) << "OK said nothing";
        EXPECT_FALSE(risposta.has_value());
    }
}
