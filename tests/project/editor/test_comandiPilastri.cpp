// The pillar commands on a real job with a drawn building outline, driven with queued points: the
// loops, the lock, the pick and its copies in the working database, the messages and their timers.
#include "../../support/ScriptedUserInterface.h"
#include "EditorFixture.h"
#include "core/AppError.h"
#include "core/modLingua.h"
#include "platform/cad/DrawingCanvas.h"
#include "project/editor/comandi/Pilastri.h"
#include "project/editor/comandi/TabellaComandi.h"
#include "project/editor/comandi/Vestizione.h"
#include "project/editor/comandi/Zona.h"
#include "support/DrawingReader.h"

#include <QTimer>

using modLingua::Testo;

namespace {

constexpr int Punto = DrawingControl::InputPoint;
constexpr int Annulla = DrawingControl::InputCancelled;

using Comando = void (*)(PlanEditor&);

class Pilastri : public EditorTest {
protected:
    // The outline (0, 0) (0, 9.7) (20.3, 9.7) (20.3, 0) m in the drawing units u, and the view fitted
    // to the window (0, 0)-(40, 30) m, so that the pick aperture of 20 pixels is 1 m.
    void locale(double u = 1) {
        piano.Disegno().UnitaDisegno = u;
        dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoMAIN);
        dbc.SetCurrentLayer(QStringLiteral("LOCALE"));
        dbc.BeginPolygon(QString(), 7, QString());
        for (const auto& [x, y] : {std::pair{0.0, 0.0}, {0.0, 9.7}, {20.3, 9.7}, {20.3, 0.0}}) {
            dbc.AddVertex(x * u, y * u);
        }
        dbc.OpenDrawingDb(QString());
        vista(0, 0, 40 * u, 30 * u);
    }
    void vista(double x1, double y1, double x2, double y2) {
        dbc.queueInput(Punto, x1, y1);
        dbc.queueInput(Punto, x2, y2);
        dbc.Zoom(2);
    }
    // The next point inputs: each a point, or Annulla.
    void coda(std::initializer_list<std::tuple<int, double, double>> input) {
        for (const auto& [code, x, y] : input) {
            dbc.queueInput(code, x, y);
        }
    }
    // Pillars placed by the command, and what it recorded forgotten.
    void metti(std::initializer_list<std::pair<double, double>> punti) {
        for (const auto& [x, y] : punti) {
            dbc.queueInput(Punto, x, y);
        }
        dbc.queueInput(Annulla);
        Avvii::mnDisegnaPilastri(editor);
        host.prompts.clear();
        host.calls.clear();
        host.timers.clear();
    }
    std::vector<DrawingRow> pilastri() {
        std::vector<DrawingRow> rows;
        for (const DrawingRow& r : drawingRows(piano.percorsi().NomeDBGraficoMAIN, QStringLiteral("E"))) {
            if (r.value(QStringLiteral("LAYER")) == QLatin1String("3")) {
                rows.push_back(r);
            }
        }
        return rows;
    }
    // The pillars' centres as the database holds them, "x y" each.
    QStringList posizioni() {
        QStringList p;
        for (const DrawingRow& r : pilastri()) {
            p << summary(r, {"VX1", "VY1"});
        }
        return p;
    }
    // What a pick may leave in the working database: an entity, or the copies' block.
    QStringList restiAppoggio() {
        QStringList resti;
        for (const DrawingRow& r : drawingRows(piano.percorsi().NomeDBGraficoAPP)) {
            if (r.value(QStringLiteral("SECTION")) == QLatin1String("E")) {
                resti << QStringLiteral("E") + r.value(QStringLiteral("ID"));
            } else if (r.value(QStringLiteral("SECTION")) == QLatin1String("N") &&
                       r.value(QStringLiteral("DESCR")) == QLatin1String("PILASTRO")) {
                resti << QStringLiteral("N PILASTRO");
            }
        }
        return resti;
    }
    const QStringList blocco{QStringLiteral("DisabilitaComandi"), QStringLiteral("AbilitaComandi")};
    ScriptedUiScope ui;
};

} // namespace

