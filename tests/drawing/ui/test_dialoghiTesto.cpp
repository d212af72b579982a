// The text, object-properties and text-size dialogs, opened as their callers will open them.
#include "DialogDriver.h"
#include "Lingua.h"
#include "core/modLingua.h"
#include "drawing/ui/mDimensioneTesti.h"
#include "drawing/ui/mInserisciTesto.h"
#include "drawing/ui/mProprietaVestizione.h"
#include "platform/cad/PlanPalette.h"
#include "support/ScriptedUserInterface.h"

#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using modLingua::Testo;

namespace {

// The message boxes shown, as their text numbers (Italian), with the icon and title checked.
std::vector<int> messaggi(const ScriptedUserInterface& ui) {
    // A box whose text is none of the listed ones adds no number, so an unexpected message shows
    // up as a list that is too short.
    std::vector<int> numeri;
    for (const auto& box : ui.boxes()) {
        EXPECT_EQ(box.icon, MsgBox::Exclamation);
        // Texts are matched in the current language, so a test needs its LinguaScope alive both
        // while the dialog runs and when it calls this.
        for (int n : {67, 146, 182, 567, 568}) {
            if (box.text == Testo(n)) {
                numeri.push_back(n);
            }
        }
    }
    return numeri;
}

} // namespace

TEST(InserisciTesto, RotationIsNormalisedOnLoadAndTheHeightShownWithOneDecimal) {
    LinguaScope lingua;
    // Given rotation -> selected option and the member after loading.
    const struct {
        double data;
        double attesa;
        // The limit is 90 itself: 89.9 still falls to 0.1, while 95 is brought down to 90. A
        // negative angle counts as below the limit, so -90 does not select the vertical option.
        bool novanta;
    } casi[] = {{0, 0.1, false}, {0.1, 0.1, false}, {45, 0.1, false}, {89.9, 0.1, false},
                {90, 90, true},  {95, 90, true},    {-90, 0.1, false}};
    for (const auto& caso : casi) {
        mInserisciTesto dialogo;
        dialogo.setUnitaDiMisura(QStringLiteral("m"));
        dialogo.setDimensione(0.25);
        dialogo.setRotation(caso.data);
        // Show returns when the window has closed, and the steps run from the driver's timer in
        // the meantime. Each lambda therefore has to close the window, or the driver's watchdog
        // fails the test after five seconds. The widgets are examined inside, the accepted values
        // afterwards.
        mostra(dialogo, [&] {
            EXPECT_EQ(dialogo.optNovanta->isChecked(), caso.novanta) << caso.data;
            // The height 0.25 is shown with one decimal, with the half rounded up.
            EXPECT_EQ(dialogo.txtDimensione->text(), QStringLiteral("0.3"));
            EXPECT_EQ(dialogo.lblUM->text(), QStringLiteral("m"));
            EXPECT_EQ(dialogo.finestra()->windowTitle(), Testo(177));
            // An empty text would be refused, so one is typed even though this test is about
            // rotation.
            dialogo.Text1->setText(QStringLiteral("Magazzino"));
            dialogo.btnInserisci->click();
        });
        EXPECT_TRUE(dialogo.ChiusoConOK());
        EXPECT_EQ(dialogo.Rotation(), caso.attesa) << caso.data;
        EXPECT_EQ(dialogo.Testo(), QStringLiteral("Magazzino"));
    }
}

TEST(InserisciTesto, OptionsSetTheRotationAndAHeightIsReadWithCommaOrPoint) {
    LinguaScope lingua;
    mInserisciTesto dialogo;
    dialogo.setDimensione(0.2);
    dialogo.setRotation(0);
    mostra(dialogo, [&] {
        // The rotation of 0 loads as 0.1 with the other option selected, so the 90 found
        // afterwards can come only from this click.
        dialogo.optNovanta->click();
        dialogo.Text1->setText(QStringLiteral("A"));
        dialogo.txtDimensione->setText(QStringLiteral("0,25"));
        dialogo.btnInserisci->click();
    });
    EXPECT_EQ(dialogo.Rotation(), 90);
    EXPECT_DOUBLE_EQ(dialogo.Dimensione(), 0.25);
}

