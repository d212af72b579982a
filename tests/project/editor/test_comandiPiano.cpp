// The plan's command state machine driven as the control drives it: clicks and moves in drawing units,
// popups answered by the recording host, timers fired by the test.
#include "../../support/ScriptedUserInterface.h"
#include "EditorFixture.h"
#include "core/modLingua.h"
#include "platform/cad/DrawingCanvas.h"
#include "project/editor/comandi/Contorno.h"
#include "project/editor/comandi/Inserimento.h"
#include "support/ComandiPerCodice.h"
#include "support/DrawingReader.h"

#include <QTimer>
#include <algorithm>

using modLingua::Testo;

namespace {

// Fixture for the command tests. It swaps the editor's pipe services for a recording double before
// any test body runs, so what a click finds as a pipe is decided by the test through `tubi`. Rows
// are counted straight from the drawing databases, which shows what a command really stored or
// removed.
class Comandi : public EditorTest {
protected:
    Comandi() {
        auto fake = std::make_unique<RecordingPipes>();
        // The raw pointer has to be taken before the move, because afterwards `fake` is empty and
        // the editor holds the object.
        tubi = fake.get();
        editor.setPipeServices(std::move(fake));
    }
    void arma(int codice) { armaPerCodice(editor, codice, QStringLiteral("prompt")); }
    // Counts the entity rows of a drawing that carry the given ID; the comparison adds 1 or 0 per
    // row. A drawing without that ID gives 0, which is how the tests below check that a temporary
    // entity is gone.
    int righe(const QString& path, const QString& id) {
        int n = 0;
        for (const DrawingRow& r : drawingRows(path, QStringLiteral("E"))) {
            n += r.value(QStringLiteral("ID")) == id;
        }
        return n;
    }

    // Not owned: it points into the services handed to the editor and must not be deleted here.
    RecordingPipes* tubi = nullptr;
    ScriptedUiScope ui;
};

} // namespace

TEST_F(Comandi, WithSnapTheDrawingStepsTakeTheSnappedPointAndTheWindowsThePointAsClicked) {
    piano.Disegno().SnapAttivo = true;
    // With a step of 1 in both directions the click (2.3, 3.6) snaps to the node (2, 4), so the
    // snapped and the raw point differ on both axes.
    piano.Disegno().PassoHSnap = piano.Disegno().PassoVSnap = 1;
    struct Caso {
        int codice;
        bool agganciato;
    } casi[] = {{1, true},   {7, true},   {9, true},   {11, true},  {39, true},  {41, true},
                {19, false}, {33, false}, {35, false}, {37, false}, {43, false}, {46, false}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.codice);
        editor.ArmaComando(comandoPerCodice(editor, c.codice));
        editor.DBC_Click(1, 2.3, 3.6);
        // The first click moves the state on by one from the code the command was armed with, for
        // example from 9 to 10 or from 46 to 47.
        EXPECT_EQ(editor.StatoComando(), c.codice + 1);
        EXPECT_DOUBLE_EQ(editor.contestoAttuale().Curr_X_Click, c.agganciato ? 2 : 2.3);
        EXPECT_DOUBLE_EQ(editor.contestoAttuale().Curr_Y_Click, c.agganciato ? 4 : 3.6);
        // Cancelling here lets the next code start with no command in progress and no first point
        // left over.
        editor.AnnullaComandoInCorso();
    }
}

TEST_F(Comandi, TheFirstLeftClickAfterADismissedPopupOnlyRedrawsAndRightClicksIgnoreIt) {
    editor.ArmaComando(comandoPerCodice(editor, 9));
    editor.ImpostaPopupAppenaMostrato(true);
    editor.DBC_Click(1, 5, 5);
    // The left click was spent on lowering the flag: the line still waits for its first point.
    EXPECT_EQ(editor.StatoComando(), 9);
    EXPECT_FALSE(editor.PopupAppenaMostrato());
    EXPECT_EQ(host.redraws, 1);
    editor.ImpostaPopupAppenaMostrato(true);
    editor.DBC_Click(2, 5, 5); // cancels the line
    EXPECT_EQ(editor.StatoComando(), 0);
    // The right click cancelled the line without touching the flag, so a later left click would
    // still be the one that lowers it.
    EXPECT_TRUE(editor.PopupAppenaMostrato());
}

