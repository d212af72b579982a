// The drawing area and background dialog: loading from its members, units, the three backgrounds with
// their file choices and a vector drawing's extents, and what OK and Annulla give back.
#include "DialogDriver.h"
#include "Lingua.h"
#include "core/modLingua.h"
#include "drawing/AreaDisegno.h"
#include "drawing/ui/mSettaAreaDisegno.h"
#include "support/ScriptedUserInterface.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

using modLingua::Testo;

namespace {

// Writes a minimal DXF with a single LINE, so the extents of the drawing are simply the box around
// its two end points. Group codes 10 and 20 hold the start, 11 and 21 the end. It returns the path
// so that a call can stand directly as the file answer. As it returns a value it can use EXPECT
// but not ASSERT, which needs a void function.
QString scriviDxf(const QString& path, double x1, double y1, double x2, double y2) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
    // The stream is declared after the file, so it is destroyed first and flushes its text while
    // the file is still open. It writes six significant digits by default: 1e7 goes out as 1e+07,
    // while 90000 stays as it is.
    QTextStream out(&f);
    out << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n"
        << x1 << "\n20\n"
        << y1 << "\n30\n0\n11\n"
        << x2 << "\n21\n"
        << y2 << "\n31\n0\n0\nENDSEC\n0\nEOF\n";
    return path;
}

// Writes the bytes exactly as given. The file is not opened in text mode, which could change line
// ends on some platforms.
QString scriviByte(const QString& path, const QByteArray& byte) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(byte);
    return path;
}

// A dialog with the values a caller gives it.
struct Area {
    // Member order matters: the scripted interface and the language are in place before the dialog
    // is built, and they go away only after it is destroyed.
    ScriptedUiScope ui;
    LinguaScope lingua;
    mSettaAreaDisegno d;
    // The defaults describe an area in centimetres with no background: 10000 x 5000 is 100 m x 50
    // m.
    explicit Area(double unita = 100, std::int16_t opzione = 1, double x = 10000, double y = 5000) {
        d.setUnita(unita);
        d.setOpzioneSfondo(opzione);
        d.setNomeFileSfondo(opzione == 1 ? QString() : QStringLiteral("/vecchio/sfondo"));
        d.setAreaDisegnoX(x);
        d.setAreaDisegnoY(y);
        // Non-zero on purpose. A later 0 proves that the dialog reset the origin, and a later 7
        // that it left it alone.
        d.setStartAreaX(7);
        d.setStartAreaY(8);
    }
};

} // namespace

TEST(SettaAreaDisegno, LoadingShowsTheMembersAndChangesNone) {
    // caller's unit and option -> unit selected, labels, option selected
    const struct {
        // The unit is the number of units in a metre, and its list index is the power of ten: 1 is
        // index 0, 100 is index 2, 1000 is index 3. A value such as 2.5 matches no entry, so
        // nothing is selected and the labels fall back to metres.
        double unita;
        std::int16_t opzione;
        int indice;
        const char* etichetta;
        int scelta;
    } cases[] = {
        {100, 1, 2, "[cm]", 0},
        {1, 2, 0, "[m]", 1},
        {1000, 3, 3, "[mm]", 2},
        {2.5, 1, -1, "[m]", 0},
    };
    for (const auto& c : cases) {
        Area a(c.unita, c.opzione, 1234.56, 50);
        mostra(a.d, [&] {
            EXPECT_EQ(a.d.finestra()->windowTitle(), Testo(561));
            EXPECT_EQ(a.d.cmbUnita->currentIndex(), c.indice) << c.unita;
            EXPECT_EQ(a.d.Label1->text(), c.etichetta);
            EXPECT_EQ(a.d.Label3->text(), c.etichetta);
            EXPECT_EQ(a.d.txtLatoX->text(), "1234.6");
            EXPECT_EQ(a.d.txtLatoY->text(), "50.0");
            const QRadioButton* opzioni[] = {a.d.optAreaLibera, a.d.optRaster, a.d.optVett};
            EXPECT_TRUE(opzioni[c.scelta]->isChecked()) << c.opzione;
            // Both boxes enabled, whatever the option, until the user clicks one.
            EXPECT_TRUE(a.d.txtLatoX->isEnabled() && a.d.txtLatoY->isEnabled()) << c.opzione;
            a.d.cmdAnnulla_Click();
        });
        EXPECT_FALSE(a.d.ChiusoConOK());
        EXPECT_EQ(a.d.Unita(), c.unita);
        EXPECT_EQ(a.d.OpzioneSfondo(), c.opzione);
        // The box showed 1234.6, but the member keeps 1234.56. The rounding done for display must
        // not be written back when the dialog is cancelled.
        EXPECT_EQ(a.d.AreaDisegnoX(), 1234.56);
        EXPECT_EQ(a.d.StartAreaX(), 7);
        // Options 2 and 3 are checked during loading, and this must not open the file choice that
        // a click on them opens.
        EXPECT_TRUE(a.ui->fileDialogs().empty());
    }
}

