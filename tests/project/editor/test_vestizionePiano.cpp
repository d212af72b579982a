// Free drawing, annotation texts and the end of a polyline or pipe, driven as the window drives them:
// menu handlers, clicks and moves on the plan, dialogs answered by the recording host.
#include "../../support/ScriptedUserInterface.h"
#include "EditorFixture.h"
#include "core/Impostazioni.h"
#include "core/TestiFissi.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "platform/cad/DrawingCanvas.h"
#include "project/editor/ComandiVoci.h"
#include "project/editor/VociPopup.h"
#include "project/editor/comandi/Inserimento.h"
#include "project/editor/comandi/TabellaComandi.h"
#include "project/editor/comandi/Tubi.h"
#include "project/editor/comandi/Vestizione.h"
#include "support/ComandiPerCodice.h"
#include "support/DrawingReader.h"

#include <QApplication>
#include <QWindow>
#include <functional>
#include <optional>

using modLingua::Testo;

namespace {

// Every test runs real menu handlers and clicks on the plan, then judges the result from what was
// stored: rows read back from the main drawing, and from the working drawing that holds rubber
// shapes and markers. What the handlers asked of the host and of the pipe services is read from
// their recorded calls. Answers to dialogs, popups and modal point inputs must be queued before
// the click or handler that needs them, because it uses them up before it returns.
class Vestizione : public EditorTest {
protected:
    // The editor takes ownership of the pipe services, so the raw pointer is taken before the move
    // and is good only while the editor keeps them. The layer given here is the one the closing
    // lines of a pipe are later expected on.
    Vestizione() {
        auto fake = std::make_unique<RecordingPipes>();
        tubi = fake.get();
        tubi->layerTubo = QStringLiteral("ANDATA");
        editor.setPipeServices(std::move(fake));
    }

    QString main() const { return piano.percorsi().NomeDBGraficoMAIN; }
    QString app() const { return piano.percorsi().NomeDBGraficoAPP; }
    // Section E holds the elements, P the vertices of polygons and L the layers. Each call reads
    // the drawing again from its path, so a result taken before a command does not follow later
    // changes.
    std::vector<DrawingRow> entita(const QString& path) const {
        return drawingRows(path, QStringLiteral("E"));
    }
    // One id can cover several rows: a polyline through three points has two E rows with the same
    // id, while a rectangle has one E row and four P rows. The count of rows is therefore how the
    // tests tell a whole element from a partly removed one.
    std::vector<DrawingRow> conId(const QString& path, const QString& id,
                                  const QString& sezione = "E") const {
        std::vector<DrawingRow> r;
        for (const DrawingRow& row : drawingRows(path, sezione)) {
            if (row.value(QStringLiteral("ID")) == id) {
                r.push_back(row);
            }
        }
        return r;
    }
    // A polyline drawn through the points with a move before each click, as the user draws it.
    void polilinea(std::initializer_list<std::pair<double, double>> punti) {
        // The command is left armed after the last point, so the caller can still read its id and
        // must end or cancel it. Each click after the first adds a segment: three points leave two
        // rows in the main drawing.
        Avvii::mnDisegnaPolilinea(editor);
        bool primo = true;
        for (auto [x, y] : punti) {
            if (!primo) {
                editor.DBC_MouseMove(x, y);
            }
            editor.DBC_Click(1, x, y);
            primo = false;
        }
    }
    // Adds the text straight to the main drawing, bypassing the editor, so height and rotation are
    // stored as given and not converted from metres. With an empty id the drawing assigns one; the
    // id is read back before another drawing is opened, since it belongs to the record just added.
    QString testo(const QString& layer, const QString& id, double x, double y, const QString& t,
                  double altezza = 10, double rotazione = 0.1) {
        dbc.OpenDrawingDb(main());
        dbc.SetCurrentLayer(layer);
        dbc.AddText(id, x, y, QStringLiteral("L"), altezza, 0, rotazione, t);
        const QString nuovo = dbc.CurrentId().trimmed();
        dbc.OpenDrawingDb(QString());
        return nuovo;
    }
    // Elements store the number of their layer and not its name, so a check by name goes through
    // the L rows first. An unknown name gives an empty string.
    QString numeroLayer(const QString& nome) const {
        for (const DrawingRow& l : drawingRows(main(), QStringLiteral("L"))) {
            if (l.value(QStringLiteral("DESCR")) == nome) {
                return l.value(QStringLiteral("ID"));
            }
        }
        return {};
    }
    // Gives an empty row when the id is gone, so a check on a text that vanished fails on its
    // values instead of calling front() on an empty vector, which is undefined.
    DrawingRow riga(const QString& id) const {
        const auto r = conId(main(), id);
        return r.empty() ? DrawingRow{} : r.front();
    }
    // The window command of a text: first corner, a move, second corner.
    void finestraTesto(void (*starter)(PlanEditor&), double x1, double y1, double x2, double y2) {
        // The second click closes the window and runs the whole command, dialog or point input
        // included. Set host.proprieta or queue the point before calling this.
        starter(editor);
        editor.DBC_Click(1, x1, y1);
        editor.DBC_MouseMove(x2, y2);
        editor.DBC_Click(1, x2, y2);
    }

    RecordingPipes* tubi = nullptr;
    ScriptedUiScope ui;
};

// The language of the program's texts for one test.
class LinguaScope {
public:
    // The old offset is saved in the initializer list, before the body overwrites it. The
    // destructor puts it back even when a failed ASSERT leaves the test early, so later tests do
    // not inherit the language.
    explicit LinguaScope(std::int16_t offset) : prima_(modGenerale::impostazioni().OffsetLinguaCorrente) {
        modGenerale::impostazioniModificabili().OffsetLinguaCorrente = offset;
    }
    ~LinguaScope() { modGenerale::impostazioniModificabili().OffsetLinguaCorrente = prima_; }

private:
    std::int16_t prima_;
};

} // namespace

