// The boiler room's resize and move and the door unit's move, driven by the plan's mouse moves and
// clicks with their ghost already drawn (their popup commands arm them in state 31, 32 and 49).
#include "EditorFixture.h"
#include "drawing/DrawingRecords.h"
#include "project/editor/comandi/Centrale.h"
#include "project/editor/comandi/USP.h"
#include "support/DrawingReader.h"

#include <QPointF>

namespace {

// Exercises the commands that resize and move a boiler room and move a door unit, checking what
// each leaves in the drawings. A test stores the entity's ghost in the working database, arms a
// command with the ghost's id, then sends mouse moves and a click through the editor. Moves are
// read back from the ghost's row, while the boiler room commits are read from the main database.
// The recording pipe services, the plan and the host's prompts and redraw counts are shared state
// that builds up within a test, so counts are taken or lists cleared just before the step being
// checked.
class Copie : public EditorTest {
protected:
    // The raw pointer is taken before the fake is moved into the editor, which then owns it. With
    // one drawing unit per metre, the expected coordinates below can be read as plain numbers.
    Copie() {
        auto fake = std::make_unique<RecordingPipes>();
        tubi = fake.get();
        editor.setPipeServices(std::move(fake));
        piano.Disegno().UnitaDisegno = 1;
        host.pagina = 7;
    }

    // The boiler room at (x, y) with its scale and angle in the main database and its ghost, a copy,
    // in the working database; the resize's centre is its insertion point.
    void centrale(double x, double y, double sx, double sy, double rad) {
        // The main database has to be filled first: CurrentId() speaks of the latest insertion, so
        // the selected id is read before the working database is opened for the ghost.
        dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoMAIN);
        dbc.SetCurrentLayer(QStringLiteral("ANDATARITORNO"));
        dbc.InsertBlock(QString(), QStringLiteral("CENTRALE"), x, y, sx, sy, rad, QString());
        editor.selezione().IdCentraleSelezionata = dbc.CurrentId().trimmed();
        dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoAPP);
        dbc.SetCurrentLayer(QStringLiteral("0"));
        dbc.InsertBlock(QString(), QStringLiteral("CENTRALE"), x, y, sx, sy, rad, QString());
        copiaCentrale = dbc.CurrentId().trimmed();
        // Mode 256 puts the ghost's image on the view; the right-click test looks for this same
        // mode to prove that no image is left behind.
        dbc.DrawEntity(copiaCentrale, 256);
        dbc.OpenDrawingDb(QString());
        editor.contesto().Curr_X_Click = x;
        editor.contesto().Curr_Y_Click = y;
    }

    // Gives an empty row when the id is not in the drawing, which lets a test prove that an entity
    // is gone with isEmpty().
    DrawingRow riga(const QString& path, const QString& id) const {
        for (const DrawingRow& r : drawingRows(path, QStringLiteral("E"))) {
            if (r.value(QStringLiteral("ID")) == id) {
                return r;
            }
        }
        return {};
    }
    QString principale(std::initializer_list<const char*> campi) const {
        return summary(riga(piano.percorsi().NomeDBGraficoMAIN, editor.selezione().IdCentraleSelezionata),
                       campi);
    }
    QString copia(const QString& id, std::initializer_list<const char*> campi) const {
        return summary(riga(piano.percorsi().NomeDBGraficoAPP, id), campi);
    }
    // The recorded calls pile up until a test clears them, so a size of 1 means one update since
    // the last clear.
    QStringList aggiornamenti() const { return tubi->calls.filter(QStringLiteral("AggiornaTubiCollegati")); }
    // Builds the text of the recorded call: the node's id and drawing, then its connection point
    // before and after. QString's default number format keeps six significant digits, so rounding
    // noise in a value such as 21.1 does not break the comparison.
    QString aggiorna(const QString& id, QPointF prima, QPointF dopo) const {
        return QStringLiteral("AggiornaTubiCollegati %1 DBCMain %2 %3 %4 %5")
            .arg(id)
            .arg(prima.x())
            .arg(prima.y())
            .arg(dopo.x())
            .arg(dopo.y());
    }

    // Not owned: valid only as long as the editor keeps the services handed over in the
    // constructor.
    RecordingPipes* tubi = nullptr;
    QString copiaCentrale; // the boiler room's ghost
};

} // namespace