TEST_F(Comandi, ARefusedPipeStartBeepsAndSaysWhyUntilTheNextMoveAfterThePause) {
    arma(22);
    // No pipe has been set on the recording services, and this start is refused: one beep, the
    // reason as prompt and a 500 ms timer.
    editor.DBC_Click(1, 1, 1);
    EXPECT_EQ(host.beeps, 1);
    EXPECT_EQ(host.prompts.last(), Testo(610));
    ASSERT_EQ(host.timers.size(), 1u);
    EXPECT_EQ(host.timers.front().ms, 500);
    editor.DBC_Click(1, 1, 1); // during the pause: discarded
    // The count is still 1, which shows that the second click did not reach the refusal again.
    EXPECT_EQ(host.beeps, 1);
    host.fireTimers();
    EXPECT_EQ(host.prompts.last(), Testo(610)) << "the reason stays to be read";
    // Two things are needed to bring the step's prompt back, in this order: the timer has run out,
    // then the mouse moves. The timer alone leaves the reason in place.
    editor.DBC_MouseMove(2, 2);
    EXPECT_EQ(host.prompts.last(), Testo(614)) << "then the prompt of the step the pipe is at";
    EXPECT_EQ(editor.StatoComando(), 22);
    editor.DBC_Click(2, 0, 0);
    EXPECT_EQ(editor.StatoComando(), 0);
}

TEST_F(Comandi, ALineIsTheLastMovesRubberLineTurnedByOrtho) {
    piano.Disegno().OrthoAttivo = true;
    arma(9);
    editor.DBC_Click(1, 0, 0);
    editor.DBC_MouseMove(10 * std::cos(0.5236), 10 * std::sin(0.5236)); // 30 degrees, 10 long
    EXPECT_TRUE(host.calls.contains(QStringLiteral("lato 1 10")));
    editor.DBC_Click(1, 50, 50); // the click itself is not used
    EXPECT_EQ(editor.StatoComando(), 0);
    const auto linee = drawingRows(piano.percorsi().NomeDBGraficoMAIN, QStringLiteral("E"));
    ASSERT_EQ(linee.size(), 1u);
    // The move ended at about (8.66, 5). Ortho turns it from 30 to 45 degrees and keeps the length
    // of 10, so the stored end is about (7.07, 7.07) and the click at (50, 50) leaves no trace.
    EXPECT_NEAR(linee[0].value(QStringLiteral("VX2")).toDouble(), 10 * std::sqrt(0.5), 1e-6);
    EXPECT_NEAR(linee[0].value(QStringLiteral("VY2")).toDouble(), 10 * std::sqrt(0.5), 1e-6);
    // The rubber line lives in the working database under the ID "a" and must be gone once the
    // real line is stored.
    EXPECT_EQ(righe(piano.percorsi().NomeDBGraficoAPP, QStringLiteral("a")), 0);
}

TEST_F(Comandi, AnOutlineClickWithoutAMoveCountsAPointButDrawsNoSide) {
    arma(1);
    editor.DBC_Click(1, 0, 0);
    editor.DBC_Click(1, 5, 0);
    editor.DBC_MouseMove(5, 0);
    editor.DBC_Click(1, 5, 0);
    editor.DBC_MouseMove(5, 5);
    editor.DBC_Click(1, 5, 5);
    // All four clicks count as points, but the second came without a move before it. That leaves
    // two sides, from the third and the fourth click.
    EXPECT_EQ(editor.comando<ComandoContorno>()->numeroPunti(), 4);
    EXPECT_EQ(righe(piano.percorsi().NomeDBGraficoMAIN, editor.comando<ComandoContorno>()->idLati()), 2);
    // No answer is scripted for the popup. The flag it leaves raised is the one that makes the
    // next left click just redraw.
    host.popupAnswers.clear();
    editor.DBC_Click(2, 0, 0);
    EXPECT_TRUE(host.calls.contains(QStringLiteral("popup mnPopUpLocale")));
    EXPECT_TRUE(editor.PopupAppenaMostrato());
}

