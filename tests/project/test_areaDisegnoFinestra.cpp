// The change of the drawing area from the project window: the dialog filled from the window, cancel,
// and the plan started anew on the new area with the plan's rows emptied first.
#include "../drawing/ui/DialogDriver.h"
#include "ProgettoFixture.h"
#include "core/JobDatabase.h"
#include "core/modLingua.h"
#include "drawing/ui/mSettaAreaDisegno.h"
#include "platform/cad/DrawingControl.h"
#include "platform/cad/PlanShapes.h"
#include "project/PagineFinestra.h"
#include "shell/kit/sdBar.h"
#include "support/Errors.h"
#include "support/ScriptedUserInterface.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextStream>

namespace {

class AreaTest : public ProgettoTest {
protected:
    void SetUp() override { w = apri(false); }
    // The menu command with `passo` run on the dialog's window.
    void comando(std::function<void()> passo) {
        DialogDriver driver(w->dialogoArea(), {std::move(passo)});
        w->mnSettaAreaDisegno_Click();
    }
    std::shared_ptr<Database> db() { return JobDatabase::open(JobFiles::jobDatabasePath(cartella)); }
    void righeDelPiano() {
        auto d = db();
        d->exec("INSERT INTO DatiZone (Zona) VALUES (1)");
        d->exec("INSERT INTO DatiTubi DEFAULT VALUES");
        d->exec("INSERT INTO ZoneCalcSemplificato (IDZona) VALUES (1)");
        d->exec("UPDATE DatiGenerali SET LocaleDisegnato = 1, StatoBtn3 = 1");
    }
    int righe(const char* tabella) {
        return db()
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(QLatin1String(tabella)))
            .toInt();
    }
    ScriptedUiScope ui;
    mProgetto* w = nullptr;
};

} // namespace

TEST_F(AreaTest, CancelLeavesThePlanTheRowsAndTheWindow) {
    righeDelPiano();
    w->piano().Disegno().PosizioneXNodo = 5;
    const QString bordo = w->piano().Disegno().IDLineaBordo;
    const ImpostazioniDisegno prima = w->piano().Disegno();
    comando([&] {
        mSettaAreaDisegno& d = w->dialogoArea();
        EXPECT_EQ(d.txtLatoX->text(), "100.0");
        EXPECT_EQ(d.StartAreaX(), 5); // the node in drawing units
        d.txtLatoX->setText(QStringLiteral("300"));
        d.cmdAnnulla_Click();
    });
    EXPECT_EQ(righe("DatiZone"), 1);
    EXPECT_EQ(righe("ZoneCalcSemplificato"), 1);
    EXPECT_EQ(w->piano().Disegno().IDLineaBordo, bordo);
    EXPECT_EQ(w->piano().Disegno().DimensioneDisegnoH, prima.DimensioneDisegnoH);
    EXPECT_EQ(w->piano().Disegno().PosizioneXNodo, 5);
}

// OK with nothing changed once deleted the whole plan without a word: it changes nothing now, and a
// real change asks first (No the default) when the plan holds anything.
TEST_F(AreaTest, OKWithNothingChangedKeepsThePlanAndAChangeAsksBeforeDeletingIt) {
    righeDelPiano();
    for (int i : {2, 3, 4}) {
        w->pagineFinestra().impostaPulsante(i, true);
    }
    const QString bordo = w->piano().Disegno().IDLineaBordo;
    const auto piuLargo = [&] {
        w->dialogoArea().txtLatoX->setText(QStringLiteral("120"));
        w->dialogoArea().cmdOK_Click();
    };
    comando([&] { w->dialogoArea().cmdOK_Click(); });
    EXPECT_TRUE(ui->boxes().empty());
    ui->answer(MsgBox::No);
    comando(piuLargo);
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_EQ(ui->boxes()[0].text, modLingua::Testo(952) + QLatin1Char('\n') + modLingua::Testo(99));
    EXPECT_EQ(ui->boxes()[0].buttons, MsgBox::YesNo);
    EXPECT_EQ(ui->boxes()[0].defaultButton, 2);
    for (const char* t : {"DatiZone", "DatiTubi", "ZoneCalcSemplificato"}) {
        EXPECT_EQ(righe(t), 1) << t;
    }
    EXPECT_EQ(generale("LocaleDisegnato").toInt(), 1);
    EXPECT_EQ(w->piano().Disegno().IDLineaBordo, bordo);
    EXPECT_EQ(w->piano().Disegno().DimensioneDisegnoH, 100);

    ui->answer(MsgBox::Yes);
    comando(piuLargo);
    for (const char* t : {"DatiZone", "DatiTubi", "ZoneCalcSemplificato"}) {
        EXPECT_EQ(righe(t), 0) << t;
    }
    EXPECT_EQ(generale("LocaleDisegnato").toInt(), 0);
    EXPECT_EQ(generale("StatoBtn3").toInt(), 0);
    EXPECT_FALSE(w->piano().Disegno().IDLineaBordo.isEmpty());
    EXPECT_NE(w->piano().Disegno().IDLineaBordo, bordo);
    for (int i : {2, 3, 4}) {
        EXPECT_FALSE(w->sdOptions()->BottoneAbilitato(qint16(i))) << i;
    }
    EXPECT_EQ(generale("PrimoNodoGrigliaX").toDouble(), 0);
    EXPECT_EQ(generale("DimensioneDisegnoH").toDouble(), 120);
}