// ------------------------------------------------------------------ starters

TEST_F(Vestizione, EachStarterArmsItsCodeWithItsPromptAndLinesShowTheSideReadout) {
    // The language must be set before the table below is built, because each Testo call in it is
    // evaluated there and then.
    const LinguaScope inglese(modLingua::OffsetInglese);
    struct Caso {
        const char* nome;
        void (*starter)(PlanEditor&);
        int codice;
        QString prompt;
        bool lato;
    } casi[] = {
        {"line", Avvii::mnDisegnaLinea, 9, Testo(648), true},
        {"polyline", Avvii::mnDisegnaPolilinea, 11, Testo(649), true},
        {"rectangle", Avvii::mnDisegnaRettangolo, 7, Testo(650), false},
        // The arrow and the distance prompt in Italian whatever the language.
        {"arrow", Avvii::mnInseriscifreccia, 39, TestiFissi::PromptInizioFreccia, false},
        {"distance", Avvii::mnMisuraDistanza, 41, TestiFissi::PromptInizioDistanza, false},
        {"delete texts", Avvii::mnCancellaTesto, 19, Testo(652), false},
        {"edit text", Avvii::mnModificaTesto, 33, Testo(624), false},
        {"move text", Avvii::mnSpostaTesto, 35, Testo(624), false},
        {"delete pipes", Avvii::mnCancellazioneMultipla, 43, Testo(786), false},
        {"connect units", Avvii::mnCollegamentoMultiplo, 45, Testo(788), false},
    };
    // Guards the cases themselves: if the two languages gave the same text, the prompt checks
    // could not tell which one a starter had used.
    EXPECT_NE(Testo(648), modLingua::TestoInLingua(648, modLingua::OffsetItaliano));
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Cleared for each case, because the side readout is looked for anywhere in the recorded
        // calls and the one from the line would otherwise count for the commands after it.
        host.calls.clear();
        editor.ImpostaPopupAppenaMostrato(true);
        c.starter(editor);
        EXPECT_EQ(editor.StatoComando(), c.codice);
        EXPECT_EQ(host.prompts.last(), c.prompt);
        EXPECT_EQ(host.calls.contains(QStringLiteral("lato 1 0")), c.lato);
        EXPECT_TRUE(editor.PopupAppenaMostrato()); // a starter leaves the popup flag alone
        editor.ImpostaPopupAppenaMostrato(false);
        editor.DBC_Click(2, 0, 0);
    }
}

TEST_F(Vestizione, AStarterAbandonsAPolylineInProgressAndStartsAfresh) {
    polilinea({{0, 0}, {10, 0}, {10, 10}});
    // The id has to be read now: starting again replaces the command object, and the new one has
    // an empty id. The two segments are already in the main drawing at this point, so abandoning
    // the polyline means deleting stored rows, not just dropping a rubber shape.
    const QString id = editor.comando<ComandoPolilinea>()->idPolilinea();
    ASSERT_EQ(conId(main(), id).size(), 2u);
    Avvii::mnDisegnaPolilinea(editor);
    EXPECT_TRUE(conId(main(), id).empty());
    EXPECT_EQ(editor.comando<ComandoPolilinea>()->numeroPunti(), 0);
    EXPECT_TRUE(editor.comando<ComandoPolilinea>()->idPolilinea().isEmpty());
    EXPECT_EQ(editor.StatoComando(), 11);
}

TEST_F(Vestizione, TheConnectionStarterEmptiesTheNodeList) {
    // A connection whose pipe was picked, started again: nothing of the pick is left.
    dbc.OpenDrawingDb(main());
    dbc.SetCurrentLayer(QStringLiteral("ANDATA"));
    dbc.AddLine(QString(), 0, 0, 20, 0);
    const QString id = dbc.CurrentId().trimmed();
    dbc.OpenDrawingDb(QString());
    // The pick needs both halves: a real line in the main drawing and pipe services that report
    // that same line, by id and end points, for the clicked point.
    tubi->tuboNelPunto = RecordingPipes::Linea{id, 0, 0, 20, 0};
    Avvii::mnCollegamentoMultiplo(editor);
    editor.DBC_Click(1, 10, 0);
    ASSERT_EQ(editor.StatoComando(), 46);
    ASSERT_EQ(editor.comando<ComandoCollegaVentilari>()->tubo().nodi[0].IdGraficoNodo, id);
    Avvii::mnCollegamentoMultiplo(editor);
    ASSERT_EQ(editor.StatoComando(), 45);
    // Fetched only after the second start, since a reference into the first command would dangle
    // once that command is replaced. An emptied list still has two nodes, both blank, with the
    // separate count at zero, so its size alone does not tell whether anything was picked.
    const TuboInCorso& tubo = editor.comando<ComandoCollegaVentilari>()->tubo();
    ASSERT_EQ(tubo.nodi.size(), 2u);
    EXPECT_TRUE(tubo.nodi[0].IdGraficoNodo.isEmpty());
    EXPECT_TRUE(tubo.nodi[1].IdGraficoNodo.isEmpty());
    EXPECT_EQ(tubo.numeroNodi, 0);
}