TEST_F(Copie, TheResizeFollowsTheCursorAlongTheBlocksAxesAndCommitsIt) {
    struct Caso {
        double rad;
        // The expected VX2 and VY2. The cursor ends 2 right and 3 up of the centre; at 90 or 270
        // degrees the block's X axis lies along the drawing's vertical, so VX2 takes the 3 and VY2
        // the 2.
        const char* scala;
    } casi[] = {{0, "2 3"}, {90, "3 2"}, {180, "2 3"}, {270, "3 2"}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.rad);
        centrale(10, 10, 1, 1, c.rad);
        editor.ArmaComando(
            std::make_unique<ComandoCentrale>(editor, ComandoCentrale::Modifica::Scala, copiaCentrale));
        // A first stop at scale 1 1 shows that the next move measures again from the centre and
        // does not add to the previous scale.
        editor.DBC_MouseMove(11, 11);
        editor.DBC_MouseMove(12, 13); // 2 right, 3 up
        EXPECT_EQ(copia(copiaCentrale, {"VX2", "VY2"}), QLatin1String(c.scala));
        // Read after the moves, so that the one extra redraw expected below belongs to the click
        // alone.
        const int ridisegni = host.redraws;
        editor.DBC_Click(1, 12, 13);
        EXPECT_EQ(principale({"VX1", "VY1", "VX2", "VY2"}),
                  QStringLiteral("10 10 ") + QLatin1String(c.scala));
        EXPECT_EQ(editor.StatoComando(), 0);
        EXPECT_EQ(host.redraws, ridisegni + 1);
        EXPECT_EQ(host.prompts.last(), QString());
        EXPECT_TRUE(drawingRows(piano.percorsi().NomeDBGraficoAPP, QStringLiteral("E")).empty());
    }
    // A click on a centre line gives that axis a scale of 0.
    centrale(10, 10, 1, 1, 0);
    editor.ArmaComando(
        std::make_unique<ComandoCentrale>(editor, ComandoCentrale::Modifica::Scala, copiaCentrale));
    // No mouse move comes first, so the scale must come from the click itself: 10 - 10 = 0 across
    // and 14 - 10 = 4 up.
    editor.DBC_Click(1, 10, 14);
    EXPECT_EQ(principale({"VX2", "VY2"}), QStringLiteral("0 4"));
}

TEST_F(Copie, APipeOnTheBoilerRoomFollowsItsConnectionPointInAResizeAndAMove) {
    // Has the fake report a pipe on the boiler room, which is what makes the commit ask for the
    // pipe update.
    tubi->collegato = true;
    centrale(10, 20, 1, 1, 0);
    editor.ArmaComando(
        std::make_unique<ComandoCentrale>(editor, ComandoCentrale::Modifica::Scala, copiaCentrale));
    editor.DBC_Click(1, 11, 22); // VY2 1 → 2
    ASSERT_EQ(aggiornamenti().size(), 1);
    // The connection point is (0, 1.1) in the block's own units: 20 + 1.1 × 1 = 21.1 before, and
    // 20 + 1.1 × 2 = 22.2 once VY2 is 2.
    EXPECT_EQ(aggiornamenti()[0], aggiorna(editor.selezione().IdCentraleSelezionata, {10, 21.1}, {10, 22.2}));
    EXPECT_TRUE(tubi->calls.contains(
        QStringLiteral("NodoGiaCollegato %1 DBCMain").arg(editor.selezione().IdCentraleSelezionata)));

    // A move carries the pipe end by the same vector, at any quarter turn.
    tubi->calls.clear();
    centrale(10, 20, 2, 3, 90);
    editor.ArmaComando(
        std::make_unique<ComandoCentrale>(editor, ComandoCentrale::Modifica::Sposta, copiaCentrale));
    editor.DBC_MouseMove(15, 24);
    EXPECT_EQ(copia(copiaCentrale, {"VX1", "VY1"}), QStringLiteral("15 24"));
    editor.DBC_Click(1, 15, 24);
    EXPECT_EQ(principale({"VX1", "VY1", "VX2", "VY2", "RAD"}), QStringLiteral("15 24 2 3 90"));
    // The point (0, 1.1) at scale 3 along Y, turned a quarter: 3.3 to the left.
    ASSERT_EQ(aggiornamenti().size(), 1);
    // The pipe end starts at 10 - 3.3 = 6.7, level with the centre at 20. The move from (10, 20)
    // to (15, 24) adds 5 and 4, giving (11.7, 24).
    EXPECT_EQ(aggiornamenti()[0], aggiorna(editor.selezione().IdCentraleSelezionata, {6.7, 20}, {11.7, 24}));
}