TEST_F(Pilastri, AnInputEndedWithoutAPointAtTheStartDoesNothingButLockAndUnlock) {
    locale();
    metti({{5, 5}});
    struct Caso {
        const char* nome;
        Comando comando;
        int prompt;
    } casi[] = {
        {"disegna", Avvii::mnDisegnaPilastri, 639},
        {"cancella", Avvii::mnCancellaPilastri, 641},
        {"sposta", Avvii::mnSpostaPilastro, 643},
    };
    editor.ArmaComando(
        std::make_unique<ComandoZona>(editor)); // an armed command is not the pillar commands' business
    // Esc or the right button, and any code other than a point.
    for (const int codice : {Annulla, 0}) {
        for (const Caso& c : casi) {
            SCOPED_TRACE(std::string(c.nome) + " " + std::to_string(codice));
            dbc.queueInput(codice, 5, 5);
            c.comando(editor);
            EXPECT_EQ(host.prompts, (QStringList{Testo(c.prompt), QString()}));
            EXPECT_EQ(host.calls, blocco);
            EXPECT_EQ(host.redraws, 0);
            EXPECT_TRUE(host.timers.empty());
            EXPECT_EQ(editor.StatoComando(), 5);
            EXPECT_EQ(posizioni(), QStringList{QStringLiteral("5 5")});
            EXPECT_TRUE(restiAppoggio().isEmpty());
            EXPECT_FALSE(dbc.isOpen());
            host.prompts.clear();
            host.calls.clear();
        }
    }
}

TEST_F(Pilastri, OneRunPlacesAPillarAtEveryPointUntilAnInputIsCancelled) {
    locale();
    coda({{Punto, 2, 2}, {Punto, 5.5, 3.25}, {Punto, 18, 8}, {Annulla, 0, 0}});
    Avvii::mnDisegnaPilastri(editor);
    EXPECT_EQ(posizioni(), (QStringList{"2 2", "5.5 3.25", "18 8"}));
    for (const DrawingRow& r : pilastri()) {
        EXPECT_EQ(r.value(QStringLiteral("DESCR")), QStringLiteral("INSERT    ") + blocchiMain.pilastro);
        EXPECT_EQ(summary(r, {"VX2", "VY2", "RAD"}), QStringLiteral("1 1 0"));
    }
    // Each drawn at once in its own colour; the view is not regenerated.
    EXPECT_EQ(dbc.overlay().size(), 3u);
    EXPECT_EQ(host.redraws, 0);
    EXPECT_EQ(host.prompts, (QStringList{Testo(639), QString()}));
    EXPECT_EQ(host.calls, blocco);
    EXPECT_TRUE(restiAppoggio().isEmpty());
}

// From the menu a pillar command is one step: its inputs, picks and writes share the drawing the step
// keeps open, so a drawing is opened again only after the control worked on another one (the inside
// test and the pick work in the working drawing, the redraw paints the unit-heater drawing).
TEST_F(Pilastri, AsOneStepACommandOpensADrawingOnlyWhenItComesBackToIt) {
    locale();
    metti({{5, 5}});
    struct Caso {
        const char* nome;
        Comando comando;
        std::initializer_list<std::tuple<int, double, double>> punti;
        int main, appoggio, termo;
    } casi[] = {
        // Per pillar: the main drawing after the inside test, the working drawing for it.
        {"tre pilastri",
         Avvii::mnDisegnaPilastri,
         {{Punto, 2, 2}, {Punto, 6, 3}, {Punto, 18, 8}, {Annulla, 0, 0}},
         4,
         3,
         0},
        // The pick, the deletion, the redraw.
        {"cancella", Avvii::mnCancellaPilastri, {{Punto, 2, 2}}, 2, 1, 1},
        // The pick, the second point, the inside test, the write, the redraw.
        {"sposta", Avvii::mnSpostaPilastro, {{Punto, 5, 5}, {Punto, 7, 6}}, 3, 2, 1},
    };
    const PianoLavoro::Percorsi& p = piano.percorsi();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        coda(c.punti);
        dbc.clearOpenCounts();
        editor.eseguiPasso([&] { c.comando(editor); });
        EXPECT_LE(dbc.openCount(p.NomeDBGraficoMAIN), c.main);
        EXPECT_LE(dbc.openCount(p.NomeDBGraficoAPP), c.appoggio);
        EXPECT_LE(dbc.openCount(p.NomeDBGraficoTERMO), c.termo);
        EXPECT_FALSE(dbc.isOpen());
        EXPECT_TRUE(restiAppoggio().isEmpty());
    }
    EXPECT_EQ(posizioni(), (QStringList{"7 6", "6 3", "18 8"}));
}

TEST_F(Pilastri, WithSnapTheCentreIsTheSnapNodeAndTheInsideTestTakesTheSnappedPoint) {
    locale();
    piano.Disegno().SnapAttivo = true;
    piano.Disegno().PassoHSnap = piano.Disegno().PassoVSnap = 1;
    // (20.4, 5.2) lies outside and its node (20, 5) inside; (3.4, 9.6) inside and its node (3, 10)
    // outside.
    coda({{Punto, 20.4, 5.2}, {Punto, 3.4, 9.6}, {Annulla, 0, 0}});
    Avvii::mnDisegnaPilastri(editor);
    EXPECT_EQ(posizioni(), QStringList{QStringLiteral("20 5")});
    EXPECT_EQ(host.prompts, (QStringList{Testo(639), Testo(640), QString()}));
}