TEST(SettaAreaDisegno, OKTakesTheSidesInTheChosenUnit) {
    // unit index chosen (-1 none), sides typed -> text of the refusal (0 closed with OK), sides taken
    const struct {
        int unita;
        const char* x;
        const char* y;
        // The two refusals differ in what they leave behind. Message 355, for a side that is not a
        // positive number, keeps the old 10000 x 5000. Message 356, for a side over 1000 m, comes
        // after the sides were stored: 100001 cm is 1000.01 m, and 100001 is still there once the
        // dialog has been cancelled.
        int messaggio;
        double ax, ay;
    } cases[] = {
        {2, "100000", "50000", 0, 100000, 50000},   // 1000 m x 500 m
        {2, "100001", "50000", 356, 100001, 50000}, // stays open with the new values
        {0, "12,5", "12.5", 0, 12.5, 12.5},
        {0, "1500", "10", 356, 1500, 10},
        {2, "1500", "10", 0, 1500, 10}, // the same numbers read in cm
        {0, "abc", "10", 355, 10000, 5000},
        {0, "", "10", 355, 10000, 5000},
        {0, "0", "10", 355, 10000, 5000},
        {0, "-3", "10", 355, 10000, 5000},
        {0, "12 m", "10", 355, 10000, 5000},
    };
    for (const auto& c : cases) {
        Area a;
        mostra(a.d, [&] {
            a.d.cmbUnita->setCurrentIndex(c.unita);
            // The handler is called by hand because QComboBox sends its activated signal for a
            // user's choice, not for setCurrentIndex.
            a.d.cmbUnita_Click(c.unita);
            a.d.txtLatoX->setText(QString::fromUtf8(c.x));
            a.d.txtLatoY->setText(QString::fromUtf8(c.y));
            if (c.messaggio != 0) {
                // Queued only where a message is expected. The accepted cases check below that
                // none was shown.
                a.ui->answer(MsgBox::Ok);
            }
            a.d.cmdOK_Click();
            EXPECT_EQ(a.d.finestra() != nullptr && a.d.finestra()->isVisible(), c.messaggio != 0) << c.x;
            if (a.d.finestra() != nullptr && a.d.finestra()->isVisible()) {
                a.d.cmdAnnulla_Click();
            }
        });
        if (c.messaggio == 0) {
            EXPECT_TRUE(a.ui->boxes().empty()) << c.x;
        } else {
            ASSERT_EQ(a.ui->boxes().size(), 1u) << c.x;
            EXPECT_EQ(a.ui->boxes()[0].text, Testo(c.messaggio)) << c.x;
            EXPECT_EQ(a.ui->boxes()[0].icon, MsgBox::Exclamation);
            EXPECT_TRUE(a.ui->boxes()[0].title.isEmpty());
        }
        EXPECT_EQ(a.d.ChiusoConOK(), c.messaggio == 0) << c.x;
        EXPECT_EQ(a.d.AreaDisegnoX(), c.ax) << c.x;
        EXPECT_EQ(a.d.AreaDisegnoY(), c.ay) << c.x;
        // Index 2 gives 100 and index 0 gives 1. This also holds for the refused cases, which end
        // with Annulla, so the unit is stored as soon as it is chosen. The stored sides are not
        // converted: after "abc" in metres they still read 10000 and 5000.
        EXPECT_EQ(a.d.Unita(), std::pow(10.0, c.unita)) << c.x;
    }
}

TEST(SettaAreaDisegno, ARasterOrVectorChoiceCancelledReturnsToNoBackground) {
    for (bool vettoriale : {false, true}) {
        // Starts on a raster background with an old file and a non-zero origin, so each reset
        // below can be seen.
        Area a(100, 2);
        // An empty path stands for a file choice that the user cancelled.
        a.ui->answerFile(QString());
        mostra(a.d, [&] {
            // In the raster pass the button is already checked. Clicking it again does not toggle
            // it but still sends clicked, so the file choice has to hang on the click for a user
            // to pick another picture.
            vettoriale ? a.d.optVett->click() : a.d.optRaster->click();
            EXPECT_TRUE(a.d.optAreaLibera->isChecked());
            EXPECT_TRUE(a.d.txtLatoX->isEnabled());
            a.d.cmdAnnulla_Click();
        });
        // Annulla does not bring the old background back: the cancelled file choice has already
        // set the option, the file and the origin.
        EXPECT_EQ(a.d.OpzioneSfondo(), 1);
        EXPECT_TRUE(a.d.NomeFileSfondo().isEmpty());
        EXPECT_EQ(a.d.StartAreaX(), 0);
        EXPECT_EQ(a.d.StartAreaY(), 0);
        ASSERT_EQ(a.ui->fileDialogs().size(), 1u);
        const FileDialogRequest atteso = AreaDisegno::RichiestaFileSfondo(vettoriale);
        EXPECT_EQ(a.ui->fileDialogs()[0].title, atteso.title);
        EXPECT_EQ(a.ui->fileDialogs()[0].filter, atteso.filter);
        EXPECT_EQ(a.ui->fileDialogs()[0].defaultSuffix, vettoriale ? "dxf" : "bmp");
    }
}