TEST_F(Copie, TheResizeTakesThePointAsClickedAndTheMoveTheSnappedOne) {
    piano.Disegno().SnapAttivo = true;
    piano.Disegno().PassoHSnap = piano.Disegno().PassoVSnap = 1;
    centrale(10, 10, 1, 1, 0);
    editor.ArmaComando(
        std::make_unique<ComandoCentrale>(editor, ComandoCentrale::Modifica::Scala, copiaCentrale));
    editor.DBC_MouseMove(12.3, 13.6);
    // Unsnapped distances from the centre: 12.3 - 10 and 13.6 - 10. With the snap they would have
    // been 2 and 4.
    EXPECT_EQ(copia(copiaCentrale, {"VX2", "VY2"}), QStringLiteral("2.3 3.6"));
    editor.DBC_Click(1, 12.3, 13.6);
    EXPECT_EQ(principale({"VX2", "VY2"}), QStringLiteral("2.3 3.6"));

    centrale(10, 10, 1, 1, 0);
    editor.ArmaComando(
        std::make_unique<ComandoCentrale>(editor, ComandoCentrale::Modifica::Sposta, copiaCentrale));
    editor.DBC_MouseMove(12.3, 13.6);
    EXPECT_EQ(copia(copiaCentrale, {"VX1", "VY1"}), QStringLiteral("12 14"));
    editor.DBC_Click(1, 12.3, 13.6);
    EXPECT_EQ(principale({"VX1", "VY1"}), QStringLiteral("12 14"));
}

TEST_F(Copie, WithoutItsGhostABoilerRoomCommitChangesNothingAndOnlyClearsThePrompt) {
    tubi->collegato = true;
    for (const auto modifica : {ComandoCentrale::Modifica::Scala, ComandoCentrale::Modifica::Sposta}) {
        SCOPED_TRACE(modifica == ComandoCentrale::Modifica::Scala ? "resize" : "move");
        centrale(10, 10, 1, 1, 0);
        // Emptying the working database takes the ghost away while the command still receives its
        // old id.
        DrawingRecords::SvuotaDatabaseAppoggio(dbc, piano.percorsi().NomeDBGraficoAPP);
        dbc.OpenDrawingDb(QString());
        editor.ArmaComando(std::make_unique<ComandoCentrale>(editor, modifica, copiaCentrale));
        editor.DBC_MouseMove(15, 15);
        const QString prima = principale({"VX1", "VY1", "VX2", "VY2"});
        const int ridisegni = host.redraws;
        // Cleared so that the comparison below proves the click sends exactly one prompt, the
        // empty one.
        host.prompts.clear();
        editor.DBC_Click(1, 15, 15);
        EXPECT_EQ(principale({"VX1", "VY1", "VX2", "VY2"}), prima);
        EXPECT_EQ(host.redraws, ridisegni);
        EXPECT_EQ(host.prompts, QStringList{QString()});
        // No pipe update is asked for, even though the fake reports a connected pipe.
        EXPECT_TRUE(aggiornamenti().isEmpty());
        EXPECT_EQ(editor.StatoComando(), 0);
    }
}