// The plan holds nothing but its border: a new area asks nothing.
TEST_F(AreaTest, AnEmptyPlanTakesANewAreaWithoutAQuestion) {
    comando([&] {
        w->dialogoArea().txtLatoY->setText(QStringLiteral("80"));
        w->dialogoArea().cmdOK_Click();
    });
    EXPECT_TRUE(ui->boxes().empty());
    EXPECT_EQ(generale("DimensioneDisegnoV").toDouble(), 80);
}

TEST_F(AreaTest, NewUnitsReadTheNodeInThem) {
    w->piano().Disegno().PosizioneXNodo = 5;
    comando([&] {
        mSettaAreaDisegno& d = w->dialogoArea();
        d.cmbUnita->setCurrentIndex(2);
        d.cmbUnita_Click(2); // cm: the 100 x 100 typed before are now centimetres
        d.cmdOK_Click();
    });
    EXPECT_EQ(w->piano().Disegno().UnitaDisegno, 100);
    EXPECT_DOUBLE_EQ(w->piano().Disegno().PosizioneXNodo, 0.05);
    EXPECT_EQ(generale("Unita").toDouble(), 100);
    EXPECT_DOUBLE_EQ(generale("PosizioneXNodo").toDouble(), 0.05);
}

TEST_F(AreaTest, AVectorDrawingsExtentsBecomeTheAreaAndTheGridsOrigin) {
    const QString dxf = dir.filePath(QStringLiteral("pianta.dxf"));
    {
        QFile f(dxf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
        QTextStream(&f)
            << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n100\n20\n200\n30\n0\n11\n1100\n21\n700\n31\n0\n"
               "0\nENDSEC\n0\nEOF\n";
    }
    ui->answerFile(dxf);
    comando([&] {
        w->dialogoArea().optVett->click();
        w->dialogoArea().cmdOK_Click();
    });
    EXPECT_EQ(generale("OpzioneSfondo").toInt(), 3);
    EXPECT_EQ(generale("DimensioneDisegnoH").toDouble(), 1000);
    EXPECT_EQ(generale("DimensioneDisegnoV").toDouble(), 500);
    EXPECT_EQ(generale("StartX").toDouble(), 100);
    EXPECT_EQ(generale("StartY").toDouble(), 200);
    EXPECT_EQ(generale("PrimoNodoGrigliaX").toDouble(), 100);
    EXPECT_EQ(generale("PrimoNodoGrigliaY").toDouble(), 200);
    EXPECT_EQ(generale("PosizioneXNodo").toDouble(), 100);
}

// After a change onto a DXF background the plan shows the drawing exactly inside the new border, with
// the grid starting from its corner. VENTILARI_SCREENSHOTS names a folder for a picture of the window.
TEST_F(AreaTest, ADxfBackgroundLiesInsideTheNewBorder) {
    const QString dxf = dir.filePath(QStringLiteral("capannone.dxf"));
    {
        QFile f(dxf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
        QTextStream out(&f);
        out << "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nMURI\n70\n0\n62\n1\n6\nCONTINUOUS\n"
               "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
        // The outer walls, an inner wall at x = 650 (between grid lines) and a column.
        const double walls[][4] = {{100, 200, 1100, 200},
                                   {1100, 200, 1100, 700},
                                   {1100, 700, 100, 700},
                                   {100, 700, 100, 200},
                                   {650, 200, 650, 550}};
        for (const auto& w : walls) {
            out << "0\nLINE\n8\nMURI\n10\n"
                << w[0] << "\n20\n"
                << w[1] << "\n11\n"
                << w[2] << "\n21\n"
                << w[3] << "\n";
        }
        out << "0\nCIRCLE\n8\nMURI\n10\n350\n20\n450\n40\n25\n0\nENDSEC\n0\nEOF\n";
    }
    // A grid of 100 units, shown.
    w->piano().Disegno().PassoHGrid = w->piano().Disegno().PassoVGrid = 100;
    w->piano().Disegno().GrigliaAttiva = true;
    ui->answerFile(dxf);
    comando([&] {
        w->dialogoArea().optVett->click();
        w->dialogoArea().cmdOK_Click();
    });
    w->resize(1000, 700);
    w->show();
    w->sdOptions()->BtnClick(1, QString());
    QApplication::processEvents();

    DrawingControl& dbc = *w->DBC();
    DrawingStore principale;
    principale.OpenDrawingDb(base("DBCMain"));
    ShapeList bordo;
    PlanShapeBuilder(*principale.table()).addEntity(w->piano().Disegno().IDLineaBordo.toUtf8(), bordo);
    ASSERT_TRUE(bordo.hasBounds);
    EXPECT_EQ(bordo.bounds, QRectF(QPointF(100, 200), QPointF(1100, 700)));
    EXPECT_EQ(generale("PrimoNodoGrigliaX").toDouble(), 100);
    EXPECT_EQ(generale("PrimoNodoGrigliaY").toDouble(), 200);
    // The grid, painted first, runs from the border's corner to its opposite corner.
    ASSERT_FALSE(dbc.passes().empty());
    EXPECT_EQ(dbc.passes().front().bounds, bordo.bounds);
    // The inner wall of the background is painted in its layer's red where the drawing has it, the
    // right way up (it runs from the bottom side to y = 550).
    const QImage plan = dbc.renderImage();
    const QPoint muro = dbc.toPixel(QPointF(650, 250)).toPoint();
    ASSERT_TRUE(plan.rect().adjusted(1, 0, -1, 0).contains(muro));
    bool rosso = false;
    for (int dx = -1; dx <= 1; ++dx) {
        rosso = rosso || (plan.pixel(muro + QPoint(dx, 0)) & 0xffffff) == 0xff0000u;
    }
    EXPECT_TRUE(rosso);

    const QString cartella = qEnvironmentVariable("VENTILARI_SCREENSHOTS");
    if (!cartella.isEmpty()) {
        w->grab().save(cartella + QStringLiteral("/area-dxf-plan.png"));
    }
}

TEST_F(AreaTest, AFailureEmptyingTheRowsChangesNothing) {
    righeDelPiano();
    db()->exec("CREATE TRIGGER blocca BEFORE DELETE ON DatiZone BEGIN SELECT RAISE(ABORT, 'bloccato'); END");
    const QString bordo = w->piano().Disegno().IDLineaBordo;
    ui->answer(MsgBox::Yes);
    EXPECT_TRUE(throwsAppError(30003, [&] {
        comando([&] {
            w->dialogoArea().cmbUnita->setCurrentIndex(2);
            w->dialogoArea().cmbUnita_Click(2);
            w->dialogoArea().cmdOK_Click();
        });
    }));
    EXPECT_EQ(righe("DatiZone"), 1);
    EXPECT_EQ(righe("DatiTubi"), 1);
    EXPECT_EQ(generale("LocaleDisegnato").toInt(), 1);
    EXPECT_EQ(w->piano().Disegno().UnitaDisegno, 1);
    EXPECT_EQ(w->piano().Disegno().IDLineaBordo, bordo);
}
