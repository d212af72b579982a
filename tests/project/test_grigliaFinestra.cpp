// The grid and snap settings of a project window: the dialog command, the node picked on the plan, the
// dialog's OK, and the command lock of the pillar commands.
#include "../drawing/ui/DialogDriver.h"
#include "OspiteStato.h"
#include "ProgettoFixture.h"
#include "core/modLingua.h"
#include "drawing/ui/mPassiGrigliaESnap.h"
#include "platform/cad/DrawingControl.h"
#include "project/MenuProgetto.h"
#include "project/PagineFinestra.h"
#include "shell/kit/sdBar.h"
#include "support/DrawingReader.h"
#include "support/ScriptedUserInterface.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

namespace {

// The vertical grid lines' x, in record order.
QList<double> verticali(const QString& path) {
    // A line counts as vertical when both ends have the same stored x, compared without tolerance.
    // The diagonal mark left by marcaGriglia is therefore never in the result.
    QList<double> xs;
    for (const auto& r : drawingRows(path, QStringLiteral("E"))) {
        if (r[QStringLiteral("VX1")] == r[QStringLiteral("VX2")]) {
            xs << r[QStringLiteral("VX1")].toDouble();
        }
    }
    return xs;
}

// Gives each test a newly opened project window and a way to tell whether its grid database was
// made again: a mark is put in the database, the dialog is run, and the mark is looked for
// afterwards.
class GrigliaTest : public ProgettoTest {
protected:
    void SetUp() override {
        // The host is set before the window is opened; the pick test later reads the prompt from
        // it.
        ospite = &host;
        w = apri(false);
    }
    // A line the grid database holds only until it is made anew.
    void marcaGriglia() {
        // The mark goes straight into the file through a separate store, so the window's own
        // settings do not change and the dialog has no difference to notice.
        DrawingStore store;
        store.OpenDrawingDb(w->piano().percorsi().NomeDBGraficoGRID);
        store.SetCurrentLayer(QStringLiteral("0"));
        store.AddLine(QStringLiteral("marca"), -1, -1, -2, -2);
        store.OpenDrawingDb(QString());
    }
    bool grigliaMarcata() const {
        // The mark is known by its first x alone, so a grid drawn in these tests must not have a
        // line starting at -1.
        for (const auto& r : drawingRows(w->piano().percorsi().NomeDBGraficoGRID, QStringLiteral("E"))) {
            if (r[QStringLiteral("VX1")] == QLatin1String("-1")) {
                return true;
            }
        }
        return false;
    }
    // The dialog shown by the menu command, with `passi` run on its showings; returns once the timer
    // that brings the dialog back has nothing left to do.
    void comandoGriglia(std::deque<std::function<void()>> passi) {
        // The driver has to exist before the command runs, since the dialog can open inside the
        // click, and it must live through the loop below to serve the later showings.
        DialogDriver driver(w->dialogoGriglia(), std::move(passi));
        w->mnImpostaGriglia_Click();
        QElapsedTimer t;
        t.start();
        // After a pick the dialog closes and a timer brings it back, so the command can return
        // while work is still pending. Events are pumped until the timer is idle and no dialog
        // window is left; the five-second limit keeps a stuck dialog from hanging the run.
        while ((w->timerRiapriGriglia()->isActive() || w->dialogoGriglia().finestra() != nullptr) &&
               t.elapsed() < 5000) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }
    void digita(int casella, const char* testo) {
        // Box 0 is the horizontal grid step, 2 and 3 are the node's x and y, and 4 is the
        // horizontal snap step.
        w->dialogoGriglia().caselle[casella]->setText(QString::fromUtf8(testo));
    }

    OspiteStato host;
    mProgetto* w = nullptr;
};

} // namespace

TEST_F(GrigliaTest, TheMenuItemOpensTheDialogFilledFromTheWindow) {
    // The two values show the different formats: steps have two decimals (2.5 gives 2.50), node
    // positions four, rounded (1.23456 gives 1.2346).
    w->piano().Disegno().PassoHGrid = 2.5;
    w->piano().Disegno().PosizioneXNodo = 1.23456;
    QAction* voce = w->pagineFinestra().menu()->azione(QStringLiteral("mnImpostaGriglia"));
    // Page 1 hides it (and Qt disables a hidden item); the drawing pages show it.
    voce->setVisible(true);
    ASSERT_TRUE(voce->isEnabled());
    DialogDriver driver(w->dialogoGriglia(), {[&] {
                            const auto& d = w->dialogoGriglia();
                            EXPECT_EQ(d.caselle[0]->text(), QStringLiteral("2.50"));
                            EXPECT_EQ(d.caselle[2]->text(), QStringLiteral("1.2346"));
                            EXPECT_EQ(d.etichetteUnita[5]->text(), QStringLiteral("m"));
                            EXPECT_EQ(d.ValoreUnita(), w->piano().Disegno().UnitaDisegno);
                            d.cmdAnnulla->click();
                        }});
    // The dialog is shown and cancelled before trigger returns, so the showings can be counted
    // straight away.
    voce->trigger();
    EXPECT_EQ(driver.showings(), 1);
}

