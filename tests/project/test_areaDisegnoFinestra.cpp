// The change of the drawing area from the project window: the dialog filled from the window, cancel,
// and the plan started anew on the new area with the plan's rows emptied first.
#include "../drawing/ui/DialogDriver.h"
#include "ProgettoFixture.h"
#include "core/JobDatabase.h"
#include "drawing/ui/mSettaAreaDisegno.h"
#include "project/PagineFinestra.h"
#include "shell/kit/sdBar.h"
#include "support/Errors.h"
#include "support/ScriptedUserInterface.h"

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
    w->Disegno.PosizioneXNodo = 5;
    const QString bordo = w->Disegno.IDLineaBordo;
    const ImpostazioniDisegno prima = w->Disegno;
    comando([&] {
        mSettaAreaDisegno& d = w->dialogoArea();
        EXPECT_EQ(d.txtLatoX->text(), "100.0");
        EXPECT_EQ(d.StartAreaX(), 5); // the node in drawing units
        d.txtLatoX->setText(QStringLiteral("300"));
        d.cmdAnnulla_Click();
    });
    EXPECT_EQ(righe("DatiZone"), 1);
    EXPECT_EQ(righe("ZoneCalcSemplificato"), 1);
    EXPECT_EQ(w->Disegno.IDLineaBordo, bordo);
    EXPECT_EQ(w->Disegno.DimensioneDisegnoH, prima.DimensioneDisegnoH);
    EXPECT_EQ(w->Disegno.PosizioneXNodo, 5);
}

TEST_F(AreaTest, OKStartsThePlanAnewEvenWithoutAChange) {
    righeDelPiano();
    for (int i : {2, 3, 4}) {
        w->pagineFinestra().impostaPulsante(i, true);
    }
    const QString bordo = w->Disegno.IDLineaBordo;
    comando([&] { w->dialogoArea().cmdOK_Click(); });
    for (const char* t : {"DatiZone", "DatiTubi", "ZoneCalcSemplificato"}) {
        EXPECT_EQ(righe(t), 0) << t;
    }
    EXPECT_EQ(generale("LocaleDisegnato").toInt(), 0);
    EXPECT_EQ(generale("StatoBtn3").toInt(), 0);
    EXPECT_FALSE(w->Disegno.IDLineaBordo.isEmpty());
    EXPECT_NE(w->Disegno.IDLineaBordo, bordo);
    for (int i : {2, 3, 4}) {
        EXPECT_FALSE(w->sdOptions()->BottoneAbilitato(qint16(i))) << i;
    }
    EXPECT_EQ(generale("PrimoNodoGrigliaX").toDouble(), 0);
    EXPECT_EQ(generale("DimensioneDisegnoH").toDouble(), 100);
}

TEST_F(AreaTest, NewUnitsReadTheNodeInThem) {
    w->Disegno.PosizioneXNodo = 5;
    comando([&] {
        mSettaAreaDisegno& d = w->dialogoArea();
        d.cmbUnita->setCurrentIndex(2);
        d.cmbUnita_Click(2); // cm: the 100 x 100 typed before are now centimetres
        d.cmdOK_Click();
    });
    EXPECT_EQ(w->Disegno.UnitaDisegno, 100);
    EXPECT_DOUBLE_EQ(w->Disegno.PosizioneXNodo, 0.05);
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

TEST_F(AreaTest, AFailureEmptyingTheRowsChangesNothing) {
    righeDelPiano();
    db()->exec("CREATE TRIGGER blocca BEFORE DELETE ON DatiZone BEGIN SELECT RAISE(ABORT, 'bloccato'); END");
    const QString bordo = w->Disegno.IDLineaBordo;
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
    EXPECT_EQ(w->Disegno.UnitaDisegno, 1);
    EXPECT_EQ(w->Disegno.IDLineaBordo, bordo);
}
