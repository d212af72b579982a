// The editor's drawing operations on a real job: arrows, markers, text heights and zone numbers.
#include "EditorFixture.h"
#include "core/modLingua.h"
#include "drawing/DisegnaApparecchiNellaZona.h"
#include "platform/cad/DrawingCanvas.h"
#include "project/editor/comandi/TabellaComandi.h"
#include "support/DrawingReader.h"

#include <QFileInfo>
#include <QTimer>
#include <cmath>

namespace {

// Returns the entity rows (section E) whose ID equals id exactly, in the order drawingRows gives
// them. One id can cover several rows, as an arrow's four lines do, so the result is a list; it is
// empty when nothing matches. Callers trim CurrentId() first, because padding would make the
// comparison fail.
std::vector<DrawingRow> entita(const QString& path, const QString& id) {
    std::vector<DrawingRow> rows;
    for (const DrawingRow& r : drawingRows(path, QStringLiteral("E"))) {
        if (r.value(QStringLiteral("ID")) == id) {
            rows.push_back(r);
        }
    }
    return rows;
}

// Reads a field as a number. Text that is missing or not numeric gives 0 and no error, so a test
// that expects 0 cannot tell the two apart.
double num(const DrawingRow& r, const char* f) {
    return r.value(QLatin1String(f)).toDouble();
}

} // namespace