TEST(InserisciTesto, EmptyOrNonPositiveInputIsRefusedWithTheDialogsMessage) {
    // The scope records the message boxes and supplies the scripted answers. It stands outside the
    // loop, so the boxes of all five cases pile up for the count at the end.
    ScriptedUiScope ui;
    LinguaScope lingua;
    // Text, height -> refused.
    const struct {
        const char* testo;
        const char* altezza;
    } rifiutati[] = {{"", "0.5"}, {"A", ""}, {"A", "0"}, {"A", "-1"}, {"A", "abc"}};
    for (const auto& caso : rifiutati) {
        mInserisciTesto dialogo;
        dialogo.setDimensione(0.3);
        // One answer is queued for the one refusal expected in this round.
        ui->answer(MsgBox::Ok);
        mostra(dialogo, [&] {
            dialogo.Text1->setText(QString::fromUtf8(caso.testo));
            dialogo.txtDimensione->setText(QString::fromUtf8(caso.altezza));
            dialogo.btnInserisci->click();
            // Still open: the user corrects the text or leaves.
            EXPECT_TRUE(dialogo.finestra()->isVisible()) << caso.testo << "/" << caso.altezza;
            // The refusal leaves the window up, so the step has to leave by Cancel for Show to
            // return.
            dialogo.btnAnnulla->click();
        });
        EXPECT_FALSE(dialogo.ChiusoConOK());
        // The last box belongs to this round, since earlier rounds have left theirs in the same
        // list.
        EXPECT_EQ(ui->boxes().back().text, Testo(182));
        EXPECT_TRUE(ui->boxes().back().title.isEmpty()) << "the program's title";
    }
    EXPECT_EQ(messaggi(*ui), std::vector<int>(5, 182));
}

// A text longer than its record's 254 bytes once closed the dialog and lost what was typed: it is told
// how much fits and the dialog stays open with the text.
TEST(InserisciTesto, ATextLongerThanItsFieldIsRefusedAndKeptInTheDialog) {
    ScriptedUiScope ui;
    LinguaScope lingua;
    // Text typed -> accepted.
    const struct {
        QString testo;
        bool accettato;
    } casi[] = {
        {QString(254, QLatin1Char('a')), true},
        {QString(255, QLatin1Char('a')), false},
        {QString(127, QChar(0xe0)), true},  // 127 letters of two bytes each
        {QString(128, QChar(0xe0)), false}, // 128 letters, 256 bytes
    };
    // The limit counts UTF-8 bytes, not letters: 127 two-byte letters make 254 bytes and pass, 128
    // make 256 and are refused, although 128 plain letters would fit easily.
    for (const auto& c : casi) {
        mInserisciTesto dialogo;
        dialogo.setDimensione(0.5);
        // An accepted text shows no box, so an answer is queued for the refused ones alone.
        if (!c.accettato) {
            ui->answer(MsgBox::Ok);
        }
        mostra(dialogo, [&] {
            dialogo.Text1->setText(c.testo);
            dialogo.btnInserisci->click();
            if (!c.accettato) {
                EXPECT_TRUE(dialogo.finestra()->isVisible());
                EXPECT_EQ(dialogo.Text1->text(), c.testo) << "what was typed is still there";
                dialogo.btnAnnulla->click();
            }
        });
        EXPECT_EQ(dialogo.ChiusoConOK(), c.accettato) << c.testo.size();
        if (!c.accettato) {
            // The message names the limit and the size in bytes, 255 or 256 here; a size in
            // letters would read 128 for the last case.
            EXPECT_EQ(ui->boxes().back().text, Testo(940).arg(254).arg(c.testo.toUtf8().size()));
        }
    }
    EXPECT_EQ(ui->boxes().size(), 2u);
}