// A point outside: the reason stays, whatever the time, until the mouse moves after the refusal's
// pause; then the loop's prompt is back. The next point can be given meanwhile.
TEST_F(Pilastri, APointOutsideIsRefusedUntilTheMouseMovesWhileTheNextPointCanAlreadyBeGiven) {
    locale();
    DrawingCanvas canvas(&dbc);
    canvas.show();
    // The refused point, then one given during the message; the next input waits for the user.
    coda({{Punto, 30, 5}, {Punto, 6, 4}});
    QStringList rifiutato, dopoLaPausa, dopoIlMovimento;
    QTimer::singleShot(0, [&] {
        rifiutato = host.prompts;
        ASSERT_EQ(host.timers.size(), 1u);
        EXPECT_EQ(host.timers[0].ms, 500);
        editor.DBC_MouseMove(7, 4); // within the pause: the reason stays
        host.fireTimers();
        dopoLaPausa = host.prompts;
        editor.DBC_MouseMove(8, 4);
        dopoIlMovimento = host.prompts;
        editor.DBC_MouseMove(9, 4);
        dbc.cancelInput();
    });
    Avvii::mnDisegnaPilastri(editor);
    EXPECT_EQ(rifiutato, (QStringList{Testo(639), Testo(640)}));
    EXPECT_EQ(dopoLaPausa, rifiutato);
    EXPECT_EQ(dopoIlMovimento, (QStringList{Testo(639), Testo(640), Testo(639)}));
    EXPECT_EQ(posizioni(), QStringList{QStringLiteral("6 4")});
    EXPECT_EQ(host.prompts, (QStringList{Testo(639), Testo(640), Testo(639), QString()}));
    EXPECT_EQ(host.beeps, 1);
}

TEST_F(Pilastri, ARefusalAfterWhichTheRunHasEndedLeavesThePromptLineEmpty) {
    locale();
    coda({{Punto, 30, 5}, {Annulla, 0, 0}});
    Avvii::mnDisegnaPilastri(editor);
    host.fireTimers();
    editor.DBC_MouseMove(5, 5);
    EXPECT_EQ(host.prompts, (QStringList{Testo(639), Testo(640), QString()}));
    EXPECT_TRUE(pilastri().empty());
}

TEST_F(Pilastri, APickThatFindsNoPillarSaysSoForAMomentAndChangesNothing) {
    struct Caso {
        const char* nome;
        Comando comando;
        int prompt;
    } casi[] = {
        {"cancella", Avvii::mnCancellaPilastri, 641},
        {"sposta", Avvii::mnSpostaPilastro, 643},
    };
    locale();
    for (const bool conPilastro : {false, true}) {
        if (conPilastro) {
            metti({{15, 5}}); // far from the pick point: the copies are made, none is near
        }
        for (const Caso& c : casi) {
            SCOPED_TRACE(std::string(c.nome) +
                         (conPilastro ? " con un pilastro lontano" : " senza pilastri"));
            coda({{Punto, 5, 5}});
            c.comando(editor);
            EXPECT_EQ(host.prompts, (QStringList{Testo(c.prompt), Testo(642)}));
            EXPECT_EQ(host.calls, blocco);
            EXPECT_EQ(host.redraws, 0);
            EXPECT_EQ(posizioni(), conPilastro ? QStringList{QStringLiteral("15 5")} : QStringList{});
            EXPECT_TRUE(restiAppoggio().isEmpty());
            EXPECT_FALSE(dbc.isOpen());
            // The message goes when its time is up.
            ASSERT_EQ(host.timers.size(), 1u);
            EXPECT_EQ(host.timers[0].ms, 500);
            host.fireTimers();
            EXPECT_EQ(host.prompts.last(), QString());
            host.prompts.clear();
            host.calls.clear();
        }
    }
    // A command armed meanwhile keeps its own prompt.
    coda({{Punto, 5, 5}});
    Avvii::mnCancellaPilastri(editor);
    editor.ArmaComando(std::make_unique<ComandoLinea>(editor), QStringLiteral("linea"));
    host.fireTimers();
    EXPECT_EQ(host.prompts.last(), QStringLiteral("linea"));
}

TEST_F(Pilastri, DeletingRemovesThePickedPillarOnlyWithoutAQuestion) {
    locale();
    metti({{5, 5}, {10, 5}});
    // 0.3 m from the centre: 0.05 from the side of the copy, within the aperture of 1 m.
    coda({{Punto, 5.3, 5.1}});
    Avvii::mnCancellaPilastri(editor);
    EXPECT_EQ(posizioni(), QStringList{QStringLiteral("10 5")});
    EXPECT_EQ(host.redraws, 1);
    EXPECT_EQ(host.prompts, (QStringList{Testo(641), QString()}));
    EXPECT_EQ(host.calls, blocco);
    EXPECT_TRUE(ui->boxes().empty());
    EXPECT_TRUE(restiAppoggio().isEmpty());
}