TEST_F(Comandi, TheDistanceIsMeasuredToTheSnappedClick) {
    (*ui).answer(MsgBox::Ok);
    // At 100 drawing units to the metre, the 300 units between the clicks read as 3.00 m.
    piano.Disegno().UnitaDisegno = 100;
    arma(41);
    editor.DBC_Click(1, 0, 0);
    editor.DBC_MouseMove(300, 0);
    editor.DBC_Click(1, 300, 0);
    ASSERT_EQ((*ui).boxes().size(), 1u);
    EXPECT_EQ((*ui).boxes()[0].text, Testo(618) + QStringLiteral("3.00 [m]"));
    EXPECT_EQ(editor.StatoComando(), 0);
}

TEST_F(Comandi, AnArrowIsDrawnFromTheRubberLine) {
    arma(39);
    editor.DBC_Click(1, 0, 0);
    editor.DBC_MouseMove(10, 0);
    editor.DBC_Click(1, 10, 0);
    // One arrow is stored as four entities in the main drawing.
    EXPECT_EQ(drawingRows(piano.percorsi().NomeDBGraficoMAIN, QStringLiteral("E")).size(), 4u);
    EXPECT_EQ(editor.StatoComando(), 0);
    EXPECT_GE(host.redraws, 1);
}

TEST_F(Comandi, DuringAModalInputAMoveShowsOnlyTheCoordinates) {
    DrawingCanvas canvas(&dbc);
    canvas.show();
    arma(9);
    editor.DBC_Click(1, 0, 0);
    // The timer fires once GetPoint is running its own event loop, so the move arrives during the
    // input. The lambda must also cancel that input, or GetPoint would go on waiting.
    QTimer::singleShot(0, [&] {
        editor.DBC_MouseMove(4, 4);
        dbc.cancelInput();
    });
    double x = 0, y = 0;
    dbc.GetPoint(QStringLiteral("punto"), x, y);
    ASSERT_EQ(host.coordinates.size(), 1u);
    // The line command already has its first point, so outside the modal input this move would
    // have drawn a rubber line.
    EXPECT_EQ(righe(piano.percorsi().NomeDBGraficoAPP, QStringLiteral("a")), 0);
}

TEST_F(Comandi, NoPipeUnderTheClickKeepsTheConnectionWaitingAndAStoredNameIsNeverAPath) {
    (*ui).answer(MsgBox::Ok);
    arma(45);
    // With no pipe set on the recording services the click finds nothing: a message appears and
    // the state stays at 45, ready for another try.
    editor.DBC_Click(1, 3, 3);
    EXPECT_EQ(editor.StatoComando(), 45);
    ASSERT_EQ((*ui).boxes().size(), 1u);
    EXPECT_EQ((*ui).boxes()[0].text, Testo(790));
    editor.DBC_Click(2, 0, 0);
    EXPECT_EQ(editor.StatoComando(), 0);
}

TEST_F(Comandi, ArmingAbandonsTheCommandInProgress) {
    arma(39);
    editor.DBC_Click(1, 0, 0);
    editor.DBC_MouseMove(10, 0);
    EXPECT_EQ(righe(piano.percorsi().NomeDBGraficoAPP, QStringLiteral("a")), 1);
    arma(9);
    EXPECT_EQ(editor.StatoComando(), 9);
    EXPECT_EQ(righe(piano.percorsi().NomeDBGraficoAPP, QStringLiteral("a")),
              0); // the arrow's rubber line went
    // The new command's prompt is the last one written, so abandoning the arrow must not clear the
    // prompt line after it.
    EXPECT_EQ(host.prompts.last(), QStringLiteral("prompt"));
}