TEST(InserisciTesto, ALaterShowingStartsNotAccepted) {
    LinguaScope lingua;
    mInserisciTesto dialogo;
    dialogo.setDimensione(1);
    mostra(dialogo, [&] {
        dialogo.Text1->setText(QStringLiteral("A"));
        dialogo.btnInserisci->click();
    });
    ASSERT_TRUE(dialogo.ChiusoConOK());
    // The same object is shown twice. The acceptance left by the first showing has to be cleared
    // before the second window is up, or leaving that window would look like an OK.
    mostra(dialogo, [&] {
        EXPECT_FALSE(dialogo.ChiusoConOK());
        // The widget pointers belong to the current window, so Text1 must be read again within
        // each showing and not kept from an earlier one.
        EXPECT_TRUE(dialogo.Text1->text().isEmpty()) << "the window is built afresh";
        // Closing the window by itself counts as leaving without acceptance, just like Cancel.
        dialogo.finestra()->close();
    });
    EXPECT_FALSE(dialogo.ChiusoConOK());
    EXPECT_EQ(dialogo.Testo(), QStringLiteral("A")) << "members keep their values";
    // The window pointer goes back to null after closing; DialogDriver tests for that before it
    // touches the window.
    EXPECT_EQ(dialogo.finestra(), nullptr);
}

namespace {

// The event goes straight to the widget and is handled before sendEvent returns, so the caller can
// check the effect on the next line. One call delivers one event: a double click needs its press
// sent separately.
void clic(QWidget* w, QEvent::Type tipo) {
    const QPoint centro = w->rect().center();
    QMouseEvent evento(tipo, centro, w->mapToGlobal(centro), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &evento);
}

// The frame around the chosen colour lies 30 twips (2 pixels at 96 dpi) outside its label.
void expectFramed(const mProprietaVestizione& d, int indice) {
    ASSERT_TRUE(d.shpHilite->isVisible());
    const QRect etichetta = d.lblColore[indice]->geometry();
    const QRect cornice = d.shpHilite->geometry();
    const int dentro = d.shpHilite->lineWidth();
    // The frame's geometry includes its line, so the line width is taken off to reach the inner
    // edge. That edge must lie 2 pixels outside the label: with a line of 1 pixel the outer edge
    // would be 3 pixels away.
    EXPECT_EQ(cornice.adjusted(dentro, dentro, -dentro, -dentro), etichetta.adjusted(-2, -2, 2, 2));
}

} // namespace

TEST(ProprietaVestizione, PaletteHoldsThePlanColoursInTwoRowsAndFramesTheChosenOne) {
    LinguaScope lingua;
    mProprietaVestizione dialogo;
    // Colour indices start at 1 and the labels at 0, so index 14 is framed at label 13. The
    // palette is offset in the same way.
    dialogo.setIndiceColore(14);
    mostra(dialogo, [&] {
        EXPECT_EQ(dialogo.finestra()->windowTitle(), Testo(338));
        for (int i = 0; i < mProprietaVestizione::NumeroColori; ++i) {
            EXPECT_EQ(dialogo.lblColore[i]->palette().color(QPalette::Window).rgb(),
                      PlanPalette::defaults()[i + 1])
                << i;
            // The first seven labels share the top row's y; the later ones must have another.
            EXPECT_EQ(dialogo.lblColore[i]->y() == dialogo.lblColore[0]->y(), i < 7) << i;
        }
        EXPECT_EQ(dialogo.lblColore[0]->palette().color(QPalette::Window), QColor(Qt::red));
        expectFramed(dialogo, 13);
        // The press alone changes the index and moves the frame, before any OK.
        clic(dialogo.lblColore[2], QEvent::MouseButtonPress);
        EXPECT_EQ(dialogo.IndiceColore(), 3);
        expectFramed(dialogo, 2);
        dialogo.cmdAnnulla->click();
    });
    EXPECT_FALSE(dialogo.ChiusoConOK());
}

TEST(ProprietaVestizione, DoubleClickOnAColourActsAsOK) {
    LinguaScope lingua;
    mProprietaVestizione dialogo;
    dialogo.setIndiceColore(7);
    dialogo.setTipoLinea(-3);
    mostra(dialogo, [&] {
        // The press picks the colour and the double click then accepts it, which also closes the
        // window; no button is needed.
        clic(dialogo.lblColore[0], QEvent::MouseButtonPress);
        clic(dialogo.lblColore[0], QEvent::MouseButtonDblClick);
    });
    EXPECT_TRUE(dialogo.ChiusoConOK());
    EXPECT_EQ(dialogo.IndiceColore(), 1);
    // A line code that nobody touched comes back unchanged, negative sign included.
    EXPECT_EQ(dialogo.TipoLinea(), -3);
}