TEST_F(EditorTest, ANewEditorStartsTheZoneColoursAndAnswersWithoutPipes) {
    EXPECT_EQ(piano.coloriZone().colori, (std::array<long, 6>{8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(piano.coloriZone().indice, 0u);
    EXPECT_EQ(editor.StatoComando(), 0);
    double x = 1, y = 2;
    QString id;
    EXPECT_FALSE(editor.tubi().NodoGiaCollegato(QStringLiteral("1"), QStringLiteral("DBCTermo")));
    TuboInCorso tubo;
    EXPECT_FALSE(editor.tubi().AgganciaEstremoTubo(tubo, x, y));
    // x and y fill several arguments at once because only the returned false matters here, not
    // what the call leaves in them.
    EXPECT_FALSE(editor.tubi().TrovaTuboNelPunto(tubo, x, y, id, x, x, y, y));
    EXPECT_FALSE(editor.tubi().CancellaTubazioniSelezionate(0, 0, 1, 1));
    EXPECT_FALSE(editor.tubi().CollegaVentilariSelezionati(tubo, 0, 0, 1, 1));
    // The pipe is put in the middle of a supply route, so the empty layer and the type 0 below do
    // not come merely from a pipe still in its initial state.
    tubo.stato = {CircuitoTubo::Andata, FaseTubo::Percorso};
    EXPECT_EQ(editor.tubi().LayerTuboCorrente(tubo).tipologia, 0);
    EXPECT_TRUE(editor.tubi().LayerTuboCorrente(tubo).layer.isEmpty());
}

TEST_F(EditorTest, TheContextTakesTheWindowsValuesAtEachUseAndKeepsItsOwn) {
    // These two values belong to the context itself. They are set before the plan's values change,
    // so the checks below would show it if taking over the plan's values overwrote them.
    editor.contesto().Curr_X_Click = 4;
    editor.contesto().TolleranzaAggancio = 5;
    piano.Disegno().UnitaDisegno = 100;
    piano.Disegno().DimTestoTermo = 0.3;
    piano.ImpostaOffsetLingua(2);
    // The context is fetched again after the plan's values were changed. That access is what
    // brings the new unit, text height and language offset into it.
    const PlanContext& ctx = editor.contesto();
    EXPECT_EQ(ctx.UnitaDisegno, 100);
    EXPECT_EQ(ctx.DimTestoTermo, 0.3);
    EXPECT_EQ(ctx.OffsetLingua, 2);
    EXPECT_EQ(ctx.NomeDBGraficoAPP, piano.percorsi().NomeDBGraficoAPP);
    EXPECT_EQ(ctx.Curr_X_Click, 4);
    EXPECT_EQ(ctx.TolleranzaAggancio, 5);
    ASSERT_TRUE(ctx.AggiornaModelli);
    ctx.AggiornaModelli();
    EXPECT_EQ(host.modelRefreshes, 1);
}

TEST_F(EditorTest, AModalPointInputIsSeenByTheEditor) {
    DrawingCanvas canvas(&dbc);
    canvas.show();
    // Starts false, so the test also fails if the timer callback never runs.
    bool during = false;
    // GetPoint does not return until the input ends, so the check has to be queued before it. The
    // callback runs from the event loop while the input is waiting, reads the editor's state and
    // then cancels; without the cancel GetPoint would go on waiting.
    QTimer::singleShot(0, [&] {
        during = editor.inputModaleInCorso();
        dbc.cancelInput();
    });
    double x = 0, y = 0;
    dbc.GetPoint(QStringLiteral("punto"), x, y);
    EXPECT_TRUE(during);
    EXPECT_FALSE(editor.inputModaleInCorso());
}

// ---------------------------------------------------------------- arrows

TEST_F(EditorTest, AnArrowIsFourLinesUnderOneIdWithItsHeadOneMetreBack) {
    piano.Disegno().UnitaDisegno = 100;
    // Half the width of the arrow head. With 100 drawing units to the metre the barbs end 100
    // units behind the tip and tan(35°) × 100, about 70.02, to either side of the shaft.
    const double t = std::tan(35 * 3.14159265358979 / 180) * 100;
    // Each case gives the two points and the expected barb ends. The first barb lies to the right
    // of the direction of travel: an arrow from (0, 0) to (1000, 0) has it at (900, -70.02) and
    // the second at (900, 70.02). Coincident points have no direction, and the arrow is then drawn
    // as if it pointed right.
    struct Caso {
        const char* nome;
        double x1, y1, x2, y2;
        double b1x, b1y, b2x, b2y; // the barbs
    } casi[] = {
        {"a destra", 0, 0, 1000, 0, 900, -t, 900, t},
        {"in giù", 0, 1000, 0, 0, -t, 100, t, 100},
        {"a sinistra", 1000, 0, 0, 0, 100, t, 100, -t},
        {"punti coincidenti: a destra", 500, 500, 500, 500, 400, 500 - t, 400, 500 + t},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        piano.AggiungiFreccia(c.x1, c.y1, c.x2, c.y2);
        // The test does not get the new arrow's id from AggiungiFreccia, so it reads it from the
        // last record of the main drawing. Record order has to be set first, so that the last
        // position is the record added last.
        dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoMAIN);
        dbc.UseRecordOrder();
        dbc.GoToRecord(dbc.RecordCount());
        const QString id = dbc.CurrentId().trimmed();
        // An empty path closes the drawing, which is what the isOpen check after the loop relies
        // on.
        dbc.OpenDrawingDb(QString());
        const auto lines = entita(piano.percorsi().NomeDBGraficoMAIN, id);
        // The lines are indexed from here on, so a wrong count must stop the test. Their order is
        // fixed: shaft, tip to first barb, first barb back to tip, tip to second barb.
        ASSERT_EQ(lines.size(), 4u);
        for (const auto& l : lines) {
            EXPECT_EQ(l.value(QStringLiteral("DESCR")), QStringLiteral("LINE"));
            EXPECT_EQ(l.value(QStringLiteral("LAYER")), QStringLiteral("5")); // VESTIZIONE
        }
        EXPECT_EQ(summary(lines[0], {"VX1", "VY1"}), QStringLiteral("%1 %2").arg(c.x1).arg(c.y1));
        EXPECT_NEAR(num(lines[1], "VX2"), c.b1x, 1e-6);
        EXPECT_NEAR(num(lines[1], "VY2"), c.b1y, 1e-6);
        EXPECT_NEAR(num(lines[3], "VX2"), c.b2x, 1e-6);
        EXPECT_NEAR(num(lines[3], "VY2"), c.b2y, 1e-6);
        // Tip to the first barb, and back.
        EXPECT_EQ(summary(lines[1], {"VX1", "VY1"}), summary(lines[2], {"VX2", "VY2"}));
        EXPECT_EQ(summary(lines[1], {"VX2", "VY2"}), summary(lines[2], {"VX1", "VY1"}));
        EXPECT_NEAR(num(lines[1], "VX1"), c.x2, 1e-9);
    }
    EXPECT_FALSE(dbc.isOpen());
}

// ---------------------------------------------------------------- markers

TEST_F(EditorTest, RemovingAMarkerIdTakesEveryMarkerOfThatIdOffTheViewAndTheDatabase) {
    piano.Disegno().UnitaDisegno = 10;
    // A marker is a cross of two diagonal lines under one id, reaching half a metre from its
    // centre. With 10 units to the metre, the one at (0, 0) runs from (-5, 5) to (5, -5) and from
    // (5, 5) to (-5, -5).
    piano.DisegnaMarcatore(QStringLiteral("b"), 0, 0);
    piano.DisegnaMarcatore(QStringLiteral("e"), 100, 0);
    piano.DisegnaMarcatore(QStringLiteral("e"), 200, 50);
    EXPECT_EQ(dbc.overlay().size(), 2u); // "b", and the two "e" as one image
    const auto b = entita(piano.percorsi().NomeDBGraficoAPP, QStringLiteral("b"));
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(summary(b[0], {"VX1", "VY1", "VX2", "VY2"}), QStringLiteral("-5 5 5 -5"));
    EXPECT_EQ(summary(b[1], {"VX1", "VY1", "VX2", "VY2"}), QStringLiteral("5 5 -5 -5"));
    ASSERT_EQ(entita(piano.percorsi().NomeDBGraficoAPP, QStringLiteral("e")).size(), 4u);

    // Counts the rows of the whole working database, not just the markers, so that removing an id
    // that was never drawn is shown to change nothing.
    const auto prima = drawingRows(piano.percorsi().NomeDBGraficoAPP).size();
    piano.CancellaEntitaAppoggio(QStringLiteral("x"));
    EXPECT_EQ(drawingRows(piano.percorsi().NomeDBGraficoAPP).size(), prima);

    piano.CancellaEntitaAppoggio(QStringLiteral("e"));
    EXPECT_TRUE(entita(piano.percorsi().NomeDBGraficoAPP, QStringLiteral("e")).empty());
    EXPECT_EQ(entita(piano.percorsi().NomeDBGraficoAPP, QStringLiteral("b")).size(), 2u);
    // Two markers "e" of two lines each make the four rows that go; everything else in the
    // database stays.
    EXPECT_EQ(drawingRows(piano.percorsi().NomeDBGraficoAPP).size(), prima - 4);
    EXPECT_EQ(dbc.overlay().size(), 1u); // the marker "b" is still shown
    EXPECT_FALSE(dbc.isOpen());
}

TEST_F(EditorTest, TheWorkingDatabaseMarkedDeferredKeepsItsChangesInMemoryUntilFlushed) {
    const QString dbf = JobFiles::dbfPath(piano.percorsi().NomeDBGraficoAPP);
    DrawingTableCache::instance().setWriteDeferred(piano.percorsi().NomeDBGraficoAPP, true);
    // The file's bytes before any change. Comparing the whole content later catches any write,
    // even one that leaves the number of records as it was.
    const QByteArray prima = [&] {
        QFile f(dbf);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // Draws, deletes and draws again, so that both additions and deletions are held back from the
    // file.
    piano.DisegnaMarcatore(QStringLiteral("b"), 1, 1);
    piano.CancellaEntitaAppoggio(QStringLiteral("b"));
    piano.DisegnaMarcatore(QStringLiteral("e"), 2, 2);
    QFile f(dbf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), prima); // nothing written by the closes
    f.close();
    // Another control opening it sees the changes all the same.
    EXPECT_EQ(entita(piano.percorsi().NomeDBGraficoAPP, QStringLiteral("e")).size(), 2u);

    // The flush has to come before the discard: until then the changes exist only in memory, and
    // dropping the cached table first would lose them. After the discard the rows can only come
    // from the file.
    DrawingStore::FlushAllDrawingDbs();
    DrawingTableCache::instance().discard(piano.percorsi().NomeDBGraficoAPP);
    EXPECT_EQ(entita(piano.percorsi().NomeDBGraficoAPP, QStringLiteral("e")).size(),
              2u); // read from the file
}

// ---------------------------------------------------------------- text heights

// A job with the automatic layout's units in one zone, a door unit drawn by hand, network numbers
// and a dressing text.
class DimensioneTesti : public EditorTest {
protected:
    // Builds the drawings at 2 units to the metre with a unit text height of 0.2, so the texts
    // placed by hand are 0.2 × 2 = 0.4 high. The zone goes in first because its id names a layer
    // of the unit-heater drawing and is passed to the layout.
    void SetUp() override {
        piano.Disegno().UnitaDisegno = 2;
        piano.Disegno().DimTestoTermo = 0.2;
        PlanContext& ctx = editor.contesto();
        dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoMAIN);
        dbc.SetCurrentLayer(QStringLiteral("ZONA"));
        dbc.BeginPolygon(QString(), 1, QString());
        zona = dbc.CurrentId().trimmed();
        // Only the first corner is written as a pair, which fixes the element type for the rest of
        // the list. The rectangle is 30 by 24 units, or 15 by 12 metres.
        for (auto [x, y] : {std::pair{0.0, 0.0}, {0.0, 24.0}, {30.0, 24.0}, {30.0, 0.0}}) {
            dbc.AddVertex(x, y);
        }
        dbc.SetCurrentLayer(QStringLiteral("NUMERIANDATA"));
        dbc.AddText(QString(), 5, 5, QStringLiteral("C"), 0.4, 0, 0.1, QStringLiteral("1"));
        dbc.SetCurrentLayer(QStringLiteral("NUMERIRITORNO"));
        dbc.AddText(QString(), 6, 5, QStringLiteral("C"), 0.4, 0, 0.1, QStringLiteral("2"));
        dbc.SetCurrentLayer(QStringLiteral("VESTIZIONE"));
        dbc.AddText(QString(), 7, 5, QStringLiteral("L"), 0.4, 0, 0.1, QStringLiteral("nota"));
        vestizione = dbc.CurrentId().trimmed();
        dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoTERMO);
        dbc.DefineLayer(zona, 7, 2);
        dbc.OpenDrawingDb(QString());

        // Wall units in two vertical rows (0 and 180 degrees), ceiling units in another zone's layer.
        std::vector<QString> a1, a2, app, testo, etichette;
        std::vector<std::int16_t> numeri;
        ASSERT_TRUE(Apparecchi::DisegnaApparecchiNellaZona(
            ctx, piano.percorsi().NomeDBGraficoMAIN, piano.percorsi().NomeDBGraficoTERMO,
            modLingua::TestoInLingua(104, 0), zona, 1, 2, 4, QStringLiteral("TQ 45"), a1, a2, app, testo, 0,
            numeri, etichette, 1, 2, QString()));
        // The layout returns its ids in parallel lists: index i gives one unit, its two
        // attachments and its label. Each row stored here ties the four together, so the lists
        // must stay in step.
        for (std::size_t i = 0; i < app.size(); ++i) {
            piano.database()->exec(
                QStringLiteral("INSERT INTO DatiGraficiVentilari (id_graficoVentilaro, "
                               "id_graficoAttacco1, id_graficoAttacco2, id_graficoTesto, BlockName) "
                               "VALUES (?, ?, ?, ?, 'VENTILAROP')"),
                {app[i], a1[i], a2[i], testo[i]});
        }
        ventilari = app;
        attacchi1 = a1;
        testi = testo;

        // A door unit at 0 degrees with its label where the table puts it for the old height.
        dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoTERMO);
        // The door unit stands at x = 40, outside the zone, which ends at x = 30. It is recorded
        // in DatiUSP and not with the wall units, which is how the tests can expect different
        // treatment of its label.
        dbc.InsertBlock(QString(), QStringLiteral("VENTILAROSBP"), 40, 10, 2, 2, 0, QString());
        const QString usp = dbc.CurrentId().trimmed();
        dbc.InsertBlock(QString(), QStringLiteral("ATTACCO"), 39.5, 8.8, 2, 2, 0, QStringLiteral("USPA"));
        const QString ua1 = dbc.CurrentId().trimmed();
        dbc.InsertBlock(QString(), QStringLiteral("ATTACCO"), 40.5, 8.8, 2, 2, 0, QStringLiteral("USPR"));
        const QString ua2 = dbc.CurrentId().trimmed();
        dbc.AddText(QString(), 40, 11.5, QStringLiteral("C"), 0.4, 0, 0.1, QStringLiteral("1,1"));
        testoPorta = dbc.CurrentId().trimmed();
        dbc.OpenDrawingDb(QString());
        piano.database()->exec(
            QStringLiteral("INSERT INTO DatiUSP (id_graficoUSP, id_graficoAttacco1, id_graficoAttacco2, "
                           "id_graficoTesto) VALUES (?, ?, ?, ?)"),
            {usp, ua1, ua2, testoPorta});
    }

    // The first row of an entity, enough for blocks and texts. An id that is not found gives an
    // empty row, so a missing text fails the height checks instead of reading past the end of a
    // list.
    DrawingRow riga(const QString& path, const QString& id) {
        const auto rows = entita(path, id);
        return rows.empty() ? DrawingRow{} : rows.front();
    }

    QString zona, vestizione, testoPorta;
    // Parallel lists: the same index means the same unit, its first attachment and its label.
    std::vector<QString> ventilari, attacchi1, testi;
};