TEST_F(Copie, TheClickThatCommitsTheBoilerRoomOpensEachDrawingOnceAndTakesTheCrosshairAway) {
    const PianoLavoro::Percorsi& p = piano.percorsi();
    const auto ids = [&] {
        QStringList l;
        for (const DrawingRow& r : drawingRows(p.NomeDBGraficoAPP, QStringLiteral("E"))) {
            l << r.value(QStringLiteral("ID"));
        }
        // Sorted so the result does not hang on the order of the rows; the expected text counts on
        // the ghost's id sorting before "w" and "z", the crosshair's two entities.
        l.sort();
        return l.join(QLatin1Char(' '));
    };
    for (const auto modifica : {ComandoCentrale::Modifica::Scala, ComandoCentrale::Modifica::Sposta}) {
        SCOPED_TRACE(modifica == ComandoCentrale::Modifica::Scala ? "resize" : "move");
        tubi->collegato = true;
        centrale(10, 10, 1, 1, 0);
        editor.ArmaComando(std::make_unique<ComandoCentrale>(editor, modifica, copiaCentrale));
        // On the pipe page the cursor's crosshair is drawn in the working drawing beside the ghost.
        editor.DBC_MouseMove(12, 13);
        ASSERT_EQ(ids(), QStringList({copiaCentrale, QStringLiteral("w"), QStringLiteral("z")}).join(' '));
        // Drops the openings made by the setup and the mouse move, leaving only those of the click
        // to be counted.
        dbc.clearOpenCounts();
        editor.DBC_Click(1, 12, 13);
        EXPECT_EQ(ids(), QString());
        EXPECT_EQ(aggiornamenti().size(), 1);
        for (const QString& disegno :
             {p.NomeDBGraficoMAIN, p.NomeDBGraficoTERMO, p.NomeDBGraficoAPP, p.NomeDBGraficoGRID}) {
            // At most one, not exactly one, because a drawing the commit has no need of may stay
            // unopened.
            EXPECT_LE(dbc.openCount(disegno), 1) << qPrintable(disegno);
        }
        // The next pass expects a single update again, so this pass's calls must go.
        tubi->calls.clear();
    }
}

TEST_F(Copie, ARightClickTakesTheBoilerRoomsGhostAwayAndChangesNothing) {
    for (const auto modifica : {ComandoCentrale::Modifica::Scala, ComandoCentrale::Modifica::Sposta}) {
        SCOPED_TRACE(modifica == ComandoCentrale::Modifica::Scala ? "resize" : "move");
        centrale(10, 10, 1, 1, 0);
        const QString fantasma = copiaCentrale;
        editor.ArmaComando(std::make_unique<ComandoCentrale>(editor, modifica, copiaCentrale));
        editor.DBC_MouseMove(15, 15);
        editor.DBC_Click(2, 15, 15);
        EXPECT_EQ(principale({"VX1", "VY1", "VX2", "VY2"}), QStringLiteral("10 10 1 1"));
        EXPECT_TRUE(riga(piano.percorsi().NomeDBGraficoAPP, fantasma).isEmpty());
        EXPECT_EQ(editor.StatoComando(), 0);
        EXPECT_EQ(host.prompts.last(), QString());
    }
    // Nothing of the ghosts stays on the view (the crosshair of the pipe page is drawn exclusive-or).
    for (const OverlayItem& o : dbc.overlay()) {
        EXPECT_NE(o.mode, 256);
    }
}

TEST_F(Copie, TheDoorUnitsGhostFollowsTheSnappedCursorAndGoesAtTheClick) {
    piano.Disegno().SnapAttivo = true;
    piano.Disegno().PassoHSnap = piano.Disegno().PassoVSnap = 1;
    // On this page no crosshair joins the overlay, so its size speaks of the door unit's ghost
    // alone.
    host.pagina = 6;
    // Either button must end the command in the same way as far as the ghost, the redraw, the
    // state and the prompt go.
    for (int pulsante : {1, 2}) {
        SCOPED_TRACE(pulsante);
        dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoAPP);
        dbc.SetCurrentLayer(QStringLiteral("0"));
        dbc.InsertBlock(QString(), QStringLiteral("VENTILAROSBP"), 5, 5, 1, 1, 0, QString());
        const QString copiaUSP = dbc.CurrentId().trimmed();
        dbc.DrawEntity(copiaUSP, 256);
        dbc.OpenDrawingDb(QString());
        editor.ArmaComando(std::make_unique<ComandoSpostaUSP>(editor, copiaUSP));
        editor.DBC_MouseMove(7.2, 8.7);
        // With a snap step of 1, 7.2 goes down to 7 and 8.7 up to 9.
        EXPECT_EQ(copia(copiaUSP, {"VX1", "VY1"}), QStringLiteral("7 9"));
        ASSERT_EQ(dbc.overlay().size(), 1u); // one image, in its new place
        const int ridisegni = host.redraws;
        editor.DBC_Click(pulsante, 7.2, 8.7);
        EXPECT_TRUE(drawingRows(piano.percorsi().NomeDBGraficoAPP, QStringLiteral("E")).empty());
        EXPECT_TRUE(dbc.overlay().empty());
        EXPECT_EQ(host.redraws, ridisegni + 1);
        EXPECT_EQ(editor.StatoComando(), 0);
        EXPECT_EQ(host.prompts.last(), QString());
    }
}