// One signed number carries both settings. Zero or more is a width with the first entry of the
// type list; a negative number is minus the index of another type, so index 4 comes back as -4. A
// type and a width cannot be stored together, which is why the width box is disabled for the other
// types.
TEST(ProprietaVestizione, LineTypeAndWidth) {
    LinguaScope lingua;
    {
        mProprietaVestizione dialogo;
        dialogo.setTipoLinea(-2);
        mostra(dialogo, [&] {
            EXPECT_TRUE(dialogo.frmLinea->isVisible());
            EXPECT_FALSE(dialogo.frmTesto->isVisible());
            EXPECT_TRUE(dialogo.frmColori->isVisible());
            EXPECT_EQ(dialogo.cmbTipi->currentText(), Testo(703));
            EXPECT_EQ(dialogo.cmbSpessori->currentText(), QStringLiteral("0"));
            EXPECT_FALSE(dialogo.cmbSpessori->isEnabled());
            // Going back to the first type enables the width box again, and the width chosen next
            // becomes the whole code: 3.
            dialogo.cmbTipi->setCurrentIndex(0);
            EXPECT_TRUE(dialogo.cmbSpessori->isEnabled());
            dialogo.cmbSpessori->setCurrentIndex(3);
            dialogo.cmdOK->click();
        });
        EXPECT_TRUE(dialogo.ChiusoConOK());
        EXPECT_EQ(dialogo.TipoLinea(), 3);
    }
    {
        mProprietaVestizione dialogo;
        dialogo.setTipoLinea(5);
        mostra(dialogo, [&] {
            EXPECT_EQ(dialogo.cmbTipi->currentIndex(), 0);
            EXPECT_EQ(dialogo.cmbSpessori->currentText(), QStringLiteral("5"));
            EXPECT_TRUE(dialogo.cmbSpessori->isEnabled());
            // A line type puts the width back to 0.
            dialogo.cmbTipi->setCurrentIndex(4);
            // The width 5 loaded at the start has no place in a negative code, so it is dropped as
            // soon as the type is chosen.
            EXPECT_EQ(dialogo.cmbSpessori->currentIndex(), 0);
            EXPECT_FALSE(dialogo.cmbSpessori->isEnabled());
            dialogo.cmdOK->click();
        });
        EXPECT_EQ(dialogo.TipoLinea(), -4);
    }
}

TEST(ProprietaVestizione, TextModeChecksTheTextBeforeTheHeight) {
    ScriptedUiScope ui;
    LinguaScope lingua;
    mProprietaVestizione dialogo;
    dialogo.setIndiceColore(2);
    dialogo.setTipoLinea(4);
    dialogo.setTesto(QStringLiteral("Nota"));
    dialogo.setUnitaDiMisura(QStringLiteral("m"));
    dialogo.setDimensione(0.5);
    dialogo.setRotation(95);
    // Four of the five OK clicks below are refused, and each refusal uses up one answer.
    for (int i = 0; i < 4; ++i) {
        ui->answer(MsgBox::Ok);
    }
    mostra(dialogo, [&] {
        // With a text to edit, the text frame takes the place of the line frame, while the colours
        // stay available.
        EXPECT_FALSE(dialogo.frmLinea->isVisible());
        EXPECT_TRUE(dialogo.frmTesto->isVisible());
        EXPECT_TRUE(dialogo.frmColori->isVisible());
        EXPECT_EQ(dialogo.txtTesto->text(), QStringLiteral("Nota"));
        EXPECT_EQ(dialogo.txtDimensione->text(), QStringLiteral("0.5"));
        EXPECT_TRUE(dialogo.optNovanta->isChecked());
        // Both boxes are emptied so that the first OK finds two faults and must report the text,
        // 567, alone. Once the text is filled in, the empty, zero and negative heights each give
        // 568.
        dialogo.txtTesto->clear();
        dialogo.txtDimensione->clear();
        dialogo.cmdOK->click();
        dialogo.txtTesto->setText(QStringLiteral("Nota 2"));
        dialogo.cmdOK->click();
        dialogo.txtDimensione->setText(QStringLiteral("0"));
        dialogo.cmdOK->click();
        dialogo.txtDimensione->setText(QStringLiteral("-0,4"));
        dialogo.cmdOK->click();
        EXPECT_TRUE(dialogo.finestra()->isVisible());
        dialogo.txtDimensione->setText(QStringLiteral("0,75"));
        // The rotation of 95 was loaded as 90, so the 0.1 read afterwards shows that this option
        // was applied.
        dialogo.optZero->click();
        dialogo.cmdOK->click();
    });
    EXPECT_EQ(messaggi(*ui), (std::vector<int>{567, 568, 568, 568}));
    for (const auto& box : ui->boxes()) {
        EXPECT_TRUE(box.title.isEmpty()) << "the program's title";
    }
    EXPECT_TRUE(dialogo.ChiusoConOK());
    EXPECT_EQ(dialogo.Testo(), QStringLiteral("Nota 2"));
    EXPECT_DOUBLE_EQ(dialogo.Dimensione(), 0.75);
    EXPECT_EQ(dialogo.Rotation(), 0.1);
    EXPECT_EQ(dialogo.TipoLinea(), 4) << "a text keeps its line code";
    EXPECT_EQ(dialogo.IndiceColore(), 2);
}