TEST(SettaAreaDisegno, ARasterPictureKeepsTheTypedSidesAtTheOrigin) {
    Area a(1, 1, 80, 40);
    // The spaces around the path are deliberate. The stored name must come back without them.
    a.ui->answerFile(QStringLiteral(" /piante/capannone.bmp "));
    mostra(a.d, [&] {
        a.d.optRaster->click();
        a.d.cmdOK_Click();
    });
    EXPECT_TRUE(a.d.ChiusoConOK());
    EXPECT_EQ(a.d.OpzioneSfondo(), 2);
    EXPECT_EQ(a.d.NomeFileSfondo(), "/piante/capannone.bmp");
    // The origin started at 7. A picture carries no coordinates of its own here, so its area
    // begins at 0.
    EXPECT_EQ(a.d.StartAreaX(), 0);
    EXPECT_EQ(a.d.AreaDisegnoX(), 80);
}

TEST(SettaAreaDisegno, AVectorDrawingsExtentsBecomeTheAreaAndOKChecksNoSize) {
    QTemporaryDir dir;
    Area a(1, 1, 10, 10);
    // The extents are 1100 - 100 = 1000 by 700 - 200 = 500. In metres the width is exactly the
    // longest side allowed, so the drawing is accepted.
    a.ui->answerFile(scriviDxf(dir.filePath(QStringLiteral("pianta.dxf")), 100, 200, 1100, 700));
    mostra(a.d, [&] {
        a.d.optVett->click();
        EXPECT_EQ(a.d.txtLatoX->text(), "1000.0");
        EXPECT_EQ(a.d.txtLatoY->text(), "500.0");
        EXPECT_FALSE(a.d.txtLatoX->isEnabled());
        // For the other backgrounds this text would make OK answer with message 355. With a vector
        // drawing the boxes are disabled and only display the extents.
        a.d.txtLatoX->setText(QStringLiteral("abc")); // not read
        a.d.cmdOK_Click();
    });
    EXPECT_TRUE(a.d.ChiusoConOK());
    EXPECT_TRUE(a.ui->boxes().empty());
    EXPECT_EQ(a.d.OpzioneSfondo(), 3);
    // The origin becomes the lower left corner of the drawing, so an area need not start at 0.
    EXPECT_EQ(a.d.StartAreaX(), 100);
    EXPECT_EQ(a.d.StartAreaY(), 200);
    EXPECT_EQ(a.d.AreaDisegnoX(), 10); // the area set-up takes the extents
}

TEST(SettaAreaDisegno, AVectorDrawingThatCannotBeTheAreaIsReportedAndDropped) {
    QTemporaryDir dir;
    // Each file fails in its own way: missing, empty, random bytes, cut off before the first
    // coordinate, a DWG, and a readable line whose height is 5 - 5 = 0. The byte arrays that
    // contain zeros are given their length, since they would otherwise end at the first zero.
    const QString casi[] = {
        dir.filePath(QStringLiteral("manca.dxf")),
        scriviByte(dir.filePath(QStringLiteral("vuoto.dxf")), QByteArray()),
        scriviByte(dir.filePath(QStringLiteral("caso.dxf")), QByteArray("\x01\x9f\x00\xffzz\x10", 7)),
        scriviByte(dir.filePath(QStringLiteral("troncato.dxf")),
                   QByteArray("0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n")),
        scriviByte(dir.filePath(QStringLiteral("pianta.dwg")), QByteArray("AC1015\x00\x00", 8)),
        scriviDxf(dir.filePath(QStringLiteral("linea.dxf")), 0, 5, 80, 5), // no height
    };
    for (const QString& file : casi) {
        Area a(100, 1, 10, 10);
        a.ui->answerFile(file);
        a.ui->answer(MsgBox::Ok);
        mostra(a.d, [&] {
            a.d.optVett->click();
            // The dialog falls back to no background and stays open, so the user can choose again.
            EXPECT_TRUE(a.d.optAreaLibera->isChecked()) << file.toStdString();
            a.d.cmdAnnulla_Click();
        });
        ASSERT_EQ(a.ui->boxes().size(), 1u) << file.toStdString();
        EXPECT_EQ(a.ui->boxes()[0].text, Testo(571) + "\n" + Testo(572));
        // This message has no icon, unlike the refusals of the typed sides, which show an
        // exclamation mark.
        EXPECT_EQ(a.ui->boxes()[0].icon, MsgBox::NoIcon);
        EXPECT_EQ(a.d.OpzioneSfondo(), 1);
        EXPECT_TRUE(a.d.NomeFileSfondo().isEmpty());
        EXPECT_EQ(a.d.StartAreaX(), 0);
    }
}