TEST_F(GrigliaTest, OKWithoutChangesKeepsTheGridAndWritesTheTenFields) {
    marcaGriglia();
    // Only the stored row is changed, to values the window does not hold. OK must overwrite them
    // from the window even though nothing was edited, which shows that the fields are written in
    // any case.
    scriviGenerale("PrimoNodoSnapX", 999.0);
    scriviGenerale("PassoHGrid", 7.0);
    const std::size_t passate = w->DBC()->passes().size();
    comandoGriglia({[&] { w->dialogoGriglia().cmdOK->click(); }});
    EXPECT_TRUE(grigliaMarcata()) << "no new grid database";
    EXPECT_EQ(w->DBC()->passes().size(), passate) << "no redraw";
    EXPECT_EQ(generale("PassoHGrid").toDouble(), w->piano().Disegno().PassoHGrid);
    EXPECT_EQ(generale("PrimoNodoSnapX").toDouble(), w->piano().Disegno().PrimoNodoSnapX);
}

TEST_F(GrigliaTest, ANewSnapStepMovesOnlyTheSnapLattice) {
    marcaGriglia();
    // Set before the dialog opens, so the node is already in its box and the snap step is the only
    // difference OK finds. The halves in these notes go to the even number, hence 3.5 up and 2.5
    // down.
    w->piano().Disegno().PosizioneXNodo = 3; // 3 steps of 1 m: 3.5 rounds to 4
    comandoGriglia({[&] {
        // A comma is accepted as the decimal sign; the node cases of the next test use a point.
        digita(4, "1,5"); // 2 steps: 2.5 rounds to 2
        w->dialogoGriglia().cmdOK->click();
    }});
    EXPECT_TRUE(grigliaMarcata());
    EXPECT_EQ(w->piano().Disegno().PassoHSnap, 1.5);
    // The node at 3 m is exactly two steps of 1.5 m from the origin, so the first snap node falls
    // on the origin itself.
    EXPECT_EQ(w->piano().Disegno().PrimoNodoSnapX, w->piano().Disegno().StartX);
    EXPECT_EQ(generale("PassoHSnap").toDouble(), 1.5);
    EXPECT_EQ(generale("PrimoNodoSnapX").toDouble(), w->piano().Disegno().StartX);
}

TEST_F(GrigliaTest, ANewGridIsDrawnThroughTheNode) {
    marcaGriglia();
    const double u = w->piano().Disegno().UnitaDisegno;
    const double x0 = w->piano().Disegno().StartX;
    // Node -> first grid node, in steps of 2 m after the origin.
    const struct {
        // Whole steps drop out and the rest is the offset: 4.6 / 2 is 2.3 steps, which leaves 0.3,
        // and 6 / 2 leaves 0. A node before the origin is brought forward by a step: -0.5 / 2 is
        // -0.25, which becomes 0.75.
        const char* nodo;
        double primo;
    } casi[] = {{"0", 0}, {"4.6", 0.3}, {"-0.5", 0.75}, {"6", 0}};
    for (const auto& caso : casi) {
        comandoGriglia({[&] {
            digita(0, "2");
            digita(2, caso.nodo);
            w->dialogoGriglia().cmdOK->click();
        }});
        // The dialog works in metres and the plan in drawing units, hence the factor u. For 4.6
        // the first line lies 0.3 * 2 = 0.6 m after the origin.
        EXPECT_NEAR(w->piano().Disegno().PrimoNodoGrigliaX, x0 + caso.primo * 2 * u, 1e-9) << caso.nodo;
        // The line actually drawn is checked too, with a wider tolerance because its x is read
        // back from the database.
        EXPECT_NEAR(verticali(w->piano().percorsi().NomeDBGraficoGRID).value(0), x0 + caso.primo * 2 * u,
                    1e-6)
            << caso.nodo;
        // The node is stored in metres as typed, while the first grid node is stored as a plan
        // coordinate.
        EXPECT_EQ(generale("PosizioneXNodo").toDouble(), QString::fromUtf8(caso.nodo).toDouble());
        EXPECT_EQ(generale("PrimoNodoGrigliaX").toDouble(), w->piano().Disegno().PrimoNodoGrigliaX);
    }
    EXPECT_FALSE(grigliaMarcata()) << "the grid database was made anew";
    EXPECT_EQ(drawingRows(w->piano().percorsi().NomeDBGraficoGRID, QStringLiteral("L")).size(), 2u)
        << "layers 0 and GRIGLIA";
}

