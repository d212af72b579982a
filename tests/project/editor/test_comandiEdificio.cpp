// The building outline and the zones on the plan, driven as the window drives them: menu items, then
// clicks and moves in drawing units through the command state machine, on a real job.
#include "../../support/ScriptedUserInterface.h"
#include "EditorFixture.h"
#include "core/modLingua.h"
#include "drawing/BuildingOutline.h"
#include "drawing/PlanRules.h"
#include "drawing/PlanZones.h"
#include "project/editor/RigheZona.h"
#include "project/editor/comandi/Contorno.h"
#include "project/editor/comandi/TabellaComandi.h"
#include "support/DrawingReader.h"

#include <QPointF>
#include <cmath>
#include <optional>

using modLingua::Testo;

// The zone command armed as an object, as the window's starter arms it.
#include "project/editor/comandi/Zona.h"

namespace {

class Edificio : public EditorTest {
protected:
    Edificio() {
        auto fake = std::make_unique<RecordingPipes>();
        tubi = fake.get();
        editor.setPipeServices(std::move(fake));
    }

    // Starts the outline and clicks its vertices, moving the mouse onto each before its click.
    void vertici(std::initializer_list<QPointF> punti) {
        Avvii::mnDisegnaLocale(editor);
        bool primo = true;
        for (const QPointF& p : punti) {
            if (!primo) {
                editor.DBC_MouseMove(p.x(), p.y());
            }
            editor.DBC_Click(1, p.x(), p.y());
            primo = false;
        }
    }
    // The mouse goes to (x, y), the right click opens the popup and "Chiudi perimetro" is chosen.
    void chiudi(double x, double y) {
        editor.DBC_MouseMove(x, y);
        host.popupAnswers << QStringLiteral("mnChiudiLocale");
        editor.DBC_Click(2, x, y);
    }
    std::vector<QPointF> contorno() {
        std::vector<QPointF> punti;
        for (const VerticePoligono& v :
             BuildingOutline::LeggiPoligoniLocali(editor.contesto(), piano.percorsi().NomeDBGraficoMAIN)) {
            punti.emplace_back(v.X, v.Y);
        }
        return punti;
    }
    // The entity records on layer LOCALE (number 1) of the main database.
    int entitaLocale() {
        int n = 0;
        for (const DrawingRow& r : drawingRows(piano.percorsi().NomeDBGraficoMAIN, QStringLiteral("E"))) {
            n += r.value(QStringLiteral("LAYER")) == QLatin1String("1");
        }
        return n;
    }
    // A closed outline through the points, as a finished outline is stored.
    void contornoChiuso(const std::vector<QPointF>& punti) {
        dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoMAIN);
        dbc.SetCurrentLayer(QStringLiteral("LOCALE"));
        dbc.BeginPolygon(QString(), 7, QString());
        for (QPointF p : punti) {
            dbc.AddVertex(p.x(), p.y());
        }
        dbc.OpenDrawingDb(QString());
        piano.database()->exec(QStringLiteral("UPDATE DatiGenerali SET LocaleDisegnato = 1"));
    }
    // A closed square outline from (0, 0).
    void contornoQuadrato(double lato) {
        contornoChiuso({QPointF(0, 0), QPointF(lato, 0), QPointF(lato, lato), QPointF(0, lato)});
    }
    // "Crea Zona" and two corners; true when the zone was made. A refused rectangle is abandoned
    // with a right click after the refusal's pause.
    bool zona(double x1, double y1, double x2, double y2) {
        Avvii::mnCreaZona(editor);
        editor.DBC_Click(1, x1, y1);
        editor.DBC_MouseMove(x2, y2);
        editor.DBC_Click(1, x2, y2);
        if (editor.StatoComando() == 0) {
            return true;
        }
        host.fireTimers();
        editor.DBC_Click(2, x2, y2);
        return false;
    }
    // "Cancella Zona" with the point picked and the question answered.
    void cancellaZona(double x, double y, int risposta = MsgBox::Yes) {
        (*ui).answer(risposta);
        dbc.queueInput(DrawingControl::InputPoint, x, y);
        Avvii::mnCancellaZona(editor);
    }
    // The zones as rows "Zona Descrizione", in stored order.
    QStringList righeZone() {
        QStringList righe;
        Query q =
            piano.database()->query(QStringLiteral("SELECT Zona, Descrizione FROM DatiZone ORDER BY rowid"));
        while (q.next()) {
            righe << QStringLiteral("%1 %2").arg(q.value(0).toString(), q.value(1).toString());
        }
        return righe;
    }
    int righe(const char* tabella) {
        return piano.database()
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(QLatin1String(tabella)))
            .toInt();
    }
    QVariant generale(const char* campo) {
        return piano.database()->scalar(
            QStringLiteral("SELECT \"%1\" FROM DatiGenerali").arg(QLatin1String(campo)));
    }
    // The zone rectangles of the main database: id and colour.
    std::vector<DrawingRow> rettangoli() {
        std::vector<DrawingRow> zone;
        for (const DrawingRow& r : drawingRows(piano.percorsi().NomeDBGraficoMAIN, QStringLiteral("E"))) {
            if (r.value(QStringLiteral("LAYER")) == QLatin1String("4")) {
                zone.push_back(r);
            }
        }
        return zone;
    }

    RecordingPipes* tubi = nullptr;
    ScriptedUiScope ui;
};

} // namespace

// ------------------------------------------------------------------ outline

TEST_F(Edificio, ThePopupOffersClosingOnlyFromTheThirdVertex) {
    vertici({{0, 0}, {100, 0}});
    editor.DBC_Click(2, 100, 0);
    ASSERT_EQ(host.popupItems.size(), 1);
    EXPECT_EQ(host.popupItems.last(), QStringList{QStringLiteral("mnAnnullaInsLocale")});
    editor.ImpostaPopupAppenaMostrato(false);
    editor.DBC_MouseMove(100, 50);
    editor.DBC_Click(1, 100, 50);
    editor.DBC_Click(2, 100, 50);
    EXPECT_EQ(host.popupItems.last(),
              (QStringList{QStringLiteral("mnChiudiLocale"), QStringLiteral("mnAnnullaInsLocale")}));
}