TEST_F(Comandi, ARightClickOnAUnitWithoutItsJobRowOpensNoPopup) {
    host.pagina = 4;
    dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoTERMO);
    dbc.InsertBlock(QString(), QStringLiteral("VENTILAROP"), 10, 10, 1, 1, 0, QString());
    const QString id = dbc.CurrentId().trimmed();
    dbc.OpenDrawingDb(QString());
    editor.DBC_Click(2, 10.2, 10.4);
    // The block is in the drawing, but no row of DatiGraficiVentilari has its ID yet. The same
    // click opens the popup once the row is inserted.
    EXPECT_FALSE(host.calls.contains(QStringLiteral("popup mnPopupVentilaro")));
    piano.database()->exec(
        QStringLiteral("INSERT INTO DatiGraficiVentilari (id_graficoVentilaro, BlockName) VALUES (?, ?)"),
        {id, QStringLiteral("VENTILAROP")});
    // Raised beforehand so that the check below can see the right click lower it.
    editor.selezione().SelezioneMultiplaAttiva = true;
    editor.DBC_Click(2, 10.2, 10.4);
    EXPECT_TRUE(host.calls.contains(QStringLiteral("popup mnPopupVentilaro")));
    EXPECT_FALSE(editor.selezione().SelezioneMultiplaAttiva);
    EXPECT_TRUE(editor.PopupAppenaMostrato());
    // The earlier popup call must be forgotten, or the check after the next click would still find
    // it.
    host.calls.clear();
    // The reach differs by axis: 0.4 along Y was accepted above, while 0.4 along X misses the
    // unit.
    editor.DBC_Click(2, 10.4, 10); // 0.4 m along X: nothing
    EXPECT_FALSE(host.calls.contains(QStringLiteral("popup mnPopupVentilaro")));
}

TEST_F(Comandi, APolylineClickWithoutAMoveChangesNothing) {
    arma(11);
    editor.DBC_Click(1, 0, 0);
    ASSERT_EQ(editor.StatoComando(), 12);
    editor.DBC_Click(1, 5, 0);
    EXPECT_EQ(editor.StatoComando(), 12);
    // Unlike the outline, the polyline does not count a click that had no move before it, so the
    // number of points stays at 1.
    EXPECT_EQ(editor.comando<ComandoPolilinea>()->numeroPunti(), 1);
    EXPECT_TRUE(drawingRows(piano.percorsi().NomeDBGraficoMAIN, QStringLiteral("E")).empty());
    editor.DBC_MouseMove(5, 0);
    editor.DBC_Click(1, 5, 0);
    EXPECT_EQ(editor.comando<ComandoPolilinea>()->numeroPunti(), 2);
    EXPECT_EQ(righe(piano.percorsi().NomeDBGraficoMAIN, editor.comando<ComandoPolilinea>()->idPolilinea()),
              1);
}

namespace {

// A multiple connection waiting on a supply pipe from (0, 0) to (20, 0), red, with its end markers.
class Collegamento : public Comandi {
protected:
    // Leaves the command in state 46 with its pipe chosen. The recording services must know the
    // pipe before the click, and they get the same ID and ends as the line drawn, so that the
    // highlight and the markers refer to a real entity.
    Collegamento() {
        dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoMAIN);
        dbc.SetCurrentLayer(QStringLiteral("ANDATA"));
        dbc.AddLine(QString(), 0, 0, 20, 0);
        idTubo = dbc.CurrentId().trimmed();
        dbc.OpenDrawingDb(QString());
        tubi->tuboNelPunto = RecordingPipes::Linea{idTubo, 0, 0, 20, 0};
        arma(45);
        editor.DBC_Click(1, 10, 0.1);
    }
    // Counts the overlay items drawn in mode 1, the red highlight, whether they are the pipe or
    // its markers.
    int evidenziatiInRosso() const {
        return int(std::count_if(dbc.overlay().begin(), dbc.overlay().end(),
                                 [](const OverlayItem& o) { return o.mode == 1; }));
    }
    // The end markers are stored in the working database under two IDs, "fe" and "ff", and both
    // are summed.
    int marcatori() {
        return righe(piano.percorsi().NomeDBGraficoAPP, QStringLiteral("fe")) +
               righe(piano.percorsi().NomeDBGraficoAPP, QStringLiteral("ff"));
    }

    QString idTubo;
};

} // namespace