TEST_F(GrigliaTest, ThePickedNodeComesBackInTheDialogAndOKDrawsTheGridThroughIt) {
    marcaGriglia();
    const double u = w->piano().Disegno().UnitaDisegno;
    // The point is queued before the command so that it is waiting when the pick asks for it. It
    // is given in drawing units; the dialog must show it divided by u, as 5 and 7.
    w->DBC()->queueInput(DrawingControl::InputPoint, 5 * u, 7 * u);
    comandoGriglia({[&] {
                        digita(0, "9"); // typed before the pick: lost
                        w->dialogoGriglia().bntPick->click();
                    },
                    [&] {
                        // The dialog is filled again from the window, whose step is still 2,
                        // because the 9 was never confirmed with OK.
                        EXPECT_EQ(w->dialogoGriglia().caselle[0]->text(), QStringLiteral("2.00"));
                        EXPECT_EQ(w->dialogoGriglia().caselle[2]->text(), QStringLiteral("5.0000"));
                        EXPECT_EQ(w->dialogoGriglia().caselle[3]->text(), QStringLiteral("7.0000"));
                        w->dialogoGriglia().cmdOK->click();
                    }});
    EXPECT_EQ(host.stato, modLingua::Testo(683)) << "the prompt stays";
    EXPECT_EQ(w->piano().Disegno().PosizioneXNodo, 5);
    EXPECT_FALSE(grigliaMarcata()) << "the picked node regenerates the grid, the same value returned or not";
    EXPECT_EQ(generale("PosizioneYNodo").toDouble(), 7);
    // 5 m is 2.5 steps of 2 m; the half step left over puts the first grid node 1 m after the
    // origin.
    EXPECT_NEAR(w->piano().Disegno().PrimoNodoGrigliaX, w->piano().Disegno().StartX + 1 * u, 1e-9);
}

TEST_F(GrigliaTest, AnAbandonedPickBringsTheDialogBackWithTheOldNode) {
    // The node changes in memory only, and the grid is not redrawn through it. The mark must still
    // survive, because OK looks for a change made through the dialog and not for a grid that
    // differs from the settings.
    w->piano().Disegno().PosizioneXNodo = 1.5;
    marcaGriglia();
    // A cancelled input still has to bring the dialog back, so a second step is needed to close
    // it.
    w->DBC()->queueInput(DrawingControl::InputCancelled);
    comandoGriglia({[&] { w->dialogoGriglia().bntPick->click(); },
                    [&] {
                        EXPECT_EQ(w->dialogoGriglia().caselle[2]->text(), QStringLiteral("1.5000"));
                        w->dialogoGriglia().cmdOK->click();
                    }});
    EXPECT_EQ(w->piano().Disegno().PosizioneXNodo, 1.5);
    EXPECT_TRUE(grigliaMarcata()) << "nothing picked, nothing changed: the grid stays";
}

TEST_F(GrigliaTest, TheLockDisablesEveryButtonAndTheFourMenusAndTheUnlockRestores) {
    sdBar* bar = w->sdOptions();
    // The value is used as the last button index, which is why the loops include it.
    const qint16 ultimo = bar->NumBottoni();
    std::vector<bool> prima;
    for (qint16 i = 0; i <= ultimo; ++i) {
        prima.push_back(bar->BottoneAbilitato(i));
    }
    // A new job without zones: the zone pages are closed.
    ASSERT_FALSE(bar->BottoneAbilitato(2));
    ASSERT_TRUE(bar->BottonePremuto(0));
    w->DisabilitaComandi();
    // If this call saved the states again, it would save them all as disabled and the unlock would
    // have nothing to restore.
    w->DisabilitaComandi(); // a second lock keeps the saved states
    for (qint16 i = 0; i <= ultimo; ++i) {
        EXPECT_FALSE(bar->BottoneAbilitato(i)) << i;
    }
    for (const char* nome : {"mnModifica", "mnLocale", "mnZone", "mnDisegno"}) {
        EXPECT_FALSE(w->pagineFinestra().menu()->menu(QLatin1String(nome))->isEnabled()) << nome;
    }
    // One unlock undoes both locks, so locks are not counted. Button 2 must come back disabled, as
    // it was before.
    w->AbilitaComandi();
    for (qint16 i = 0; i <= ultimo; ++i) {
        EXPECT_EQ(bar->BottoneAbilitato(i), prima[i]) << i;
    }
    for (const char* nome : {"mnModifica", "mnLocale", "mnZone", "mnDisegno"}) {
        EXPECT_TRUE(w->pagineFinestra().menu()->menu(QLatin1String(nome))->isEnabled()) << nome;
    }
}