TEST_F(DimensioneTesti, NewHeightsReachNumbersAndUnitTextsAndReplaceTheWallLabelsOnly) {
    // Positions are copied before the update, since the checks below compare the old place of each
    // item with the new one.
    const DrawingRow portaPrima = riga(piano.percorsi().NomeDBGraficoTERMO, testoPorta);
    std::vector<DrawingRow> attacchiPrima, unitaPrima, etichettePrima;
    for (std::size_t i = 0; i < ventilari.size(); ++i) {
        attacchiPrima.push_back(riga(piano.percorsi().NomeDBGraficoTERMO, attacchi1[i]));
        unitaPrima.push_back(riga(piano.percorsi().NomeDBGraficoTERMO, ventilari[i]));
        etichettePrima.push_back(riga(piano.percorsi().NomeDBGraficoTERMO, testi[i]));
    }

    // At 2 units to the metre these become heights of 0.5 × 2 = 1 for unit texts and 0.3 × 2 = 0.6
    // for network numbers.
    piano.Disegno().DimTestoTermo = 0.5;
    piano.Disegno().DimTestoRete = 0.3;
    piano.AggiornaDimensioneTesti();
    EXPECT_EQ(host.redraws, 1);
    EXPECT_FALSE(dbc.isOpen());

    // Network numbers take DimTestoRete × u, dressing texts keep their height.
    for (const DrawingRow& r : drawingRows(piano.percorsi().NomeDBGraficoMAIN, QStringLiteral("E"))) {
        const QString layer = r.value(QStringLiteral("LAYER"));
        // Layers 10 and 11 hold the supply and return numbers drawn in SetUp.
        if (layer == QLatin1String("10") || layer == QLatin1String("11")) {
            EXPECT_EQ(r.value(QStringLiteral("RAD")), QStringLiteral("0.6"));
        }
    }
    EXPECT_EQ(riga(piano.percorsi().NomeDBGraficoMAIN, vestizione).value(QStringLiteral("RAD")),
              QStringLiteral("0.4"));

    // Every text of the unit-heater database takes DimTestoTermo × u; the door unit's label stays put.
    const DrawingRow porta = riga(piano.percorsi().NomeDBGraficoTERMO, testoPorta);
    EXPECT_EQ(porta.value(QStringLiteral("RAD")), QStringLiteral("1"));
    EXPECT_EQ(summary(porta, {"VX1", "VY1", "VX2"}), summary(portaPrima, {"VX1", "VY1", "VX2"}));

    // Without this check an empty layout would let the loop below pass without testing anything.
    ASSERT_EQ(ventilari.size(), 4u);
    for (std::size_t i = 0; i < ventilari.size(); ++i) {
        SCOPED_TRACE(i);
        // The label is looked up by the id it had before the update, so a replaced label has to
        // keep its id; the row in DatiGraficiVentilari refers to it.
        const DrawingRow etichetta = riga(piano.percorsi().NomeDBGraficoTERMO, testi[i]);
        EXPECT_EQ(etichetta.value(QStringLiteral("RAD")), QStringLiteral("1"));
        // Attachments drawn by the layout are where the table puts them: they do not move.
        EXPECT_EQ(summary(riga(piano.percorsi().NomeDBGraficoTERMO, attacchi1[i]), {"VX1", "VY1"}),
                  summary(attacchiPrima[i], {"VX1", "VY1"}));
        // The label keeps its side of the unit and moves out by the taller text.
        const double x = num(unitaPrima[i], "VX1"), y = num(unitaPrima[i], "VY1");
        // RAD holds the rotation in a block's row, but the height in a text's row.
        const double rot = num(unitaPrima[i], "RAD");
        const double prima = std::hypot(num(etichettePrima[i], "VX1") - x, num(etichettePrima[i], "VY1") - y);
        const double dopo = std::hypot(num(etichetta, "VX1") - x, num(etichetta, "VY1") - y);
        EXPECT_GT(dopo, prima) << "rotation " << rot;
        if (rot == 0) {
            // The distance below the unit is 0.65 metres plus twice the text height: (0.65 + 2 ×
            // 0.5) × 2 = 3.3 units. The same sum with the old height of 0.2 gives 2.1.
            EXPECT_DOUBLE_EQ(num(etichetta, "VY1"), y - (0.65 + 2 * 0.5) * 2);
        } else if (rot == 180) {
            // For a unit turned by 180 degrees only the side is checked: a label that was above
            // the unit stays above, one below stays below.
            EXPECT_EQ(num(etichetta, "VY1") > y, num(etichettePrima[i], "VY1") > y);
        }
    }
}

