// Closing a job window while one of its commands waits for a point on the plan: the pick is cancelled,
// the command ends, and only then does the window go, so that nothing of it is used after it is gone.
// Another open job stays open and answers as before.
#include "ProgettoFixture.h"
#include "platform/cad/DrawingControl.h"
#include "project/MenuProgetto.h"
#include "project/PagineFinestra.h"
#include "shell/mMain.h"
#include "support/DrawingReader.h"
#include "support/ScriptedUserInterface.h"

#include <QAction>
#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace {

class ChiusuraDuranteScelta : public ProgettoTest {
protected:
    // Another job folder beside the first.
    QString altraCartella() {
        const QString altra = dir.filePath(QStringLiteral("Officina%1").arg(++altre_));
        QDir().mkpath(altra);
        EXPECT_TRUE(
            QFile::copy(buildDir() + QStringLiteral("/Master/Master.dat"), JobFiles::jobDatabasePath(altra)));
        QFile(JobFiles::jobDatabasePath(altra)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        return altra;
    }
    // A window shown on its building page with a 20 x 10 outline, ready for the pillar command.
    mProgetto* apriConContorno() {
        scriviGenerale("LocaleDisegnato", 1);
        mProgetto* w = apri(false);
        {
            DrawingStore s;
            s.OpenDrawingDb(w->piano().percorsi().NomeDBGraficoMAIN);
            s.SetCurrentLayer(QStringLiteral("LOCALE"));
            s.BeginPolygon(QString(), 7, QString());
            for (const auto& [x, y] : {std::pair{0.0, 0.0}, {0.0, 10.0}, {20.0, 10.0}, {20.0, 0.0}}) {
                s.AddVertex(x, y);
            }
        }
        w->resize(1000, 700);
        w->show();
        w->pagineFinestra().sdOptions_BtnClick(1);
        return w;
    }
    static QAction* voce(mProgetto& w, const char* nome) {
        return w.pagineFinestra().menu()->azione(QLatin1String(nome));
    }
    // Lets the closes that waited for their command run, and the windows they closed go.
    static void lasciaFinire() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

private:
    int altre_ = 0;
};

// The commands that wait for a picked point, each started as the user starts it; `durante` runs while
// the point is awaited.
struct Scelta {
    const char* nome;
    std::function<void(mProgetto&, const std::function<void()>& durante)> avvia;
};

const Scelta Scelte[] = {
    {"Pilastri > Disegna pilastri",
     [](mProgetto& w, const std::function<void()>& durante) {
         QTimer::singleShot(0, durante);
         w.pagineFinestra().menu()->azione(QStringLiteral("mnDisegnaPilastri"))->trigger();
     }},
    {"Zone > Cancella Zona",
     [](mProgetto& w, const std::function<void()>& durante) {
         // The item is offered once a zone exists: one drawn by two clicks.
         w.pagineFinestra().menu()->azione(QStringLiteral("mnCreaZona"))->trigger();
         emit w.DBC()->Click(1, 2, 2);
         emit w.DBC()->MouseMove(8, 6);
         emit w.DBC()->Click(1, 8, 6);
         QAction* cancella = w.pagineFinestra().menu()->azione(QStringLiteral("mnCancellaZona"));
         ASSERT_TRUE(cancella->isEnabled());
         QTimer::singleShot(0, durante);
         cancella->trigger();
     }},
    {"the grid dialog's Definisci <",
     [](mProgetto& w, const std::function<void()>& durante) {
         QTimer::singleShot(0, &w, [&w, durante] {
             ASSERT_NE(w.dialogoGriglia().finestra(), nullptr);
             QTimer::singleShot(0, durante);
             w.dialogoGriglia().bntPick->click();
         });
         w.pagineFinestra().menu()->azione(QStringLiteral("mnImpostaGriglia"))->trigger();
     }},
};

} // namespace

TEST_F(ChiusuraDuranteScelta, ClosingTheWindowDuringAPickClosesItCleanlyAndLeavesTheOtherJobOpen) {
    // How the user closes the window: its close box, or its own File > Esci.
    const struct {
        const char* nome;
        std::function<void(mProgetto&)> chiudi;
    } chiusure[] = {
        {"close box", [](mProgetto& w) { w.close(); }},
        {"File > Esci", [](mProgetto& w) { voce(w, "mnEsci")->trigger(); }},
    };
    mMain principale;
    principale.resize(1200, 800);
    principale.show();
    ospite = &principale;
    const QString primaCartella = cartella;
    cartella = altraCartella();
    QPointer<mProgetto> altro = apri(false);
    cartella = primaCartella;
    for (const Scelta& scelta : Scelte) {
        for (const auto& chiusura : chiusure) {
            SCOPED_TRACE(std::string(scelta.nome) + ", " + chiusura.nome);
            ScriptedUiScope ui;
            QPointer<mProgetto> w = apriConContorno();
            bool inAttesa = false;
            scelta.avvia(*w, [&] {
                inAttesa = w && w->DBC()->inModalInput();
                chiusura.chiudi(*w);
            });
            EXPECT_TRUE(inAttesa) << "the close came while the point was awaited";
            lasciaFinire();
            EXPECT_TRUE(w.isNull()) << "the window closed once its command had ended";
            EXPECT_TRUE(ui->boxes().empty());

            // The other job is open and its plan answers a pick.
            ASSERT_FALSE(altro.isNull());
            altro->DBC()->queueInput(DrawingControl::InputPoint, 3, 4);
            double x = 0, y = 0;
            altro->DBC()->GetPoint(QString(), x, y);
            EXPECT_EQ(altro->DBC()->LastInputCode(), DrawingControl::InputPoint);
            EXPECT_EQ(QPointF(x, y), QPointF(3, 4));
        }
    }
    EXPECT_FALSE(altro.isNull());
}

TEST_F(ChiusuraDuranteScelta, TheMainWindowsExitDuringAPickClosesEveryJobAndThenTheProgram) {
    for (const Scelta& scelta : Scelte) {
        SCOPED_TRACE(scelta.nome);
        ScriptedUiScope ui;
        mMain principale;
        principale.resize(1200, 800);
        principale.show();
        ospite = &principale;
        const QString primaCartella = cartella;
        cartella = altraCartella();
        QPointer<mProgetto> altro = apri(false);
        cartella = primaCartella;
        QPointer<mProgetto> w = apriConContorno();
        bool inAttesa = false;
        scelta.avvia(*w, [&] {
            inAttesa = w && w->DBC()->inModalInput();
            principale.mnEsci_Click();
        });
        EXPECT_TRUE(inAttesa);
        lasciaFinire();
        EXPECT_TRUE(w.isNull());
        EXPECT_TRUE(altro.isNull());
        EXPECT_FALSE(principale.isVisible()) << "the program's window closed after its jobs";
        EXPECT_FALSE(TabellaProgetti::instance().CiSonoProgettiAperti());
        ospite = nullptr;
    }
}