TEST(DimensioneTesti, HeightsShownAsPlainNumbersAndReadWithCommaOrPoint) {
    LinguaScope lingua;
    mDimensioneTesti dialogo;
    dialogo.setDimensione(0.2);
    dialogo.setDimensione2(0.125);
    mostra(dialogo, [&] {
        EXPECT_EQ(dialogo.finestra()->windowTitle(), Testo(147));
        EXPECT_EQ(dialogo.txtDimensione->text(), QStringLiteral("0.2"));
        // All three decimals are shown here, unlike the text dialog, which would round the height
        // to one.
        EXPECT_EQ(dialogo.txtDimensione2->text(), QStringLiteral("0.125"));
        dialogo.txtDimensione->setText(QStringLiteral("0,25"));
        dialogo.txtDimensione2->setText(QStringLiteral("0.3"));
        dialogo.cmdOK->click();
    });
    EXPECT_TRUE(dialogo.ChiusoConOK());
    EXPECT_DOUBLE_EQ(dialogo.Dimensione(), 0.25);
    EXPECT_DOUBLE_EQ(dialogo.Dimensione2(), 0.3);
}

TEST(DimensioneTesti, AnEmptyBoxAWordOrAHeightNotAbove0IsRefused) {
    ScriptedUiScope ui;
    LinguaScope lingua;
    // The whole text has to be a number: "0,2x" is refused and not read as 0.2.
    const char* rifiutati[] = {"", "abc", "0,2x", "0", "-0.1"};
    for (const char* testo : rifiutati) {
        // Each bad text is tried in either box while the other keeps a valid 0.2, so the refusal
        // must come from the box under test.
        for (int casella = 0; casella < 2; ++casella) {
            mDimensioneTesti dialogo;
            dialogo.setDimensione(0.2);
            dialogo.setDimensione2(0.2);
            ui->answer(MsgBox::Ok);
            mostra(dialogo, [&] {
                (casella == 0 ? dialogo.txtDimensione : dialogo.txtDimensione2)
                    ->setText(QString::fromUtf8(testo));
                dialogo.cmdOK->click();
                EXPECT_TRUE(dialogo.finestra()->isVisible()) << testo;
                dialogo.cmdAnnulla->click();
            });
            EXPECT_FALSE(dialogo.ChiusoConOK()) << testo;
            // A refused entry followed by Cancel leaves the height that was set before the
            // showing.
            EXPECT_DOUBLE_EQ(dialogo.Dimensione(), 0.2);
        }
    }
    // Five texts in two boxes make ten refusals, all with the same message.
    EXPECT_EQ(messaggi(*ui), std::vector<int>(10, 146));
}