// Run from its menu item, as one step: each drawing is opened once for its texts, and the unit-heater
// drawing once more for the redraw, which paints it above the main drawing the step still has open.
TEST_F(DimensioneTesti, TheMenuCommandOpensEachDrawingOnceForItsTexts) {
    // Answers the command's request for the two heights, unit texts first and network numbers
    // second; returning true accepts them.
    host.dimensioniTesti = [](double& termo, double& rete) {
        termo = 0.5;
        rete = 0.3;
        return true;
    };
    const PianoLavoro::Percorsi& p = piano.percorsi();
    // SetUp opened both drawings itself, so the counts are cleared to leave only the openings of
    // the command.
    dbc.clearOpenCounts();
    editor.eseguiPasso([this] { Avvii::mnDimensioneTestoTermostriscia(editor); });
    EXPECT_EQ(dbc.openCount(p.NomeDBGraficoMAIN), 1);
    EXPECT_EQ(dbc.openCount(p.NomeDBGraficoTERMO), 2);
    EXPECT_EQ(dbc.openCount(p.NomeDBGraficoAPP), 0);
    EXPECT_EQ(host.redraws, 1);
    // Both drawings were written when the step ended.
    EXPECT_EQ(riga(p.NomeDBGraficoTERMO, testoPorta).value(QStringLiteral("RAD")), QStringLiteral("1"));
    for (const DrawingRow& r : drawingRows(p.NomeDBGraficoMAIN, QStringLiteral("E"))) {
        if (r.value(QStringLiteral("LAYER")) == QLatin1String("10")) {
            EXPECT_EQ(r.value(QStringLiteral("RAD")), QStringLiteral("0.6"));
        }
    }
}