TEST_F(Edificio, ClosingSquaresTheLastSideOrAddsACornerThatFollowsTheRubberLine) {
    struct Caso {
        const char* nome;
        QPointF ultimo;  // the last vertex clicked
        QPointF cursore; // where the mouse is when the popup opens
        std::vector<QPointF> atteso;
    } casi[] = {
        {"last vertex 0.3 beside the first x: the closing side is vertical",
         {0.3, 50},
         {0.3, 50},
         {{0, 0}, {100, 0}, {100, 50}, {0, 50}}},
        {"last vertex 0.4 below the first y: the closing side is horizontal",
         {-20, 0.4},
         {-20, 0.4},
         {{0, 0}, {100, 0}, {100, 50}, {-20, 0}}},
        {"neither aligned, rubber line level with it: across, then down",
         {40, 70},
         {10, 70},
         {{0, 0}, {100, 0}, {100, 50}, {40, 70}, {0, 70}}},
        {"neither aligned, rubber line not level: down would run back along the first side, so straight",
         {40, 70},
         {40, 20},
         {{0, 0}, {100, 0}, {100, 50}, {40, 70}}},
        {"neither aligned, rubber line not level: down, then across",
         {-40, 70},
         {-40, 20},
         {{0, 0}, {100, 0}, {100, 50}, {-40, 70}, {-40, 0}}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        DatabaseGrafici::CreaDatabaseMain(dbc, piano.percorsi().NomeDBGraficoMAIN);
        vertici({{0, 0}, {100, 0}, {100, 50}, c.ultimo});
        chiudi(c.cursore.x(), c.cursore.y());
        EXPECT_EQ(contorno(), c.atteso);
        EXPECT_EQ(entitaLocale(), 1); // the polygon; the sides are gone
        EXPECT_EQ(editor.StatoComando(), 0);
        EXPECT_EQ(generale("LocaleDisegnato").toInt(), 1);
        EXPECT_EQ(host.prompts.last(), QString());
        EXPECT_TRUE(host.calls.contains(QStringLiteral("lato 0 0")));
        EXPECT_TRUE(drawingRows(piano.percorsi().NomeDBGraficoAPP, QStringLiteral("E")).empty());
    }
}

TEST_F(Edificio, ClosingOutsideVertexPlacingOnlyAnswersThePopup) {
    editor.ImpostaPopupAppenaMostrato(true);
    editor.EseguiVocePopup(QStringLiteral("mnChiudiLocale"));
    EXPECT_FALSE(editor.PopupAppenaMostrato());
    EXPECT_EQ(entitaLocale(), 0);
    EXPECT_EQ(generale("LocaleDisegnato").toInt(), 0);
}

TEST_F(Edificio, CancellingTheOutlineLeavesNothingOfItInTheMainDatabase) {
    piano.database()->exec(QStringLiteral("UPDATE DatiGenerali SET LocaleDisegnato = 1"));
    vertici({{0, 0}, {100, 0}, {100, 50}});
    ASSERT_EQ(entitaLocale(), 2);
    editor.DBC_MouseMove(30, 50);
    host.popupAnswers << QStringLiteral("mnAnnullaInsLocale");
    editor.DBC_Click(2, 30, 50);
    EXPECT_EQ(entitaLocale(), 0);
    EXPECT_TRUE(drawingRows(piano.percorsi().NomeDBGraficoAPP, QStringLiteral("E")).empty());
    EXPECT_EQ(editor.StatoComando(), 0);
    EXPECT_EQ(generale("LocaleDisegnato").toInt(), 0);
    EXPECT_TRUE(host.calls.contains(QStringLiteral("AggiornaMenuPagina")));
    // Starting again draws a new outline under a new id.
    vertici({{0, 0}, {10, 0}, {10, 10}});
    chiudi(0, 10);
    EXPECT_EQ(contorno(), (std::vector<QPointF>{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
}

TEST_F(Edificio, StartingTheOutlineAgainAbandonsTheOneBeingDrawn) {
    vertici({{0, 0}, {100, 0}, {100, 50}});
    Avvii::mnDisegnaLocale(editor);
    EXPECT_EQ(entitaLocale(), 0);
    EXPECT_EQ(editor.StatoComando(), 1);
    EXPECT_EQ(editor.comando<ComandoContorno>()->numeroPunti(), 0);
    EXPECT_EQ(host.prompts.last(), Testo(634));
}

// ------------------------------------------------------------------ zones

TEST_F(Edificio, CornersSnapToTheOutlineWithinThreeDrawingUnitsWhateverTheUnit) {
    contornoQuadrato(1000);
    struct Caso {
        double unita;
        QPointF click, atteso;
    } casi[] = {
        {100, {2.5, 0}, {0, 0}},        // 2.5 cm from the vertex at 100 units a metre
        {100, {3, 0}, {3, 0}},          // 3 cm: not strictly within, stays on the side
        {100, {3, 2}, {3, 0}},          // onto the side below
        {1, {2.9, 2.9}, {0, 0}},        // 2.9 m both ways at one unit a metre
        {1, {500, 997.5}, {500, 1000}}, // onto the top side
        {1, {500, 500}, {500, 500}},    // inside, away from every side
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.click.x());
        piano.Disegno().UnitaDisegno = c.unita;
        Avvii::mnCreaZona(editor);
        editor.DBC_Click(1, c.click.x(), c.click.y());
        EXPECT_EQ(editor.StatoComando(), 6);
        EXPECT_EQ(host.prompts.last(), Testo(609));
        EXPECT_EQ(QPointF(editor.contestoAttuale().Curr_X_Click, editor.contestoAttuale().Curr_Y_Click),
                  c.atteso);
        editor.DBC_Click(2, 0, 0);
    }
}

TEST_F(Edificio, ZonesAreNumberedFromTheLastRowAndDeletionRenumbersButKeepsDescriptions) {
    contornoQuadrato(1000);
    ASSERT_TRUE(zona(100, 100, 200, 200));
    EXPECT_EQ(righeZone(), QStringList{QStringLiteral("1 Zona1")});
    ASSERT_TRUE(zona(200, 100, 300, 200));
    ASSERT_TRUE(zona(300, 100, 400, 200));
    EXPECT_EQ(righeZone(), (QStringList{"1 Zona1", "2 Zona2", "3 Zona3"}));

    cancellaZona(250, 150);
    EXPECT_EQ(righeZone(), (QStringList{"1 Zona1", "2 Zona3"}));
    EXPECT_EQ(rettangoli().size(), 2u);
    EXPECT_TRUE(tubi->calls.contains(QStringLiteral("AzzeraAnalisiReti")));
    // The question names the zone; Enter answers No.
    ASSERT_EQ((*ui).boxes().size(), 1u);
    EXPECT_EQ((*ui).boxes()[0].text, Testo(949).arg(QStringLiteral("Zona2")));
    EXPECT_EQ((*ui).boxes()[0].title, QString());
    EXPECT_EQ((*ui).boxes()[0].buttons, MsgBox::YesNo);
    EXPECT_EQ((*ui).boxes()[0].defaultButton, 2);

    // The next zone is numbered 3, but a zone is called Zona3 already: it takes the next free name.
    ASSERT_TRUE(zona(200, 300, 300, 400));
    EXPECT_EQ(righeZone(), (QStringList{"1 Zona1", "2 Zona3", "3 Zona4"}));
    cancellaZona(150, 150);
    ASSERT_TRUE(zona(100, 500, 200, 600));
    EXPECT_EQ(righeZone(), (QStringList{"1 Zona3", "2 Zona4", "3 Zona5"}));
}

TEST_F(Edificio, ARectangleIsRefusedWhenItOverlapsAZoneOrHasNoArea) {
    contornoQuadrato(1000);
    ASSERT_TRUE(zona(100, 100, 200, 200));
    struct Caso {
        const char* nome;
        QRectF r; // first corner, then the second
        bool accettato;
    } casi[] = {
        {"no width", {QPointF(300, 100), QPointF(300, 200)}, false},
        {"first corner inside the zone", {QPointF(150, 150), QPointF(250, 250)}, false},
        {"encloses the zone", {QPointF(50, 50), QPointF(250, 250)}, false},
        {"an exact copy", {QPointF(100, 100), QPointF(200, 200)}, false},
        {"its lower half along its sides", {QPointF(100, 150), QPointF(200, 100)}, false},
        {"a corner exactly on a zone side, outside it", {QPointF(200, 150), QPointF(260, 260)}, true},
        {"a shared side", {QPointF(200, 200), QPointF(100, 300)}, true},
        {"reaching out of the outline", {QPointF(900, 900), QPointF(1200, 1200)}, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const int zone = righe("DatiZone");
        const int beep = host.beeps;
        EXPECT_EQ(zona(c.r.left(), c.r.top(), c.r.right(), c.r.bottom()), c.accettato);
        EXPECT_EQ(righe("DatiZone"), zone + (c.accettato ? 1 : 0));
        EXPECT_EQ(int(rettangoli().size()), righe("DatiZone"));
        EXPECT_EQ(host.beeps, beep + (c.accettato ? 0 : 1));
    }
}

TEST_F(Edificio, AZoneStoresItsAreaSidesTemperatureAndAFirstGroupAndEnablesTheZonePages) {
    piano.Disegno().UnitaDisegno = 1;
    piano.database()->exec(
        QStringLiteral("UPDATE DatiGenerali SET TemperaturaAria = 17.5, PosizioneInstallazione = 2, "
                       "Ranghi = 3, PolaritaMotore = 4"));
    ASSERT_TRUE(zona(10, 10, 14.25, 13));
    Query z =
        piano.database()->query(QStringLiteral("SELECT ID, Sup_pianta, LatoX, LatoY, Temperatura, id_grafico "
                                               "FROM DatiZone"));
    ASSERT_TRUE(z.next());
    EXPECT_DOUBLE_EQ(z.number(QStringLiteral("Sup_pianta")), 12.75);
    EXPECT_DOUBLE_EQ(z.number(QStringLiteral("LatoX")), 4.25);
    EXPECT_DOUBLE_EQ(z.number(QStringLiteral("LatoY")), 3);
    EXPECT_DOUBLE_EQ(z.number(QStringLiteral("Temperatura")), 17.5);
    const QString id = z.text(QStringLiteral("id_grafico"));
    ASSERT_EQ(rettangoli().size(), 1u);
    EXPECT_EQ(rettangoli()[0].value(QStringLiteral("ID")), id);

    Query g = piano.database()->query(QStringLiteral(
        "SELECT id_zona, id_grafico, Posizione, Serie, Ranghi, PolaritaMotore FROM DatiVentilari"));
    ASSERT_TRUE(g.next());
    EXPECT_EQ(g.value(0), z.value(0));
    EXPECT_EQ(g.text(QStringLiteral("id_grafico")), id);
    EXPECT_EQ(g.text(QStringLiteral("Posizione")), Testo(104));
    EXPECT_EQ(g.text(QStringLiteral("Serie")), QStringLiteral("Tarvo"));
    EXPECT_EQ(g.number(QStringLiteral("Ranghi")), 3);
    EXPECT_EQ(g.number(QStringLiteral("PolaritaMotore")), 4);
    EXPECT_FALSE(g.next());

    EXPECT_EQ(generale("StatoBtn3").toInt(), 1);
    EXPECT_EQ(generale("StatoBtn4").toInt(), 1);
    EXPECT_EQ(generale("StatoBtn7").toInt(), 0);
    for (int pulsante : {2, 3, 4}) {
        EXPECT_TRUE(host.calls.contains(QStringLiteral("pulsante %1 1").arg(pulsante)));
    }
    EXPECT_GE(host.modelRefreshes, 1);
    // Every zone has its layer in the unit-heater drawing.
    bool layer = false;
    for (const DrawingRow& r : drawingRows(piano.percorsi().NomeDBGraficoTERMO, QStringLiteral("L"))) {
        layer |= r.value(QStringLiteral("DESCR")) == id;
    }
    EXPECT_TRUE(layer);
}

TEST_F(Edificio, TheFirstGroupFollowsTheInstallationSetUpAndTheSelectionChoice) {
    struct Caso {
        QVariant p, s;
        int testo;
        const char* serie;
        bool ranghi;
    } casi[] = {
        {1, 0, 104, "Tarvo", true},    {1, -1, 104, "Tarvo", true},
        {1, 1, 103, "Quilmen", false}, {2, 0, 104, "Tarvo", true},
        {2, 1, 104, "Tarvo", true},    {3, 0, 103, "Tarvo", true},
        {3, 1, 103, "Quilmen", false}, {0, 0, 103, "Tarvo", true},
        {7, 1, 103, "Quilmen", false}, {QVariant(), QVariant(), 103, "Tarvo", true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE((c.p.toString() + QLatin1Char('/') + c.s.toString()).toStdString());
        const RigheZona::GruppoIniziale g = RigheZona::GruppoPerZonaNuova(c.p, c.s);
        EXPECT_EQ(g.testoPosizione, c.testo);
        EXPECT_EQ(g.serie, QLatin1String(c.serie));
        EXPECT_EQ(g.conRanghi, c.ranghi);
    }
}

TEST_F(Edificio, TheSecondSeriesAtTheCeilingKeepsTheGroupsRowsAndAnEnglishJobStoresEnglishText) {
    piano.ImpostaOffsetLingua(modLingua::OffsetInglese);
    piano.database()->exec(
        QStringLiteral("UPDATE DatiGenerali SET PosizioneInstallazione = 1, SceltaSelezione = 1, "
                       "Ranghi = 3"));
    ASSERT_TRUE(zona(10, 10, 20, 20));
    Query g = piano.database()->query(QStringLiteral("SELECT Posizione, Serie, Ranghi FROM DatiVentilari"));
    ASSERT_TRUE(g.next());
    EXPECT_EQ(g.text(QStringLiteral("Posizione")), modLingua::TestoInLingua(103, modLingua::OffsetInglese));
    EXPECT_NE(g.text(QStringLiteral("Posizione")), modLingua::TestoInLingua(103, modLingua::OffsetItaliano));
    EXPECT_EQ(g.text(QStringLiteral("Serie")), QStringLiteral("Quilmen"));
    EXPECT_TRUE(g.value(2).isNull());
}

TEST_F(Edificio, NewZonesCycleThroughTheSixColours) {
    std::vector<QString> colori;
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(zona(100 * i, 0, 100 * i + 50, 50));
    }
    for (const DrawingRow& r : rettangoli()) {
        colori.push_back(r.value(QStringLiteral("ECOLOR")));
        EXPECT_EQ(r.value(QStringLiteral("TEXT")), r.value(QStringLiteral("ECOLOR")));
    }
    EXPECT_EQ(colori, (std::vector<QString>{"8", "9", "10", "11", "12", "13", "8"}));
}

TEST_F(Edificio, ZoneRowsThatCannotBeWrittenLeaveNoRectangle) {
    piano.database()->exec(QStringLiteral("CREATE TRIGGER rifiuta BEFORE INSERT ON DatiVentilari "
                                          "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    Avvii::mnCreaZona(editor);
    editor.DBC_Click(1, 10, 10);
    editor.DBC_MouseMove(20, 20);
    EXPECT_ANY_THROW(editor.DBC_Click(1, 20, 20));
    EXPECT_TRUE(rettangoli().empty());
    EXPECT_EQ(righe("DatiZone"), 0);
    EXPECT_EQ(generale("StatoBtn3").toInt(), 0);
    EXPECT_EQ(editor.StatoComando(), 0);
    EXPECT_TRUE(drawingRows(piano.percorsi().NomeDBGraficoAPP, QStringLiteral("E")).empty());
}

TEST_F(Edificio, DeletingAZoneTakesItsUnitsLayerAndTheLastOneDisablesTheZonePages) {
    ASSERT_TRUE(zona(0, 0, 100, 100));
    ASSERT_TRUE(zona(100, 0, 200, 100));
    const std::vector<DrawingRow> zone = rettangoli();
    const QString primo = zone[0].value(QStringLiteral("ID")), secondo = zone[1].value(QStringLiteral("ID"));
    // A unit heater drawn on each zone's layer.
    dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoTERMO);
    for (const QString& id : {primo, secondo}) {
        dbc.SetCurrentLayer(id);
        dbc.AddLine(QString(), 0, 0, 1, 1);
    }
    dbc.OpenDrawingDb(QString());
    const auto layer = [&](const QString& id) {
        QString numero;
        for (const DrawingRow& r : drawingRows(piano.percorsi().NomeDBGraficoTERMO, QStringLiteral("L"))) {
            if (r.value(QStringLiteral("DESCR")) == id) {
                numero = r.value(QStringLiteral("ID"));
            }
        }
        int entita = 0;
        for (const DrawingRow& r : drawingRows(piano.percorsi().NomeDBGraficoTERMO, QStringLiteral("E"))) {
            entita += !numero.isEmpty() && r.value(QStringLiteral("LAYER")) == numero;
        }
        return std::make_pair(!numero.isEmpty(), entita);
    };

    host.calls.clear();
    cancellaZona(50, 50);
    EXPECT_EQ(layer(primo), std::make_pair(false, 0));
    EXPECT_EQ(layer(secondo), std::make_pair(true, 1));
    EXPECT_EQ(righe("DatiVentilari"), 1);
    EXPECT_TRUE(host.calls.contains(QStringLiteral("abilita mnCancellaZona 1")));
    EXPECT_EQ(generale("StatoBtn7").toInt(), 1);
    // While the rows changed, a grid's row change highlighted nothing; then it was given back.
    EXPECT_TRUE(host.calls.contains(QStringLiteral("evidenzia 0")));

    host.calls.clear();
    cancellaZona(150, 50);
    EXPECT_EQ(righe("DatiZone"), 0);
    for (int pulsante : {2, 3, 4}) {
        EXPECT_TRUE(host.calls.contains(QStringLiteral("pulsante %1 0").arg(pulsante)));
    }
    EXPECT_TRUE(host.calls.contains(QStringLiteral("abilita mnCancellaZona 0")));
    for (const char* campo : {"StatoBtn3", "StatoBtn4", "StatoBtn7"}) {
        EXPECT_EQ(generale(campo).toInt(), 0) << campo;
    }
    EXPECT_EQ(host.prompts.last(), QString());
}

TEST_F(Edificio, APickInNoZoneACancelledPickOrANoKeepRowsNumbersAndAnalyses) {
    ASSERT_TRUE(zona(0, 0, 100, 100));
    ASSERT_TRUE(zona(100, 0, 200, 100));
    // A numbering the user left with a gap: only a deletion closes it.
    piano.database()->exec(QStringLiteral("UPDATE DatiZone SET Zona = 5 WHERE Zona = 2"));
    const QStringList prima = righeZone();

    // A pick in no zone says so and asks nothing.
    for (QPointF inNessuna : {QPointF(500, 500), QPointF(100, 50)}) { // outside; on the shared side
        dbc.queueInput(DrawingControl::InputPoint, inNessuna.x(), inNessuna.y());
        Avvii::mnCancellaZona(editor);
        EXPECT_EQ(host.prompts.last(), Testo(950));
    }
    EXPECT_TRUE((*ui).boxes().empty());
    cancellaZona(50, 50, MsgBox::No); // the question answered No
    dbc.queueInput(DrawingControl::InputCancelled);
    Avvii::mnCancellaZona(editor); // Esc: no question at all
    EXPECT_EQ((*ui).boxes().size(), 1u);
    EXPECT_EQ(righeZone(), prima);
    EXPECT_EQ(rettangoli().size(), 2u);
    EXPECT_FALSE(tubi->calls.contains(QStringLiteral("AzzeraAnalisiReti")));
    EXPECT_EQ(host.prompts.last(), QString());
    EXPECT_EQ(host.prompts[host.prompts.size() - 2], Testo(646));
}

namespace {

// A host that counts every call the editor makes of it, and passes it on.
class HostContato : public PlanHost {
public:
    explicit HostContato(RecordingHost& h) : h_(h) {}
    mutable int chiamate = 0;

    std::int16_t PaginaAttiva() const override { return ++chiamate, h_.PaginaAttiva(); }
    void ScriviStato(const QString& t) override { ++chiamate, h_.ScriviStato(t); }
    void Beep() override { ++chiamate, h_.Beep(); }
    QString MostraPopup(const QString& p, const QStringList& v) override {
        return ++chiamate, h_.MostraPopup(p, v);
    }
    void ScriviCoordinate(double x, double y) override { ++chiamate, h_.ScriviCoordinate(x, y); }
    void MostraLunghezza(Lunghezza d, bool v, long m) override { ++chiamate, h_.MostraLunghezza(d, v, m); }
    bool ImpostaEvidenziaZona(bool a) override { return ++chiamate, h_.ImpostaEvidenziaZona(a); }
    void BloccaComandi(bool b) override { ++chiamate, h_.BloccaComandi(b); }
    bool ChiediDimensioniTesti(double& t, double& r) override {
        return ++chiamate, h_.ChiediDimensioniTesti(t, r);
    }
    bool ChiediNuovoTesto(QString& t, double& m, double& r) override {
        return ++chiamate, h_.ChiediNuovoTesto(t, m, r);
    }
    bool ChiediProprietaVestizione(ProprietaVestizione& v) override {
        return ++chiamate, h_.ChiediProprietaVestizione(v);
    }
    bool ScegliUSP(SceltaUSP& s) override { return ++chiamate, h_.ScegliUSP(s); }
    void Temporizza(int ms, std::function<void()> a) override { ++chiamate, h_.Temporizza(ms, std::move(a)); }

private:
    RecordingHost& h_;
};

} // namespace

TEST_F(Edificio, TheClickThatMakesAZoneAsksLittleOfTheWindowAndTakesTheJobsLanguageFromThePlan) {
    piano.ImpostaOffsetLingua(modLingua::OffsetItaliano);
    HostContato contato(host);
    PlanEditor conta(piano, contato);
    piano.CreaDatabaseGrid(false);
    // A zone with the grid hidden, then one beside it with the grid shown, which the click's redraw
    // paints beneath the drawings the click has open.
    for (const bool griglia : {false, true}) {
        SCOPED_TRACE(griglia ? "grid shown" : "grid hidden");
        piano.Disegno().GrigliaAttiva = griglia;
        const double x = griglia ? 30 : 10;
        Avvii::mnCreaZona(conta);
        conta.DBC_Click(1, x, 10);
        conta.DBC_MouseMove(x + 10, 20);
        // The job's language changed behind the plan's back: the plan, bound in Italian, keeps it (the
        // language conversion is what tells the plan of a new one).
        piano.database()->exec(
            QStringLiteral("UPDATE DatiGenerali SET OffsetLingua = ?, PosizioneInstallazione = 3"),
            {modLingua::OffsetInglese});
        contato.chiamate = 0;
        dbc.clearOpenCounts();
        conta.DBC_Click(1, x + 10, 20);
        EXPECT_EQ(righe("DatiZone"), griglia ? 2 : 1);
        EXPECT_LE(contato.chiamate, 5);
        // Each drawing the click works on is opened once, however many of its operations touch it.
        const PianoLavoro::Percorsi& p = piano.percorsi();
        for (const QString& disegno :
             {p.NomeDBGraficoMAIN, p.NomeDBGraficoTERMO, p.NomeDBGraficoAPP, p.NomeDBGraficoGRID}) {
            EXPECT_LE(dbc.openCount(disegno), 1) << qPrintable(disegno);
        }
    }
    EXPECT_EQ(piano.database()->scalar(QStringLiteral("SELECT Posizione FROM DatiVentilari")).toString(),
              modLingua::TestoInLingua(103, modLingua::OffsetItaliano));
}

// ------------------------------------------------------------------ the building's rules

// The slanted outline: clicks (20, 20) (60, 20) (60, 50) (30, 45), the cursor last going up.
// A corner below (30, 45) would run back along the first side and leave the strip x 20-30 outside:
// the outline closes straight instead. Sides that cross are refused and the outline stays open.
TEST_F(Edificio, TheClosingSideNeverMakesTheOutlineCrossItself) {
    vertici({{20, 20}, {60, 20}, {60, 50}, {30, 45}});
    chiudi(30, 30);
    EXPECT_EQ(contorno(), (std::vector<QPointF>{{20, 20}, {60, 20}, {60, 50}, {30, 45}}));
    EXPECT_TRUE((*ui).boxes().empty());

    DatabaseGrafici::CreaDatabaseMain(dbc, piano.percorsi().NomeDBGraficoMAIN);
    piano.database()->exec(QStringLiteral("UPDATE DatiGenerali SET LocaleDisegnato = 0"));
    vertici({{0, 0}, {40, 0}, {0, 30}, {40, 30}});
    (*ui).answer(MsgBox::Ok);
    chiudi(40, 30);
    ASSERT_EQ((*ui).boxes().size(), 1u);
    EXPECT_EQ((*ui).boxes()[0].text, Testo(947));
    EXPECT_TRUE(contorno().empty());
    EXPECT_EQ(entitaLocale(), 3) << "the sides drawn stay for the user to go on";
    EXPECT_EQ(editor.StatoComando(), 2);
    EXPECT_EQ(generale("LocaleDisegnato").toInt(), 0);
}

// An L-shaped building drawn and closed by clicks, then zones clicked in it: each is stored with its
// rows, or refused with the reason and nothing written.
TEST_F(Edificio, ZonesMustLieInsideTheOutlineAndRefusalsSayWhy) {
    piano.Disegno().UnitaDisegno = 1;
    vertici({{0, 0}, {40, 0}, {40, 15}, {20, 15}, {20, 30}, {0.2, 30}});
    chiudi(0.2, 30);
    ASSERT_EQ(contorno().size(), 6u);
    ASSERT_TRUE(zona(0, 0, 10, 10));
    const struct {
        const char* caso;
        QPointF primo, secondo;
        int motivo; // 0: stored
        QString nome;
    } casi[] = {
        {"inside the lower wing", {25, 2}, {35, 12}, 0, {}},
        {"in the cut-away corner", {25, 20}, {35, 28}, 943, {}},
        {"across the inner corner", {14, 14}, {30, 20}, 946, {}},
        {"reaching out of the building", {12, 20}, {18, 40}, 946, {}},
        {"over the first zone", {5, 5}, {15, 12}, 944, QStringLiteral("Zona1")},
        {"no height", {12, 20}, {18, 20}, 945, {}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        const int zone = righe("DatiZone");
        Avvii::mnCreaZona(editor);
        editor.DBC_Click(1, c.primo.x(), c.primo.y());
        editor.DBC_MouseMove(c.secondo.x(), c.secondo.y());
        if (editor.StatoComando() == 6) {
            editor.DBC_Click(1, c.secondo.x(), c.secondo.y());
        }
        if (c.motivo == 0) {
            EXPECT_EQ(editor.StatoComando(), 0);
            EXPECT_EQ(righe("DatiZone"), zone + 1);
        } else {
            EXPECT_EQ(host.prompts.last(), c.nome.isEmpty() ? Testo(c.motivo) : Testo(c.motivo).arg(c.nome));
            EXPECT_EQ(righe("DatiZone"), zone);
            host.fireTimers();
            editor.DBC_Click(2, 0, 0);
        }
        EXPECT_EQ(int(rettangoli().size()), righe("DatiZone"));
    }
}

// A 2 m corridor beside the outline and beside a zone, at one drawing unit a metre: the second corner
// is within the 3 m snap reach of the side its first corner lies on. Snapped, the zone would have no
// width; the corner stays where it was clicked.
TEST_F(Edificio, ACornerSnapThatWouldCollapseANarrowZoneIsNotApplied) {
    piano.Disegno().UnitaDisegno = 1;
    contornoQuadrato(100);
    ASSERT_TRUE(zona(10, 0, 30, 50));
    const struct {
        const char* caso;
        QPointF primo, secondo;
        QRectF atteso;
    } casi[] = {
        {"beside the outline's left side", {0, 60}, {2, 80}, QRectF(QPointF(0, 60), QPointF(2, 80))},
        {"beside the zone's right side", {30, 10}, {32, 40}, QRectF(QPointF(30, 10), QPointF(32, 40))},
        {"a wide zone still snaps to the far side",
         {40, 60},
         {98, 98},
         QRectF(QPointF(40, 60), QPointF(100, 100))},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        Avvii::mnCreaZona(editor);
        editor.DBC_Click(1, c.primo.x(), c.primo.y());
        editor.DBC_MouseMove(c.secondo.x(), c.secondo.y());
        editor.DBC_Click(1, c.secondo.x(), c.secondo.y());
        ASSERT_EQ(editor.StatoComando(), 0);
        Query z = piano.database()->query(
            QStringLiteral("SELECT LatoX, LatoY FROM DatiZone ORDER BY rowid DESC LIMIT 1"));
        ASSERT_TRUE(z.next());
        EXPECT_DOUBLE_EQ(z.number(QStringLiteral("LatoX")), c.atteso.width());
        EXPECT_DOUBLE_EQ(z.number(QStringLiteral("LatoY")), c.atteso.height());
    }
}

// Esc ends the zone and line commands as a right click would: the next click starts nothing.
TEST_F(Edificio, EscCancelsTheZoneAndLineCommands) {
    const struct {
        const char* caso;
        void (*avvia)(PlanEditor&);
        int clic; // clicks before Esc
    } casi[] = {
        {"zone, first corner awaited", Avvii::mnCreaZona, 0},
        {"zone, second corner awaited", Avvii::mnCreaZona, 1},
        {"line, end awaited", Avvii::mnDisegnaLinea, 1},
        {"polyline, second point awaited", Avvii::mnDisegnaPolilinea, 1},
        {"outline being drawn", Avvii::mnDisegnaLocale, 2},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        c.avvia(editor);
        for (int i = 0; i < c.clic; ++i) {
            editor.DBC_MouseMove(10 + 10 * i, 10);
            editor.DBC_Click(1, 10 + 10 * i, 10);
        }
        editor.TastoEsc();
        EXPECT_EQ(editor.StatoComando(), 0);
        EXPECT_EQ(host.prompts.last(), QString());
        editor.DBC_MouseMove(50, 50);
        editor.DBC_Click(1, 50, 50);
        EXPECT_EQ(editor.StatoComando(), 0) << "the next click starts nothing";
        EXPECT_EQ(righe("DatiZone"), 0);
        EXPECT_TRUE(drawingRows(piano.percorsi().NomeDBGraficoAPP, QStringLiteral("E")).empty());
    }
    EXPECT_EQ(entitaLocale(), 0);
}

// Zones drawn wall to wall, with SNAP off: first corners clicked inside the building 1.2 to 3 m from
// each wall (at its middle) and each corner (3.2 m: beyond the snap's reach), on a rectangle whose
// walls lie on the metre, and on a rectangle and an L whose walls lie off the hundredth (as clicks give
// them) with a zone in the middle (whose sides round the snapped point). No such click is refused: the
// corner held lies on the wall or the corner within the 3 m reach, as clicked beyond it; nearest the
// wall (0.05 m) the zone is made and its stored rectangle lies inside the building.
TEST_F(Edificio, AFirstCornerClickedInsideTheBuildingIsNeverRefusedAndLandsOnTheWallWithinReach) {
    const auto armaZona = [&] { editor.ArmaComando(std::make_unique<ComandoZona>(editor), Testo(645)); };
    piano.Disegno().UnitaDisegno = 1;
    const struct {
        const char* nome;
        std::vector<QPointF> contorno; // counter-clockwise
        std::optional<QRectF> zonaInMezzo;
    } contorni[] = {
        {"rectangle", {{10, 10}, {70, 10}, {70, 50}, {10, 50}}, std::nullopt},
        {"rectangle off the hundredth, a zone in the middle",
         {{10.0037, 10.1523}, {69.9481, 10.1523}, {69.9481, 49.9362}, {10.0037, 49.9362}},
         QRectF(QPointF(30, 20), QPointF(50, 40))},
        {"L off the hundredth, a zone in the middle",
         {{10.0037, 10.1523},
          {69.9481, 10.1523},
          {69.9481, 30.0064},
          {40.0049, 30.0064},
          {40.0049, 49.9362},
          {10.0037, 49.9362}},
         QRectF(QPointF(20, 15), QPointF(30, 25))},
    };
    const double distanze[] = {0.05, 1.2, 2.4, 3.2};
    const auto unitario = [](QPointF v) { return v / std::hypot(v.x(), v.y()); };
    const auto sinistra = [](QPointF d) { return QPointF(-d.y(), d.x()); }; // inward, counter-clockwise
    for (const auto& c : contorni) {
        {
            SCOPED_TRACE(c.nome);
            // Each outline on a fresh plan: the previous one and its zone go.
            piano.NuovaArea({1, 1, QString(), 100, 100, 0, 0});
            contornoChiuso(c.contorno);
            if (c.zonaInMezzo) {
                const QRectF& z = *c.zonaInMezzo;
                ASSERT_TRUE(zona(z.left(), z.top(), z.right(), z.bottom()));
            }
            const std::size_t n = c.contorno.size();
            for (std::size_t i = 0; i < n; ++i) {
                const QPointF prima = c.contorno[(i + n - 1) % n], v = c.contorno[i],
                              dopo = c.contorno[(i + 1) % n];
                const QPointF lungoLato = unitario(dopo - v);
                const QPointF dentroLato = sinistra(lungoLato);
                const QPointF dentroAngolo = sinistra(unitario(v - prima)) + dentroLato;
                for (const double d : distanze) {
                    const struct {
                        std::string dove;
                        QPointF click, verso, atteso;
                    } clic[] = {
                        {"wall " + std::to_string(i), (v + dopo) / 2 + dentroLato * d, dentroLato + lungoLato,
                         (v + dopo) / 2},
                        {"corner " + std::to_string(i), v + dentroAngolo * d, dentroAngolo, v},
                    };
                    for (const auto& k : clic) {
                        SCOPED_TRACE(k.dove + " at " + std::to_string(d));
                        const QPointF atteso = d < 3 ? k.atteso : k.click;
                        armaZona();
                        editor.DBC_Click(1, k.click.x(), k.click.y());
                        ASSERT_EQ(editor.StatoComando(), 6) << host.prompts.last().toStdString();
                        // The corner held is the one the zone will have.
                        const PlanContext& ctx = editor.contestoAttuale();
                        EXPECT_NEAR(ctx.Curr_X_Click, atteso.x(), 1e-9);
                        EXPECT_NEAR(ctx.Curr_Y_Click, atteso.y(), 1e-9);
                        if (d != distanze[0]) {
                            editor.TastoEsc();
                            continue;
                        }
                        // Nearest the wall, the zone is made and its stored rectangle read back.
                        const QPointF secondo = k.click + k.verso * 6;
                        editor.DBC_MouseMove(secondo.x(), secondo.y());
                        editor.DBC_Click(1, secondo.x(), secondo.y());
                        ASSERT_EQ(editor.StatoComando(), 0) << host.prompts.last().toStdString();
                        const std::vector<VerticePoligono> zone =
                            PlanZones::LeggiZone(editor.contesto(), piano.percorsi().NomeDBGraficoMAIN);
                        ASSERT_GE(zone.size(), 4u);
                        const QPointF angolo(zone[zone.size() - 4].X, zone[zone.size() - 4].Y);
                        EXPECT_TRUE(PlanRules::RettangoloNelContorno(
                            angolo, {zone[zone.size() - 2].X, zone[zone.size() - 2].Y}, c.contorno));
                        EXPECT_NEAR(angolo.x(), atteso.x(), 1e-9);
                        EXPECT_NEAR(angolo.y(), atteso.y(), 1e-9);
                        EXPECT_EQ(int(rettangoli().size()), righe("DatiZone"));
                        cancellaZona((k.click.x() + secondo.x()) / 2, (k.click.y() + secondo.y()) / 2);
                    }
                }
            }
        }
    }
}

// A refused click keeps the command where it was and says so: the reason until the mouse moves after
// the refusal's pause, then the prompt of the state the command is in. A held first corner is never
// held without its prompt, and the next click goes on from it.
TEST_F(Edificio, AfterARefusalTheReasonGivesWayToThePromptOfTheStateAtTheNextMove) {
    const auto armaZona = [&] { editor.ArmaComando(std::make_unique<ComandoZona>(editor), Testo(645)); };
    piano.Disegno().UnitaDisegno = 1;
    contornoChiuso({{10, 10}, {70, 10}, {70, 30}, {40, 30}, {40, 50}, {10, 50}});
    ASSERT_TRUE(zona(50, 12, 60, 20));
    const struct {
        const char* caso;
        std::vector<QPointF> clic; // the last one is refused
        QString motivo;
        int prompt;        // of the state the refused click leaves
        QPointF poi;       // the click after the prompt came back
        QString zonaFatta; // the zone that click makes ("" none): LatoX x LatoY
    } casi[] = {
        {"second corner in the notch", {{30, 30}, {50, 48}}, Testo(946), 609, {20, 20}, "10 10"},
        {"second corner over a zone",
         {{30, 14}, {55, 16}},
         Testo(944).arg(QStringLiteral("Zona1")),
         609,
         {45, 25},
         "15 11"},
        {"first corner in the notch", {{55, 45}}, Testo(943), 645, {20, 40}, ""},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        const int zone = righe("DatiZone");
        armaZona();
        for (const QPointF& p : c.clic) {
            editor.DBC_MouseMove(p.x(), p.y());
            editor.DBC_Click(1, p.x(), p.y());
        }
        EXPECT_EQ(host.prompts.last(), c.motivo);
        editor.DBC_MouseMove(c.poi.x(), c.poi.y()); // within the pause: the reason stays
        EXPECT_EQ(host.prompts.last(), c.motivo);
        host.fireTimers();
        EXPECT_EQ(host.prompts.last(), c.motivo) << "no time takes the reason away";
        editor.DBC_MouseMove(c.poi.x(), c.poi.y());
        EXPECT_EQ(host.prompts.last(), Testo(c.prompt));
        EXPECT_EQ(righe("DatiZone"), zone);
        editor.DBC_Click(1, c.poi.x(), c.poi.y());
        if (QString(c.zonaFatta).isEmpty()) {
            EXPECT_EQ(editor.StatoComando(), 6); // the click was the first corner
            EXPECT_EQ(host.prompts.last(), Testo(609));
            editor.DBC_Click(2, 0, 0);
            EXPECT_EQ(righe("DatiZone"), zone);
        } else {
            EXPECT_EQ(editor.StatoComando(), 0);
            Query z = piano.database()->query(
                QStringLiteral("SELECT LatoX, LatoY FROM DatiZone ORDER BY rowid DESC LIMIT 1"));
            ASSERT_TRUE(z.next());
            EXPECT_EQ(QStringLiteral("%1 %2")
                          .arg(z.number(QStringLiteral("LatoX")))
                          .arg(z.number(QStringLiteral("LatoY"))),
                      c.zonaFatta);
        }
        editor.DBC_MouseMove(1, 1);
        EXPECT_NE(host.prompts.last(), Testo(c.prompt)) << "the prompt comes back once";
    }
    // A refusal after which the command is cancelled or another armed gives no prompt back.
    for (const bool esc : {true, false}) {
        armaZona();
        editor.DBC_Click(1, 55, 45);
        host.fireTimers();
        if (esc) {
            editor.TastoEsc();
        } else {
            editor.ArmaComando(std::make_unique<ComandoZona>(editor), QStringLiteral("altro"));
        }
        const QString dopo = host.prompts.last();
        editor.DBC_MouseMove(20, 20);
        EXPECT_EQ(host.prompts.last(), dopo);
        editor.TastoEsc();
    }
}