TEST_F(Vestizione, ARectangleIsAPolygonOfFourVerticesFromTheFirstCorner) {
    Avvii::mnDisegnaRettangolo(editor);
    editor.DBC_Click(1, 2, 3);
    editor.DBC_MouseMove(12, 8);
    editor.DBC_Click(1, 12, 8);
    EXPECT_EQ(editor.StatoComando(), 0);
    const auto poligoni = entita(main());
    ASSERT_EQ(poligoni.size(), 1u);
    EXPECT_TRUE(poligoni[0].value(QStringLiteral("DESCR")).startsWith(QLatin1String("POLYGON")));
    EXPECT_EQ(poligoni[0].value(QStringLiteral("LAYER")), QStringLiteral("5"));
    QStringList vertici;
    for (const DrawingRow& v : conId(main(), poligoni[0].value(QStringLiteral("ID")), QStringLiteral("P"))) {
        vertici << summary(v, {"VX1", "VY1"});
    }
    // From the first corner (2, 3) the outline goes along Y first, to (2, 8), then to the opposite
    // corner (12, 8) and back down to (12, 3). The order is part of what is stored, so the same
    // four corners in another order would fail.
    EXPECT_EQ(vertici, (QStringList{"2 3", "2 8", "12 8", "12 3"}));
    EXPECT_TRUE(entita(app()).empty()); // the rubber rectangle went
}

// ------------------------------------------------------------------ text insertion

TEST_F(Vestizione, ANewTextIsWrittenAtThePickedPointOnlyWhenThePointIsAccepted) {
    // With 100 drawing units to the metre, the 0.5 m typed in the dialog becomes a stored height
    // of 50.
    piano.Disegno().UnitaDisegno = 100;
    const QString scritto = QStringLiteral("  l'ala \"nord\" è più alta");
    host.nuovoTesto = [&](QString& t, double& metri, double& rotazione) {
        t = scritto;
        metri = 0.5;
        rotazione = 0.1;
        return true;
    };
    // The dialog is accepted in both halves of the test; only the point input differs. Refusing it
    // must leave the drawing empty, which is also why the second half can expect exactly one text.
    dbc.queueInput(DrawingControl::InputCancelled);
    Avvii::mnInserisciTesto(editor);
    EXPECT_TRUE(host.calls.contains(QStringLiteral("ChiediNuovoTesto 0.5 0")));
    EXPECT_TRUE(entita(main()).empty());
    EXPECT_EQ(host.redraws, 1); // the abandoned input is redrawn away too
    // The prompt for the point goes up and is then cleared with an empty one, so a refused input
    // does not leave it standing.
    EXPECT_EQ(host.prompts, (QStringList{Testo(651), QString()}));

    dbc.queueInput(DrawingControl::InputPoint, 40, 70);
    Avvii::mnInserisciTesto(editor);
    const auto testi = entita(main());
    ASSERT_EQ(testi.size(), 1u);
    EXPECT_EQ(summary(testi[0], {"LAYER", "VX1", "VY1", "RAD", "VX2"}), QStringLiteral("5 40 70 50 0.1"));
    EXPECT_TRUE(testi[0].value(QStringLiteral("DESCR")).startsWith(QLatin1String("TEXT      L")));
    DrawingStore lettore;
    lettore.OpenDrawingDb(main());
    // Records are found by a key made of the section letter followed by the id. The text is read
    // from its own field here so that the two leading blanks can be compared exactly.
    lettore.Seek(QStringLiteral("E") + testi[0].value(QStringLiteral("ID")));
    EXPECT_EQ(lettore.GetField(QStringLiteral("TEXT")), scritto); // leading blanks, quotes and accents kept
    EXPECT_EQ(editor.StatoComando(), 0);
}

TEST_F(Vestizione, ANewTextLandsOnTheSnapLatticeWithSnapOnAndAsClickedWithout) {
    ImpostazioniDisegno& d = piano.Disegno();
    d.UnitaDisegno = 1;
    d.PassoHSnap = d.PassoVSnap = 1;
    d.PrimoNodoSnapX = d.PrimoNodoSnapY = 0;
    host.nuovoTesto = [](QString& t, double& metri, double&) {
        t = QStringLiteral("Magazzino");
        metri = 0.5;
        return true;
    };
    // With a step of 1 from an origin at 0, the point (14.94, 59.95) goes to the nearest lattice
    // point, (15, 60). With snap off the same point is stored untouched. The text of the first
    // pass stays in the drawing, so each pass looks at the last row.
    for (const bool snap : {true, false}) {
        SCOPED_TRACE(snap ? "SNAP on" : "SNAP off");
        d.SnapAttivo = snap;
        dbc.queueInput(DrawingControl::InputPoint, 14.94, 59.95);
        Avvii::mnInserisciTesto(editor);
        const auto testi = entita(main());
        ASSERT_FALSE(testi.empty());
        EXPECT_EQ(summary(testi.back(), {"VX1", "VY1"}),
                  snap ? QStringLiteral("15 60") : QStringLiteral("14.94 59.95"));
    }
}

TEST_F(Vestizione, ATextTooLongForItsFieldIsRefusedBeforeItsPointIsAsked) {
    // The limit counts UTF-8 bytes, not characters. 127 letters of two bytes each make 254 and
    // still fit; one more plain letter makes 255 and is refused, although 128 characters looks
    // well under the limit.
    struct Caso {
        QString testo;
        bool scritto;
    } casi[] = {
        {QString(127, QChar(0xE8)), true},                     // 254 bytes of UTF-8
        {QString(127, QChar(0xE8)) + QLatin1Char('a'), false}, // 255
        {QString(300, QLatin1Char('x')), false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo.toUtf8().size());
        host.nuovoTesto = [&](QString& t, double&, double&) {
            t = c.testo;
            return true;
        };
        (*ui).answer(MsgBox::Ok);
        dbc.queueInput(DrawingControl::InputPoint, 1, 1);
        // Counted afresh for each case, because a text accepted earlier stays in the drawing. The
        // refused cases have a point waiting as well, so a handler that went on to ask for it
        // would write a text and be caught here.
        const std::size_t prima = entita(main()).size();
        Avvii::mnInserisciTesto(editor);
        EXPECT_EQ(entita(main()).size(), prima + (c.scritto ? 1 : 0));
        if (!c.scritto) {
            ASSERT_FALSE((*ui).boxes().empty());
            EXPECT_EQ((*ui).boxes().back().text, Testo(567));
        }
    }
}