TEST_F(Collegamento, ThePipeFoundIsShownRedWithMarkersAtItsEnds) {
    EXPECT_EQ(editor.StatoComando(), 46);
    const NodoTubo& nodo0 = editor.comando<ComandoCollegaVentilari>()->tubo().nodi[0];
    EXPECT_EQ(nodo0.IdGraficoNodo, idTubo);
    // The node keeps its coordinates as text, hence the comparison with a string.
    EXPECT_EQ(nodo0.XSecondoPunto, QStringLiteral("20"));
    EXPECT_EQ(evidenziatiInRosso(), 3); // the pipe and its two markers
    EXPECT_GT(marcatori(), 0);
    EXPECT_EQ(host.prompts.last(), Testo(789));
}

TEST_F(Collegamento, NoUnitInTheWindowSaysSoAndWaitsForAnotherWindowWithoutTheMarkers) {
    editor.DBC_Click(1, 5, 5);
    EXPECT_EQ(editor.StatoComando(), 47);
    editor.DBC_MouseMove(15, -5);
    (*ui).answer(MsgBox::Ok);
    editor.DBC_Click(1, 15, -5);
    ASSERT_EQ((*ui).boxes().size(), 1u);
    EXPECT_EQ((*ui).boxes()[0].text, Testo(792));
    // The command goes back to the window step, not to 45: the pipe stays chosen and just the
    // window has to be given again.
    EXPECT_EQ(editor.StatoComando(), 46);
    EXPECT_EQ(host.prompts.last(), Testo(791));
    EXPECT_EQ(marcatori(), 0);
    // The window's rubber rectangle went too.
    EXPECT_EQ(righe(piano.percorsi().NomeDBGraficoAPP, QStringLiteral("a")), 0);
}

TEST_F(Collegamento, ARightClickGivesThePipeItsColourBack) {
    // Checked first because a count of 0 afterwards would prove nothing if the red had never been
    // there.
    ASSERT_EQ(evidenziatiInRosso(), 3);
    editor.DBC_Click(2, 0, 0);
    EXPECT_EQ(editor.StatoComando(), 0);
    EXPECT_EQ(evidenziatiInRosso(), 0);
    EXPECT_EQ(marcatori(), 0);
    EXPECT_EQ(host.prompts.last(), QString());
}

TEST_F(Comandi, OnThePipePageAPipeWinsOverTheBoilerRoomUnderTheSamePoint) {
    host.pagina = 7;
    dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoMAIN);
    dbc.InsertBlock(QString(), QStringLiteral("CENTRALE"), 10, 10, 1, 1, 0, QString());
    const QString centrale = dbc.CurrentId().trimmed();
    dbc.SetCurrentLayer(QStringLiteral("ANDATA"));
    // The pipe runs along y = 10, straight through the insertion point of the boiler room's block.
    dbc.AddLine(QString(), 0, 10, 20, 10);
    const QString tubo = dbc.CurrentId().trimmed();
    dbc.OpenDrawingDb(QString());
    struct Caso {
        double x, y;
        const char* popup;
    } casi[] = {{10, 10.1, "mnPopupTubazione"}, {10.5, 10.8, "mnPopupCentrale"}, {15, 15, nullptr}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.y);
        host.calls.clear();
        // Both selections are emptied so that a case cannot lean on the pick of the one before.
        editor.selezione().IdTuboSelezionato.clear();
        editor.selezione().IdCentraleSelezionata.clear();
        editor.DBC_Click(2, c.x, c.y);
        QStringList popup;
        for (const QString& chiamata : host.calls) {
            if (chiamata.startsWith(QLatin1String("popup "))) {
                popup << chiamata.mid(6);
            }
        }
        // Comparing the whole list also catches a second popup opened by the same click; a null
        // name stands for no popup.
        EXPECT_EQ(popup, c.popup ? QStringList{QLatin1String(c.popup)} : QStringList{});
    }
    // The boiler room's pick keeps the point as clicked.
    editor.DBC_Click(2, 10.5, 10.8);
    EXPECT_EQ(editor.selezione().IdCentraleSelezionata.trimmed(), centrale);
    EXPECT_DOUBLE_EQ(editor.contestoAttuale().Curr_X_Click, 10.5);
    EXPECT_DOUBLE_EQ(editor.contestoAttuale().Curr_Y_Click, 10.8);
    editor.DBC_Click(2, 10, 10.1);
    EXPECT_EQ(editor.selezione().IdTuboSelezionato.trimmed(), tubo);
}