TEST_F(Pilastri, MovingWritesTheNewCentreOnlyInsideTheOutlineAndAlwaysRedraws) {
    locale();
    metti({{5, 5}});
    const QString id = pilastri().at(0).value(QStringLiteral("ID"));
    struct Caso {
        const char* nome;
        bool snap;
        double daX, daY;  // where the pillar is: the pick point
        int codice;       // how the second input ends
        double aX, aY;    // the second point
        const char* dopo; // the centre afterwards
    } casi[] = {
        {"dentro", false, 5, 5, Punto, 7.25, 6.5, "7.25 6.5"},
        {"dentro, al nodo", true, 7.25, 6.5, Punto, 3.4, 2.6, "3 3"},
        {"fuori: resta", false, 3, 3, Punto, 30, 5, "3 3"},
        {"al nodo fuori: resta", true, 3, 3, Punto, 3.4, 9.6, "3 3"},
        {"secondo punto annullato: resta", false, 3, 3, Annulla, 8, 8, "3 3"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        piano.Disegno().SnapAttivo = c.snap;
        coda({{Punto, c.daX, c.daY}, {c.codice, c.aX, c.aY}});
        Avvii::mnSpostaPilastro(editor);
        EXPECT_EQ(posizioni(), QStringList{QLatin1String(c.dopo)});
        EXPECT_EQ(pilastri().at(0).value(QStringLiteral("ID")), id);
        EXPECT_EQ(host.redraws, 1);
        // Outside nothing is said.
        EXPECT_EQ(host.prompts, (QStringList{Testo(643), Testo(644), QString()}));
        EXPECT_EQ(host.calls, blocco);
        EXPECT_TRUE(restiAppoggio().isEmpty());
        host.redraws = 0;
        host.prompts.clear();
        host.calls.clear();
    }
}

TEST_F(Pilastri, WithACentimetreUnitThePillarsAreHalfAMetreAndTheCopiesHalfAUnit) {
    locale(100);
    vista(0, 0, 800, 600); // 1 pixel a unit: the aperture is 20 units
    metti({{500, 500}});
    EXPECT_EQ(summary(pilastri().at(0), {"VX2", "VY2"}), QStringLiteral("100 100"));
    // 24 units from the centre lies on the pillar (25 units half side) but 23.75 from its copy: no pick.
    coda({{Punto, 524, 500}});
    Avvii::mnCancellaPilastri(editor);
    EXPECT_EQ(host.prompts.last(), Testo(642));
    EXPECT_EQ(pilastri().size(), 1u);
    // 15 units from the centre is 14.75 from the copy.
    coda({{Punto, 515, 500}});
    Avvii::mnCancellaPilastri(editor);
    EXPECT_TRUE(pilastri().empty());
    EXPECT_TRUE(restiAppoggio().isEmpty());
}

TEST_F(Pilastri, AFailingStepStillUnlocksAndLeavesTheWorkingDatabaseEmpty) {
    locale();
    metti({{15, 5}});
    // A main database whose pillar block is gone: placing fails at the insert.
    dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoMAIN);
    dbc.Seek(QStringLiteral("N") + blocchiMain.pilastro);
    ASSERT_TRUE(dbc.Found());
    dbc.DeleteRecord();
    dbc.Pack();
    dbc.OpenDrawingDb(QString());
    coda({{Punto, 5, 5}});
    EXPECT_THROW(Avvii::mnDisegnaPilastri(editor), AppError);
    EXPECT_EQ(host.calls, blocco);
    EXPECT_EQ(host.prompts.last(), QString());
    EXPECT_EQ(posizioni(), QStringList{QStringLiteral("15 5")});
    EXPECT_TRUE(restiAppoggio().isEmpty());
    EXPECT_FALSE(dbc.isOpen());
    host.calls.clear();

    // A working database that can no longer be read: the pick fails, and the command still unlocks.
    DrawingTableCache::instance().discard(piano.percorsi().NomeDBGraficoAPP);
    QFile(JobFiles::dbfPath(piano.percorsi().NomeDBGraficoAPP)).resize(100);
    coda({{Punto, 15.2, 5}});
    EXPECT_THROW(Avvii::mnCancellaPilastri(editor), AppError);
    EXPECT_EQ(host.calls, blocco);
    EXPECT_EQ(host.prompts.last(), QString());
    EXPECT_EQ(posizioni(), QStringList{QStringLiteral("15 5")});
    EXPECT_FALSE(dbc.isOpen());
}