// A stray entity far from the plan makes extents no area may have: the choice is refused with the
// sides found, at once in the unit chosen, and again at OK when the unit changed since.
TEST(SettaAreaDisegno, AVectorDrawingLargerThanAnAreaIsRefusedWithItsSides) {
    QTemporaryDir dir;
    {
        Area a(1, 1, 10, 10);
        // Only the width is too large, the height being 20 m: one side over the limit is enough to
        // refuse the drawing.
        a.ui->answerFile(scriviDxf(dir.filePath(QStringLiteral("lontano.dxf")), 0, 0, 1e7, 20));
        a.ui->answer(MsgBox::Ok);
        mostra(a.d, [&] {
            a.d.optVett->click();
            EXPECT_TRUE(a.d.optAreaLibera->isChecked());
            a.d.cmdAnnulla_Click();
        });
        ASSERT_EQ(a.ui->boxes().size(), 1u);
        EXPECT_EQ(a.ui->boxes()[0].text,
                  Testo(356) +
                      "\nEstensioni del disegno: 10000000.0 m × 20.0 m (al massimo 1000 m per lato)");
        EXPECT_EQ(a.d.OpzioneSfondo(), 1);
        EXPECT_TRUE(a.d.NomeFileSfondo().isEmpty());
    }
    {
        // 900 m in centimetres, then the unit set to metres: 90 km a side.
        Area a(100, 1, 10, 10);
        // In centimetres 90000 is 900 m, so the choice passes at first. The message at OK reads
        // 90000.0 m because a new unit gives the same numbers a new meaning and does not convert
        // them.
        a.ui->answerFile(scriviDxf(dir.filePath(QStringLiteral("cm.dxf")), 0, 0, 90000, 500));
        a.ui->answer(MsgBox::Ok);
        mostra(a.d, [&] {
            a.d.optVett->click();
            EXPECT_TRUE(a.d.optVett->isChecked());
            a.d.cmbUnita->setCurrentIndex(0);
            a.d.cmbUnita_Click(0);
            a.d.cmdOK_Click();
            EXPECT_TRUE(a.d.finestra()->isVisible());
            a.d.cmdAnnulla_Click();
        });
        // One message in all: neither choosing the file nor changing the unit shows one here, only
        // OK.
        ASSERT_EQ(a.ui->boxes().size(), 1u);
        EXPECT_TRUE(a.ui->boxes()[0].text.contains(QStringLiteral("90000.0 m × 500.0 m")));
        EXPECT_FALSE(a.d.ChiusoConOK());
    }
}

TEST(SettaAreaDisegno, EveryCaptionShowsWholeInItalianAndEnglish) {
    // Pictures are saved only when this variable names a folder. The width checks run either way.
    const QString cartella = qEnvironmentVariable("VENTILARI_SCREENSHOTS");
    for (std::int16_t lingua : {std::int16_t(0), std::int16_t(1000)}) {
        for (std::int16_t opzione = 1; opzione <= 3; ++opzione) {
            Area a(100, opzione);
            // Area has already set up its own language scope, so the offset is changed after it is
            // built and before the dialog is shown.
            modGenerale::impostazioniModificabili().OffsetLinguaCorrente = lingua;
            mostra(a.d, [&] {
                QDialog& f = *a.d.finestra();
                for (QWidget* w : f.findChildren<QWidget*>()) {
                    // Hidden widgets are skipped because the layout need not have given them a
                    // meaningful size.
                    if (w->isVisible() && (qobject_cast<QLabel*>(w) || qobject_cast<QRadioButton*>(w))) {
                        EXPECT_GE(w->width(), w->sizeHint().width())
                            << lingua << " " << w->objectName().toStdString();
                    }
                }
                if (!cartella.isEmpty()) {
                    f.grab().save(QStringLiteral("%1/area-%2-%3.png").arg(cartella).arg(lingua).arg(opzione));
                }
                a.d.cmdAnnulla_Click();
            });
        }
    }
}