TEST_F(Vestizione, ACancelledTextDialogAsksNoPointAndRedrawsNothing) {
    // The dialog has no answer set, which counts as cancelling it. A point is queued all the same:
    // if the handler asked for one despite the cancel, it would get (1, 1) and a text would
    // appear.
    dbc.queueInput(DrawingControl::InputPoint, 1, 1);
    Avvii::mnInserisciTesto(editor);
    EXPECT_TRUE(entita(main()).empty());
    EXPECT_EQ(host.redraws, 0);
    EXPECT_TRUE(host.prompts.isEmpty());
}

// ------------------------------------------------------------------ the dressing popup

TEST_F(Vestizione, DeletingRemovesEverySegmentOfAPolylineAndOnlyTheVerticesOfARectangle) {
    polilinea({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const QString linea = editor.comando<ComandoPolilinea>()->idPolilinea();
    // The polyline has to be ended before the rectangle is started, since starting another drawing
    // would abandon it and take its segments away.
    editor.EseguiVocePopup(QStringLiteral("mnTerminaIns"));
    Avvii::mnDisegnaRettangolo(editor);
    editor.DBC_Click(1, 20, 20);
    editor.DBC_MouseMove(30, 30);
    editor.DBC_Click(1, 30, 30);
    QString rettangolo;
    // Both elements are in the same drawing, and the rectangle's command is gone once it is
    // complete, so its id is recovered from the one row described as a polygon.
    for (const DrawingRow& r : entita(main())) {
        if (r.value(QStringLiteral("DESCR")).startsWith(QLatin1String("POLYGON"))) {
            rettangolo = r.value(QStringLiteral("ID"));
        }
    }
    ASSERT_EQ(conId(main(), linea).size(), 3u);
    ASSERT_EQ(conId(main(), rettangolo, QStringLiteral("P")).size(), 4u);

    // Right clicks on the building page pick the element and answer its popup.
    host.popupAnswers = {QStringLiteral("mnEliminaVestizione")};
    // (10, 5) is on the middle segment, from (10, 0) to (10, 10), yet all three segments must go:
    // the deletion works on the shared id and not on the row that was hit. The later click at (25,
    // 20) is on the rectangle's side from (20, 20) to (30, 20).
    editor.DBC_Click(2, 10, 5);
    EXPECT_TRUE(conId(main(), linea).empty());
    EXPECT_FALSE(editor.PopupAppenaMostrato());
    EXPECT_TRUE(editor.selezione().IdVestizioneSelezionata.isEmpty());

    host.popupAnswers = {QStringLiteral("mnEliminaVestizione")};
    editor.DBC_Click(2, 25, 20);
    EXPECT_TRUE(conId(main(), rettangolo, QStringLiteral("P")).empty());
    EXPECT_EQ(conId(main(), rettangolo).size(), 1u);
}

TEST_F(Vestizione, ThePopupItemsOnAnEmptyOrVanishedIdOnlyClearTheFlag) {
    polilinea({{0, 0}, {10, 0}});
    editor.EseguiVocePopup(QStringLiteral("mnTerminaIns"));
    const std::size_t righe = entita(main()).size();
    // One pass has nothing selected and the other an id that no row carries, as when the element
    // went away while its popup was open. In both, an item must lower the popup flag and then
    // stop, with no redraw, dialog or change to the rows.
    for (const QString& id : {QString(), QStringLiteral("ZZZ")}) {
        SCOPED_TRACE(id.toStdString());
        for (const QString& voce : VociPopup::Vestizione) {
            // Selection and flag are set again for every item, since each handler lowers the flag
            // and the next one must find it raised.
            editor.selezione().IdVestizioneSelezionata = id;
            editor.ImpostaPopupAppenaMostrato(true);
            host.redraws = 0;
            ComandiVoci::gestore(voce)(editor);
            EXPECT_FALSE(editor.PopupAppenaMostrato());
            EXPECT_EQ(host.redraws, 0);
        }
    }
    EXPECT_TRUE(host.proprietaMostrate.empty());
    EXPECT_EQ(entita(main()).size(), righe);
}

TEST_F(Vestizione, PropertiesByLayerOpenAsColourSevenAndLineZeroAndGoToEveryRecordOfTheElement) {
    polilinea({{0, 0}, {10, 0}, {10, 10}});
    const QString id = editor.comando<ComandoPolilinea>()->idPolilinea();
    editor.EseguiVocePopup(QStringLiteral("mnTerminaIns"));
    host.proprieta = [](PlanHost::ProprietaVestizione&) { return true; }; // OK without a change
    host.popupAnswers = {QStringLiteral("mnCambiaProprieta")};
    editor.DBC_Click(2, 5, 0);
    EXPECT_EQ(editor.selezione().IdVestizioneSelezionata, id);
    ASSERT_EQ(host.proprietaMostrate.size(), 1u);
    EXPECT_EQ(host.proprietaMostrate[0].IndiceColore, 7);
    EXPECT_EQ(host.proprietaMostrate[0].TipoLinea, 0);
    EXPECT_TRUE(host.proprietaMostrate[0].Testo.isEmpty()); // line mode
    // Confirming without a change still writes: the values the dialog showed, 7 and 0, replace the
    // by-layer ones in each row of the polyline, not only in the segment that was clicked.
    for (const DrawingRow& r : conId(main(), id)) {
        EXPECT_EQ(summary(r, {"ECOLOR", "ELINE"}), QStringLiteral("7 0"));
    }

    host.proprieta = [](PlanHost::ProprietaVestizione& v) {
        v.IndiceColore = 3;
        v.TipoLinea = -2;
        return true;
    };
    // Run directly, without another right click: it works on the selection the earlier click left,
    // so the properties command must not clear that selection when it finishes.
    ComandoCambiaProprieta(editor).esegui();
    EXPECT_EQ(host.proprietaMostrate.back().IndiceColore, 7);
    for (const DrawingRow& r : conId(main(), id)) {
        EXPECT_EQ(summary(r, {"ECOLOR", "ELINE"}), QStringLiteral("3 -2"));
    }
    EXPECT_EQ(editor.selezione().IdVestizioneSelezionata, id);

    // An empty function stands for a cancelled dialog. The dialog still opens, now on the stored
    // colour 3 and line type -2, which shows that it reads the element again each time and keeps
    // nothing from its last use.
    host.proprieta = {}; // Annulla: nothing written
    ComandoCambiaProprieta(editor).esegui();
    EXPECT_EQ(host.proprietaMostrate.back().IndiceColore, 3);
    EXPECT_EQ(host.proprietaMostrate.back().TipoLinea, -2);
    for (const DrawingRow& r : conId(main(), id)) {
        EXPECT_EQ(summary(r, {"ECOLOR", "ELINE"}), QStringLiteral("3 -2"));
    }
}

// ------------------------------------------------------------------ text heights

TEST_F(Vestizione, OneChangedHeightStoresAndAppliesBothAndNoChangeDoesNothing) {
    piano.Disegno().UnitaDisegno = 100;
    piano.Disegno().DimTestoTermo = 0.2;
    piano.Disegno().DimTestoRete = 0.25;
    // Height 99 matches neither setting, so the text shows whether the heights were applied at
    // all: it stays 99 when nothing changed and becomes 25 (0.25 m at 100 units to the metre) when
    // they were.
    const QString numero = testo(QStringLiteral("NUMERIANDATA"), QString(), 5, 5, QStringLiteral("12"), 99);

    // Reads the two heights from the project's database and not from the settings in memory, so a
    // change made only in memory would not pass.
    const auto salvate = [this] {
        return piano.database()
            ->scalar(QStringLiteral("SELECT DimTestoTermo || ' ' || DimTestoRete FROM DatiGenerali"))
            .toString();
    };
    const QString prima = salvate();
    host.dimensioniTesti = [](double&, double&) { return true; };
    Avvii::mnDimensioneTestoTermostriscia(editor);
    EXPECT_EQ(salvate(), prima);
    EXPECT_EQ(riga(numero).value(QStringLiteral("RAD")), QStringLiteral("99"));

    // Only the first height changes, while the text under test follows the second. Its height
    // still goes from 99 to 25, because one change is enough to store and apply both.
    host.dimensioniTesti = [](double& termo, double&) {
        termo = 0.3;
        return true;
    };
    Avvii::mnDimensioneTestoTermostriscia(editor);
    EXPECT_EQ(piano.Disegno().DimTestoTermo, 0.3);
    EXPECT_EQ(piano.Disegno().DimTestoRete, 0.25);
    EXPECT_EQ(salvate(), QStringLiteral("0.3 0.25"));
    EXPECT_EQ(riga(numero).value(QStringLiteral("RAD")),
              QStringLiteral("25")); // the unchanged one re-applied
}

// ------------------------------------------------------------------ end and cancel

TEST_F(Vestizione, EndingAPolylineKeepsItsSegmentsAndCancellingRemovesThemNeitherHidingTheReadout) {
    for (bool termina : {true, false}) {
        SCOPED_TRACE(termina);
        polilinea({{0, 0}, {10, 0}, {10, 10}});
        const QString id = editor.comando<ComandoPolilinea>()->idPolilinea();
        // Cleared after the polyline is drawn, so the later search for a hidden side readout sees
        // only what ending or cancelling did.
        host.calls.clear();
        host.popupAnswers = {QLatin1String(termina ? "mnTerminaIns" : "mnAnnullaIns")};
        editor.DBC_Click(2, 0, 0);
        EXPECT_TRUE(host.calls.contains(QStringLiteral("popup mnPopUpPolilinea")));
        EXPECT_FALSE(editor.PopupAppenaMostrato());
        EXPECT_EQ(editor.StatoComando(), 0);
        EXPECT_EQ(host.prompts.last(), QString());
        // The command object is gone after either choice, which is why its id was saved before the
        // right click.
        EXPECT_EQ(editor.comando<ComandoPolilinea>(), nullptr);
        EXPECT_EQ(conId(main(), id).size(), termina ? 2u : 0u);
        EXPECT_TRUE(entita(app()).empty());
        EXPECT_FALSE(host.calls.contains(QStringLiteral("lato 0 0")));
        EXPECT_FALSE(tubi->calls.join(' ').contains(QLatin1String("SalvaTubo")));
    }
}

namespace {

// One way of closing a pipe: where its end node is, what the last move left on the plan, and the
// lines expected, each written as its two end points.
struct Chiusura {
    const char* nome;
    bool ortho;
    double ex, ey;                                  // the end node; the start node is (100, 100)
    std::optional<std::pair<double, double>> mossa; // the last move, drawing the rubber segment
    QStringList linee;                              // the closing run
};

} // namespace

TEST_F(Vestizione, APipeEndedAfterItsTwoNodesClosesStraightOrInAnLUnderOrtho) {
    // The rubber segment decides which leg of the L comes first. A move to (101, 108) goes 8 up
    // and 1 across, so the vertical leg leads and the corner is (100, 105). A move to (108, 101)
    // makes the horizontal leg lead, with the corner at (110, 100), which is also the choice with
    // no rubber at all. When the ends share a coordinate one line is enough, as the second leg
    // would have no length.
    const Chiusura casi[] = {
        {"ortho off", false, 110, 105, std::pair{101.0, 108.0}, {"100 100 110 105"}},
        {"ortho, vertical rubber",
         true,
         110,
         105,
         std::pair{101.0, 108.0},
         {"100 100 100 105", "100 105 110 105"}},
        {"ortho, horizontal rubber",
         true,
         110,
         105,
         std::pair{108.0, 101.0},
         {"100 100 110 100", "110 100 110 105"}},
        {"ortho, no rubber", true, 110, 105, std::nullopt, {"100 100 110 100", "110 100 110 105"}},
        {"ortho, shared X", true, 100, 105, std::pair{101.0, 108.0}, {"100 100 100 105"}},
        {"ortho, shared Y", true, 110, 100, std::pair{101.0, 108.0}, {"100 100 110 100"}},
    };
    for (const Chiusura& c : casi) {
        SCOPED_TRACE(c.nome);
        piano.Disegno().OrthoAttivo = c.ortho;
        tubi->calls.clear();
        tubi->tubiSalvati.clear();
        // The command starts with its two nodes and end point already given, so the picking steps
        // are skipped. What those steps would have left behind, the last clicked point and the two
        // markers, is therefore set by hand below.
        editor.ArmaComando(std::make_unique<ComandoTubo>(editor, CircuitoTubo::AndataRitorno,
                                                         std::vector<NodoTubo>(2), QPointF(c.ex, c.ey)));
        editor.contesto().Curr_X_Click = 100;
        editor.contesto().Curr_Y_Click = 100;
        piano.DisegnaMarcatore(QStringLiteral("b"), 100, 100);
        piano.DisegnaMarcatore(QStringLiteral("e"), c.ex, c.ey);
        if (c.mossa) {
            editor.DBC_MouseMove(c.mossa->first, c.mossa->second);
        }
        host.popupAnswers = {QStringLiteral("mnTerminaIns")};
        // Reset just before the right click, so the openings made while preparing the case are not
        // counted.
        dbc.clearOpenCounts();
        editor.DBC_Click(2, 0, 0);
        // The ending click opens the plan's drawings once each: the lines go in the main drawing the
        // redraw then paints.
        EXPECT_EQ(dbc.openCount(main()), 1);
        EXPECT_LE(dbc.openCount(piano.percorsi().NomeDBGraficoTERMO), 1);

        ASSERT_EQ(tubi->tubiSalvati.size(), 1);
        const QString id = tubi->tubiSalvati[0];
        ASSERT_FALSE(id.isEmpty());
        QStringList linee;
        for (const DrawingRow& r : conId(main(), id)) {
            linee << summary(r, {"VX1", "VY1", "VX2", "VY2"});
            EXPECT_EQ(r.value(QStringLiteral("LAYER")), numeroLayer(QStringLiteral("ANDATA")));
        }
        EXPECT_EQ(linee, c.linee);
        // The layer is asked for before the pipe is saved, and the saved id is the one the closing
        // lines carry. The 2 is the number of nodes handed over: closing adds lines but no nodes.
        EXPECT_EQ(tubi->calls, (QStringList{"LayerTuboCorrente", QStringLiteral("SalvaTubo %1 2").arg(id)}));
        EXPECT_TRUE(entita(app()).empty()); // rubber segment and both markers gone
        EXPECT_EQ(editor.StatoComando(), 0);
        EXPECT_EQ(host.prompts.last(), QString());
    }
}

TEST_F(Vestizione, ACancelledPipeLeavesNoLineNoStoredPipeNoMarkersAndNoCross) {
    host.pagina = 7;
    editor.ArmaComando(std::make_unique<ComandoTubo>(editor, CircuitoTubo::AndataRitorno,
                                                     std::vector<NodoTubo>(2), QPointF(20, 20)));
    editor.contesto().Curr_X_Click = 0;
    editor.contesto().Curr_Y_Click = 0;
    piano.DisegnaMarcatore(QStringLiteral("b"), 0, 0);
    piano.DisegnaMarcatore(QStringLiteral("e"), 20, 20);
    editor.DBC_MouseMove(10, 0);
    // Unlike a polyline, whose segments go to the main drawing click by click, a pipe keeps its
    // legs in the working drawing and has no id until it is ended. Cancelling must therefore leave
    // this count as it is and only empty the working drawing.
    const std::size_t lineePrima = entita(main()).size();
    editor.DBC_Click(1, 10, 0); // one intermediate point: one leg, in the working drawing only
    editor.DBC_MouseMove(10, 10);
    EXPECT_TRUE(editor.comando<ComandoTubo>()->idTubo().isEmpty());
    EXPECT_EQ(entita(main()).size(), lineePrima);
    ASSERT_EQ(conId(app(), QStringLiteral("t")).size(), 1u);
    ASSERT_FALSE(conId(app(), QStringLiteral("z")).empty());

    host.popupAnswers = {QStringLiteral("mnAnnullaIns")};
    editor.DBC_Click(2, 0, 0);
    EXPECT_EQ(entita(main()).size(), lineePrima);
    EXPECT_TRUE(entita(app()).empty()); // markers, rubber segment and the cross
    EXPECT_FALSE(tubi->calls.join(' ').contains(QLatin1String("SalvaTubo")));
    EXPECT_EQ(editor.StatoComando(), 0);
    EXPECT_EQ(host.prompts.last(), QString());
}

// ------------------------------------------------------------------ editing and moving texts

TEST_F(Vestizione, TheTextCommandsTakeTheFirstDressingTextStrictlyInsideTheWindow) {
    // The other objects a window may hold: a line, an arrow and a rectangle of the dressing, texts of
    // other layers, a dressing text on the window's edge.
    piano.AggiungiFreccia(1, 1, 5, 5);
    testo(QStringLiteral("NUMERIANDATA"), QStringLiteral("A1"), 3, 3, QStringLiteral("rete"));
    testo(QStringLiteral("0"), QStringLiteral("A2"), 3, 3, QStringLiteral("zero"));
    testo(QStringLiteral("VESTIZIONE"), QStringLiteral("A3"), 0, 3, QStringLiteral("bordo"));
    // T2 is added before T1 on purpose. Both are inside the window, and the one taken is the first
    // by key, not the first written.
    testo(QStringLiteral("VESTIZIONE"), QStringLiteral("T2"), 4, 4, QStringLiteral("secondo"));
    testo(QStringLiteral("VESTIZIONE"), QStringLiteral("T1"), 6, 6, QStringLiteral("primo"));
    testo(QStringLiteral("VESTIZIONE"), QStringLiteral("T0"), 20, 20, QStringLiteral("fuori"));

    Avvii::mnModificaTesto(editor);
    editor.DBC_Click(1, 0, 0);
    editor.DBC_MouseMove(10, 10);
    editor.DBC_Click(1, 10, 10);
    ASSERT_EQ(host.proprietaMostrate.size(), 1u);
    EXPECT_EQ(host.proprietaMostrate[0].Testo, QStringLiteral("primo")); // T1 before T2 in key order
    EXPECT_EQ(editor.StatoComando(), 0);

    // Only the edge text and texts of other layers inside: nothing is found, nothing shown.
    finestraTesto(Avvii::mnModificaTesto, 0, 2, 3.5, 10);
    EXPECT_EQ(host.proprietaMostrate.size(), 1u);
    // The point is there in case the move command wrongly finds a text: it would then send it to
    // (50, 50), and the positions checked below would show it. T2 at (4, 4) stays out of this
    // window, which ends at X 3.5.
    dbc.queueInput(DrawingControl::InputPoint, 50, 50);
    finestraTesto(Avvii::mnSpostaTesto, 0, 2, 3.5, 10);
    for (const char* id : {"A1", "A2", "A3"}) {
        // The id is a plain C string, so comparing it with a literal directly would compare
        // addresses. Going through QByteArray compares the characters.
        EXPECT_EQ(summary(riga(QLatin1String(id)), {"VX1", "VY1"}), id == QByteArray("A3") ? "0 3" : "3 3");
    }
}

// A text window that finds nothing changes nothing: the plan is cleared and painted again as it was,
// and the canvas showing it paints nothing of it again; a text moved is painted.
TEST_F(Vestizione, ATextWindowThatFindsNothingDoesNotRepaintThePlan) {
    testo(QStringLiteral("VESTIZIONE"), QStringLiteral("T0"), 20, 20, QStringLiteral("fuori"));
    piano.RidisegnaTutto();
    DrawingCanvas canvas(&dbc);
    canvas.resize(300, 200);
    canvas.show();
    const auto eventi = [] {
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
        }
    };
    // Waits for the window to be exposed, since a widget that is not yet visible gets no paint
    // events and the counts would mean nothing. The number of rounds is bounded, so a platform
    // that never exposes it cannot hang the test.
    for (int i = 0; i < 200 && !(canvas.windowHandle() && canvas.windowHandle()->isExposed()); ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    eventi();
    // Brings the canvas up to date first, so no pending paint from its opening is counted against
    // the command.
    canvas.repaint();
    const int pitture = canvas.basePaints();
    const int ridisegni = host.redraws;

    finestraTesto(Avvii::mnModificaTesto, 0, 0, 10, 10);
    eventi();
    EXPECT_GT(host.redraws, ridisegni) << "the plan was cleared and painted again";
    EXPECT_EQ(canvas.basePaints(), pitture);

    dbc.queueInput(DrawingControl::InputPoint, 40, 40);
    // This window goes around T0 at (20, 20), so the move finds it and the drawing really changes.
    // The base may then be painted once more and no further, even with the extra repaint.
    finestraTesto(Avvii::mnSpostaTesto, 15, 15, 25, 25);
    eventi();
    canvas.repaint();
    EXPECT_EQ(summary(riga(QStringLiteral("T0")), {"VX1", "VY1"}), QStringLiteral("40 40"));
    EXPECT_EQ(canvas.basePaints(), pitture + 1);
}

TEST_F(Vestizione, EditingATextWritesColourTextHeightAndRotationOnlyOnOk) {
    piano.Disegno().UnitaDisegno = 100;
    const QString id =
        testo(QStringLiteral("VESTIZIONE"), QString(), 5, 5, QStringLiteral(" Ingresso "), 50, 90);
    host.proprieta = [](PlanHost::ProprietaVestizione&) { return false; };
    finestraTesto(Avvii::mnModificaTesto, 0, 0, 10, 10);
    ASSERT_EQ(host.proprietaMostrate.size(), 1u);
    // This refers to an entry of the list of dialogs shown, so it is used only before the next
    // window opens another dialog and adds to that list.
    const PlanHost::ProprietaVestizione& mostrato = host.proprietaMostrate[0];
    EXPECT_EQ(mostrato.IndiceColore, 7); // by layer
    EXPECT_EQ(mostrato.Testo, QStringLiteral("Ingresso"));
    EXPECT_DOUBLE_EQ(mostrato.Dimensione, 0.5);
    EXPECT_DOUBLE_EQ(mostrato.Rotation, 90);
    EXPECT_EQ(summary(riga(id), {"ECOLOR", "RAD", "VX2"}), QStringLiteral("256 50 90"));

    host.proprieta = [](PlanHost::ProprietaVestizione&) { return true; };
    finestraTesto(Avvii::mnModificaTesto, 0, 0, 10, 10);
    // Confirming untouched values is not neutral: the by-layer colour 256 was shown as 7 and is
    // written as 7, and the text loses its outer blanks because the dialog had received it
    // trimmed. Height and rotation come back as they were: 50 becomes 0.5 m and then 50 again.
    EXPECT_EQ(summary(riga(id), {"ECOLOR", "TEXT", "RAD", "VX2"}), QStringLiteral("7 Ingresso 50 90"));

    host.proprieta = [](PlanHost::ProprietaVestizione& v) {
        v.IndiceColore = 12;
        v.Testo = QStringLiteral("  Uscita 'B'");
        v.Dimensione = 0.3;
        v.Rotation = 0.1;
        return true;
    };
    finestraTesto(Avvii::mnModificaTesto, 0, 0, 10, 10);
    EXPECT_EQ(summary(riga(id), {"ECOLOR", "RAD", "VX2"}), QStringLiteral("12 30 0.1"));
    DrawingStore lettore;
    lettore.OpenDrawingDb(main());
    lettore.Seek(QStringLiteral("E") + id);
    EXPECT_EQ(lettore.GetField(QStringLiteral("TEXT")), QStringLiteral("  Uscita 'B'"));
}

TEST_F(Vestizione, AnEditedTextTooLongForItsFieldIsRefusedAndNothingChanges) {
    const QString id = testo(QStringLiteral("VESTIZIONE"), QString(), 5, 5, QStringLiteral("breve"));
    host.proprieta = [](PlanHost::ProprietaVestizione& v) {
        v.IndiceColore = 2;
        // 255 bytes, one more than fits. The new colour is valid, but it must not be written
        // either: the edit is taken whole or refused whole.
        v.Testo = QString(255, QLatin1Char('x'));
        return true;
    };
    (*ui).answer(MsgBox::Ok);
    finestraTesto(Avvii::mnModificaTesto, 0, 0, 10, 10);
    ASSERT_EQ((*ui).boxes().size(), 1u);
    EXPECT_EQ((*ui).boxes()[0].text, Testo(567));
    EXPECT_EQ(summary(riga(id), {"ECOLOR", "TEXT"}), QStringLiteral("256 breve"));
}

TEST_F(Vestizione, AMovedTextGoesToThePointAsPickedAndStaysOnEsc) {
    // Snap is on with a step of 1, yet the moved text must land on (7.3, 8.6) exactly. A newly
    // inserted text is rounded to the lattice in the same conditions.
    piano.Disegno().SnapAttivo = true;
    piano.Disegno().PassoHSnap = piano.Disegno().PassoVSnap = 1;
    const QString id = testo(QStringLiteral("VESTIZIONE"), QString(), 5, 5, QStringLiteral("porta"));
    struct Caso {
        int codice;
        const char* posizione;
    } casi[] = {{DrawingControl::InputCancelled, "5 5"}, {DrawingControl::InputPoint, "7.3 8.6"}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.codice);
        host.prompts.clear();
        host.redraws = 0;
        dbc.queueInput(c.codice, 7.3, 8.6);
        finestraTesto(Avvii::mnSpostaTesto, 0.2, 0.2, 9.7, 9.7);
        EXPECT_EQ(summary(riga(id), {"VX1", "VY1"}), QLatin1String(c.posizione));
        EXPECT_TRUE(host.prompts.contains(Testo(682)));
        EXPECT_EQ(host.prompts.last(), QString());
        EXPECT_GE(host.redraws, 1);
        EXPECT_EQ(editor.StatoComando(), 0);
    }
}

// The click that ends a drawing command opens each drawing once, however many of its operations read,
// add, change or redraw there.
TEST_F(Vestizione, TheClickThatEndsADrawingCommandOpensEachDrawingOnce) {
    const QString id = testo(QStringLiteral("VESTIZIONE"), QString(), 15, 15, QStringLiteral("porta"));
    host.proprieta = [](PlanHost::ProprietaVestizione& v) {
        v.Testo = QStringLiteral("uscita");
        return true;
    };
    // The order of the cases matters. All of them use the window from (10, 10) to (20, 20), and
    // one text at (15, 15) serves the last three: it is edited, then moved to (16, 16), still
    // inside the window, and finally deleted.
    const struct Caso {
        int codice;
        const char* comando;
    } casi[] = {{7, "rectangle"},    {9, "line"},        {39, "arrow"},
                {33, "text edited"}, {35, "text moved"}, {19, "texts deleted"}};
    const PianoLavoro::Percorsi& p = piano.percorsi();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.comando);
        editor.ArmaComando(comandoPerCodice(editor, c.codice));
        editor.DBC_Click(1, 10, 10);
        editor.DBC_MouseMove(20, 20);
        // Only the move asks for a point, so only then is one queued; otherwise it would be left
        // waiting for a later case.
        if (c.codice == 35) {
            dbc.queueInput(DrawingControl::InputPoint, 16, 16);
        }
        dbc.clearOpenCounts();
        editor.DBC_Click(1, 20, 20);
        EXPECT_EQ(editor.StatoComando(), 0);
        for (const QString& disegno : {p.NomeDBGraficoMAIN, p.NomeDBGraficoTERMO, p.NomeDBGraficoAPP}) {
            // At most once, not exactly once, since a command need not touch all three drawings.
            EXPECT_LE(dbc.openCount(disegno), 1) << qPrintable(disegno);
        }
        if (c.codice == 35) {
            EXPECT_EQ(summary(riga(id), {"TEXT", "VX1", "VY1"}), QLatin1String("uscita 16 16"));
        }
    }
    EXPECT_TRUE(conId(main(), id).empty()) << "the window deleted the text";
}