TEST_F(EditorTest, WithoutNumbersOrUnitTextsThePlanIsNotRedrawn) {
    piano.Disegno().DimTestoTermo = 0.5;
    piano.AggiornaDimensioneTesti();
    EXPECT_EQ(host.redraws, 0);
}

// ---------------------------------------------------------------- zone numbers

TEST_F(EditorTest, RenumberingClosesTheGapAndKeepsTheDescriptions) {
    piano.database()->exec(QStringLiteral("DELETE FROM DatiZone"));
    // The zones are inserted out of order and with number 2 missing. Renumbering follows the old
    // numbers, not the order of insertion: 1 stays 1, 3 becomes 2 and 4 becomes 3, each keeping
    // its description.
    for (auto [zona, descrizione] : {std::pair{4, "Magazzino"}, {1, "Officina"}, {3, "Uffici"}}) {
        piano.database()->exec(QStringLiteral("INSERT INTO DatiZone (Zona, Descrizione) VALUES (?, ?)"),
                               {zona, QString::fromUtf8(descrizione)});
    }
    piano.RinumeraZone();
    Query q = piano.database()->query(QStringLiteral("SELECT Zona, Descrizione FROM DatiZone ORDER BY Zona"));
    QStringList zone;
    while (q.next()) {
        zone << QStringLiteral("%1 %2").arg(q.value(0).toInt()).arg(q.text(QStringLiteral("Descrizione")));
    }
    EXPECT_EQ(zone, (QStringList{"1 Officina", "2 Uffici", "3 Magazzino"}));
    // The models are refreshed once for the whole renumbering, not once per zone changed.
    EXPECT_EQ(host.modelRefreshes, 1);
}

TEST_F(EditorTest, RenumberingAJobWithoutZonesChangesAndRefreshesNothing) {
    piano.database()->exec(QStringLiteral("DELETE FROM DatiZone"));
    piano.RinumeraZone();
    EXPECT_EQ(host.modelRefreshes, 0);
}
