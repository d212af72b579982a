// Door air-curtain units on a real job driven as the page's bar, the plan's points and the unit's
// popup items reach them: placement and rating, numbering, layout, move, turns, change of model and
// deletion. The picker is answered by the recording host, the catalogue is built here.
#include "../../support/CatalogueFixture.h"
#include "../../support/ScriptedUserInterface.h"
#include "EditorFixture.h"
#include "core/modLingua.h"
#include "drawing/USP.h"
#include "project/editor/comandi/TabellaComandi.h"
#include "project/editor/comandi/USP.h"
#include "support/DrawingReader.h"

#include <QPointF>
#include <deque>

using modLingua::Testo;
using USP::Rotazione;

namespace {

// Inputs are queued before the command starts and taken in order: Punto stands for a click on the
// plan and Annulla for the right click that ends a pass.
constexpr int Punto = DrawingControl::InputPoint;
constexpr int Annulla = DrawingControl::InputCancelled;

// Model 1 gives 10,000 W at the reference (d = 65 K, DT = 10 K), Kae 0.001, Esp 2; model 2 gives
// 1 W, whose flow rounds to 0; model 3 has no technical row.
const char* const Catalogo =
    "INSERT INTO USP_Modelli VALUES (1, 'U-10', '6P', 1, 1, 2);"
    "INSERT INTO USP_Modelli VALUES (2, 'U-tiny', '6P', 1, 1, 2);"
    "INSERT INTO USP_Modelli VALUES (3, 'U-none', '6P', 1, 1, 2);"
    "INSERT INTO USP_DatiTecnici VALUES (1, 1930, 50, 2.5, 4, 2, 10000, 0.001, 2, 2.6);"
    "INSERT INTO USP_DatiTecnici VALUES (2, 800, 50, 2.5, 4, 2, 1, 0.001, 1.85, 0.5);";

// One scripted answer of the picker. The id and the name are independent here: the rating goes by
// the id, while the name ends up in the label and in the NomeVentilaro column.
struct Modello {
    int id;
    const char* nome;
    std::int16_t tubi;
};

// Fixture that runs the commands without dialogs or a real pipe network. The picker is answered
// from the queue scelte, message boxes from ui, and the pipe services by a recording double: a
// test lists in nodiCollegati the attachments that carry a pipe and reads in calls what the editor
// asked for.
class ComandiUSPTest : public EditorTest {
protected:
    ComandiUSPTest() {
        catalogo.select();
        // The raw pointer is kept before the move because the editor then owns the double; tubi is
        // valid as long as the editor holds these services.
        auto fake = std::make_unique<RecordingPipes>();
        tubi = fake.get();
        editor.setPipeServices(std::move(fake));
        piano.Disegno().UnitaDisegno = 1;
        piano.Disegno().DimTestoTermo = 0.2;
        host.pagina = 6;
        // TMandata 85, DT 10: a zone at 15 degC is the catalogue's reference.
        piano.database()->exec(QStringLiteral("UPDATE DatiGenerali SET TMandata = 85, DT = 10"));
        // An empty queue returns false, which the commands take as a cancelled picker. A test
        // therefore cancels simply by pushing no model.
        host.sceltaUSP = [this](PlanHost::SceltaUSP& s) {
            if (scelte.empty()) {
                return false;
            }
            const Modello m = scelte.front();
            scelte.pop_front();
            s.idModello = m.id;
            s.nomeModello = QLatin1String(m.nome);
            s.tipoTubi = m.tubi;
            return true;
        };
    }

    // A zone rectangle on layer ZONA with its DatiZone row (number, temperature); its drawing id.
    QString zona(int numero, double x1, double y1, double x2, double y2, double temperatura = 15,
                 bool conRiga = true) {
        // The corners are given in metres and scaled here by the drawing unit, whereas posiziona
        // passes its points on unscaled; a test with a unit other than 1 must scale those itself.
        const double u = piano.Disegno().UnitaDisegno;
        dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoMAIN);
        dbc.SetCurrentLayer(QStringLiteral("ZONA"));
        dbc.BeginPolygon(QString(), 1, QString());
        const QString id = dbc.CurrentId().trimmed();
        // The corners run round the rectangle, not across it; another order would make the outline
        // cross itself and change which points lie inside.
        for (auto [x, y] : {std::pair{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}}) {
            dbc.AddVertex(x * u, y * u);
        }
        dbc.OpenDrawingDb(QString());
        // Without the row the zone exists in the drawing but has no number or temperature, the
        // case in which a placement is refused.
        if (conRiga) {
            piano.database()->exec(
                QStringLiteral(
                    "INSERT INTO DatiZone (Zona, Descrizione, id_grafico, Temperatura) VALUES (?, ?, ?, ?)"),
                {numero, QStringLiteral("Z%1").arg(numero), id, temperatura});
        }
        return id;
    }

    // One placement cycle: the models the picker gives in turn and the points given (drawing units);
    // a last pass on the last model ends with a right click.
    void posiziona(std::initializer_list<Modello> modelli,
                   std::initializer_list<std::pair<double, double>> punti) {
        // A pass opens the picker once, so the models are used up one per pass, in the order
        // given.
        scelte.insert(scelte.end(), modelli);
        // The last model is doubled because the cycle opens the picker again after the last point.
        // One model and one point thus need two answers, the second for the pass that the right
        // click ends. The list must not be empty, since back() needs an element.
        scelte.push_back(scelte.back());
        for (const auto& [x, y] : punti) {
            dbc.queueInput(Punto, x, y);
        }
        dbc.queueInput(Annulla);
        Avvii::PosizionaUSP(editor);
        // A model left over means that the cycle stopped before its last pass, for instance
        // because a point was not taken as expected.
        EXPECT_TRUE(scelte.empty());
    }

    // A DatiUSP row as the tests need it. Attachment 1 is the supply and attachment 2 the return;
    // etichetta is the number shown on the drawing, such as 3,1S, while numero is the count inside
    // the zone.
    struct RigaUSP {
        QString simbolo, mandata, ritorno, testo, zona, etichetta, nome;
        int numero = 0, idModello = 0, tipoTubi = 0;
        double portata = 0, dp = 0, resa = 0, contH2O = 0, aria = 0;
    };
    std::vector<RigaUSP> righe() {
        std::vector<RigaUSP> out;
        // Ordering by rowid gives the rows in the order of placement, so r[0] is the first unit
        // placed and back() the latest.
        Query q = piano.database()->query(QStringLiteral("SELECT * FROM DatiUSP ORDER BY rowid"));
        while (q.next()) {
            RigaUSP r;
            r.simbolo = q.text(QStringLiteral("id_graficoUSP"));
            r.mandata = q.text(QStringLiteral("id_graficoAttacco1"));
            r.ritorno = q.text(QStringLiteral("id_graficoAttacco2"));
            r.testo = q.text(QStringLiteral("id_graficoTesto"));
            r.zona = q.text(QStringLiteral("id_graficoZona"));
            r.etichetta = q.text(QStringLiteral("NumeroVentilaroSuDisegno"));
            r.nome = q.text(QStringLiteral("NomeVentilaro"));
            r.numero = q.value(QStringLiteral("NumeroVentilaro")).toInt();
            r.idModello = q.value(QStringLiteral("IDVentilaro")).toInt();
            r.tipoTubi = q.value(QStringLiteral("TipoTubi")).toInt();
            r.portata = q.number(QStringLiteral("PortataUSP"));
            r.dp = q.number(QStringLiteral("DpUSP"));
            r.resa = q.number(QStringLiteral("ResaUSP"));
            r.contH2O = q.number(QStringLiteral("ContH2O"));
            r.aria = q.number(QStringLiteral("PortataAriaUSP"));
            out.push_back(r);
        }
        return out;
    }

    // Looks an entity up by its id in the unit-heater drawing, read afresh on each call. An id
    // that is not there gives an empty row, which the deletion test relies on.
    DrawingRow termo(const QString& id) const {
        for (const DrawingRow& r : drawingRows(piano.percorsi().NomeDBGraficoTERMO, QStringLiteral("E"))) {
            if (r.value(QStringLiteral("ID")) == id) {
                return r;
            }
        }
        return {};
    }
    // The insertion point of a symbol, attachment or label in drawing units.
    QPointF punto(const QString& id) const {
        const DrawingRow r = termo(id);
        return {r.value(QStringLiteral("VX1")).toDouble(), r.value(QStringLiteral("VY1")).toDouble()};
    }
    // The unit picked by a right click on page 6, its popup closed.
    void scegli(const RigaUSP& r) {
        // The popup items act on the unit named in the selection, so this must come before
        // EseguiVocePopup.
        editor.selezione().IdUSPSelezionata = r.simbolo;
        editor.ImpostaPopupAppenaMostrato(false);
    }

    CatalogueFixture catalogo{QString::fromLatin1(Catalogo)};
    ScriptedUiScope ui;
    RecordingPipes* tubi = nullptr;
    // Answers for the picker, taken from the front. The host's callback reads this queue through
    // the fixture.
    std::deque<Modello> scelte;
};

// The zone spans 0 to 20 by 0 to 10, so (30, 5) is outside and (20, 5) lies on its right edge.
// Neither ends the pass or shows a box; the same prompt goes on until (5, 5) is accepted.
TEST_F(ComandiUSPTest, APlacementRatesDrawsAndStoresTheUnitThenOpensThePickerOnTheSameModel) {
    const QString z = zona(3, 0, 0, 20, 10);
    // A point outside every zone and one on the border are ignored; the third is in the zone.
    posiziona({{1, "U-10", 2}}, {{30, 5}, {20, 5}, {5, 5}});

    ASSERT_EQ(host.scelteUSPMostrate.size(), 2u);
    // On the first opening no model has been used yet: the id is -1 and the coil type 1.
    EXPECT_EQ(host.scelteUSPMostrate[0].idModello, -1);
    EXPECT_EQ(host.scelteUSPMostrate[0].tipoTubi, 1);
    EXPECT_FALSE(host.scelteUSPMostrate[0].aggiornamento);
    EXPECT_DOUBLE_EQ(host.scelteUSPMostrate[0].tMandata, 85);
    EXPECT_EQ(host.scelteUSPMostrate[1].idModello, 1); // the next pass on the model and coil just used
    EXPECT_EQ(host.scelteUSPMostrate[1].tipoTubi, 2);
    // Each of the two passes sets the prompt for the point and clears it when it ends, whether by
    // a placement or by the right click.
    EXPECT_EQ(host.prompts, (QStringList{Testo(811), QString(), Testo(811), QString()}));
    EXPECT_TRUE(ui->boxes().empty());

    const auto r = righe();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].zona, z);
    // Zone number, comma, number of the unit in that zone, then S.
    EXPECT_EQ(r[0].etichetta, QStringLiteral("3,1S"));
    EXPECT_EQ(r[0].numero, 1);
    EXPECT_EQ(r[0].nome, QStringLiteral("U-10"));
    EXPECT_EQ(r[0].idModello, 1);
    EXPECT_EQ(r[0].tipoTubi, 2);
    // The zone is at the reference: mean water temperature 85 - 10 / 2 = 80, less 15 for the air,
    // gives 65 K, so the catalogue output comes back unchanged.
    EXPECT_DOUBLE_EQ(r[0].resa, 10000);
    // The flow follows from the output and the temperature drop: 10000 * 0.86 / 10 = 860.
    EXPECT_DOUBLE_EQ(r[0].portata, 860);
    // Kae times the flow raised to Esp: 0.001 * 860 * 860 = 739.6, stored rounded to 740.
    EXPECT_DOUBLE_EQ(r[0].dp, 740);
    EXPECT_DOUBLE_EQ(r[0].contH2O, 2.6);
    EXPECT_DOUBLE_EQ(r[0].aria, 1930);
}

// The same placement at one and at a hundred drawing units per metre. Every offset from the symbol
// must grow with the unit, or the attachments would collapse onto the symbol on a plan with a
// large unit.
TEST_F(ComandiUSPTest, TheLayoutScalesWithTheDrawingUnitsSupplyLeftReturnRight) {
    for (const double u : {1.0, 100.0}) {
        SCOPED_TRACE(u);
        piano.Disegno().UnitaDisegno = u;
        // The rows go but the first round's entities stay in the drawing. Clearing the table
        // brings the numbering back to 1 and leaves one row to check.
        piano.database()->exec(QStringLiteral("DELETE FROM DatiUSP"));
        zona(1, 0, 0, 20, 10);
        posiziona({{1, "U-10", 1}}, {{5 * u, 5 * u}});
        const auto r = righe();
        ASSERT_EQ(r.size(), 1u);
        // Drawn in this order, so the records follow one another.
        const std::vector<DrawingRow> e =
            drawingRows(piano.percorsi().NomeDBGraficoTERMO, QStringLiteral("E"));
        // Guards the iterator arithmetic below, which needs at least four records. The last four
        // are taken because in the second round the first round's entities come before them.
        ASSERT_GE(e.size(), 4u);
        const std::vector<DrawingRow> ultimi(e.end() - 4, e.end());
        EXPECT_EQ(ultimi[0].value(QStringLiteral("ID")), r[0].simbolo);
        EXPECT_EQ(ultimi[1].value(QStringLiteral("ID")), r[0].ritorno);
        EXPECT_EQ(ultimi[2].value(QStringLiteral("ID")), r[0].mandata);
        EXPECT_EQ(ultimi[3].value(QStringLiteral("ID")), r[0].testo);
        EXPECT_EQ(punto(r[0].simbolo), QPointF(5 * u, 5 * u));
        // The attachments lie 0.6 below the symbol and 0.25 to either side: for u = 100 and a
        // symbol at (500, 500), the return is at (525, 440) and the supply at (475, 440).
        EXPECT_EQ(punto(r[0].ritorno), QPointF(5.25 * u, 4.4 * u));
        EXPECT_EQ(punto(r[0].mandata), QPointF(4.75 * u, 4.4 * u));
        EXPECT_EQ(summary(termo(r[0].ritorno), {"TEXT", "ECOLOR"}), QStringLiteral("USPR 4"));
        EXPECT_EQ(summary(termo(r[0].mandata), {"TEXT", "ECOLOR"}), QStringLiteral("USPA 6"));
        const DrawingRow testo = termo(r[0].testo);
        EXPECT_EQ(testo.value(QStringLiteral("TEXT")), QStringLiteral("1,1S - (U-10)"));
        // The label stands 0.75 above the symbol, so at 5.75 for u = 1 and at 575 for u = 100.
        EXPECT_DOUBLE_EQ(testo.value(QStringLiteral("VY1")).toDouble(), (5 + 0.1 + 0.65) * u);
        EXPECT_EQ(termo(r[0].simbolo).value(QStringLiteral("LAYER")),
                  termo(r[0].testo).value(QStringLiteral("LAYER")));
    }
}

// With a step of 1, 5.4 goes down to 5 and 4.7 up to 5: the snap takes the nearest lattice point,
// not the one below. The symbol must be drawn at the snapped point, not at the click.
TEST_F(ComandiUSPTest, TheSnapMovesThePointBeforeTheZoneTest) {
    zona(1, 0, 0, 20, 10);
    piano.Disegno().SnapAttivo = true;
    piano.Disegno().PassoHSnap = 1;
    piano.Disegno().PassoVSnap = 1;
    posiziona({{1, "U-10", 1}}, {{5.4, 4.7}});
    ASSERT_EQ(righe().size(), 1u);
    EXPECT_EQ(punto(righe()[0].simbolo), QPointF(5, 5));
}

// The points fall in zones 3, 3, 4 and 3, so each zone keeps its own count: the unit in zone 4
// starts at 1 and does not disturb the next number in zone 3.
TEST_F(ComandiUSPTest, UnitsAreNumberedFromTheHighestInTheirZone) {
    zona(3, 0, 0, 20, 10);
    zona(4, 30, 0, 50, 10);
    posiziona({{1, "U-10", 1}, {1, "U-10", 1}, {1, "U-10", 1}, {1, "U-10", 1}},
              {{2, 5}, {6, 5}, {35, 5}, {10, 5}});
    auto r = righe();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].etichetta, QStringLiteral("3,1S"));
    EXPECT_EQ(r[1].etichetta, QStringLiteral("3,2S"));
    EXPECT_EQ(r[2].etichetta, QStringLiteral("4,1S"));
    EXPECT_EQ(r[3].etichetta, QStringLiteral("3,3S"));

    // The middle one goes; the next takes the highest number plus 1, not the free one.
    scegli(r[1]);
    // The answer has to be queued before the popup item runs, because the item asks for
    // confirmation while it executes.
    ui->answer(MsgBox::Yes);
    editor.EseguiVocePopup(QStringLiteral("mnCancellaVentilaroUSP"));
    posiziona({{1, "U-10", 1}}, {{14, 5}});
    r = righe();
    ASSERT_EQ(r.size(), 4u);
    // Zone 3 now holds units 1 and 3. The highest plus 1 gives 4; counting the units would give 3
    // again and leave two units with one label.
    EXPECT_EQ(r.back().etichetta, QStringLiteral("3,4S"));
}

TEST_F(ComandiUSPTest, AZoneWithoutItsRowOrAFailedRatingDrawsNothing) {
    zona(1, 0, 0, 20, 10, 15, false);
    // The mean water temperature is 80, so a zone at 90 leaves a difference of -10 K and no output
    // can be rated.
    zona(2, 30, 0, 50, 10, 90); // warmer than the water: no output
    zona(3, 60, 0, 80, 10);
    // The zone without a row is refused and another point awaited; the warm zone's rating fails and
    // ends the pass; the picker opens again on the same model. A model without technical data fails.
    for (int i = 0; i < 3; ++i) {
        ui->answer(MsgBox::Ok);
    }
    // The first pass uses two points: (5, 5) is refused and (35, 5) fails. The second takes model
    // 3 to (65, 5) and fails too. The third receives the doubled model and ends on the right
    // click, which makes three openings and three boxes.
    posiziona({{1, "U-10", 1}, {3, "U-none", 1}}, {{5, 5}, {35, 5}, {65, 5}});
    EXPECT_TRUE(righe().empty());
    EXPECT_TRUE(drawingRows(piano.percorsi().NomeDBGraficoTERMO, QStringLiteral("E")).empty());
    ASSERT_EQ(ui->boxes().size(), 3u);
    EXPECT_EQ(ui->boxes()[0].text, Testo(813));
    EXPECT_EQ(ui->boxes()[0].title, Testo(67));
    EXPECT_EQ(ui->boxes()[1].text, Testo(812));
    EXPECT_EQ(ui->boxes()[2].text, Testo(812)); // a model without technical data
    ASSERT_EQ(host.scelteUSPMostrate.size(), 3u);
    // The picker comes back on model 1 although its placement failed: the choice is remembered
    // even when nothing was drawn.
    EXPECT_EQ(host.scelteUSPMostrate[1].idModello, 1);
}

// Turns one unit a quarter and checks each entity that must follow it, then runs the five turn
// items repeatedly against the angle function.
TEST_F(ComandiUSPTest, ATurnSetsTheAngleAndTheLabelAttachmentsAndPipeEndsFollow) {
    zona(1, 0, 0, 20, 10);
    posiziona({{1, "U-10", 1}}, {{5, 5}});
    const auto r = righe()[0];
    tubi->nodiCollegati = {r.mandata};
    scegli(r);
    // Read before the turn, since the pipe services must be told the old point as well as the new
    // one.
    const QPointF prima = punto(r.mandata);
    editor.EseguiVocePopup(QStringLiteral("mnRuotaM90USP"));
    // RAD holds degrees. The M turns add to the angle and the P turns subtract from it, so M90
    // takes 0 to 90.
    EXPECT_DOUBLE_EQ(termo(r.simbolo).value(QStringLiteral("RAD")).toDouble(), 90);
    PosizioniRuotate::Posizioni p;
    double rt = 0;
    // The expected points come from the function for rotated positions, with the fixture's drawing
    // unit 1 and text size 0.2. This checks that the drawing agrees with that function; the plain
    // offsets are checked in the layout test.
    ASSERT_TRUE(PosizioniRuotate::CalcolaPosizioniRuotateUSP(5, 5, p, 90, rt, 1, 0.2));
    EXPECT_EQ(punto(r.mandata), QPointF(p.XAttacco1, p.YAttacco1));
    EXPECT_EQ(punto(r.ritorno), QPointF(p.XAttacco2, p.YAttacco2));
    EXPECT_EQ(punto(r.testo), QPointF(p.XTesto, p.YTesto));
    // For the label, VX2 holds the text's own angle, which the function returns in rt separately
    // from the symbol's angle.
    EXPECT_DOUBLE_EQ(termo(r.testo).value(QStringLiteral("VX2")).toDouble(), rt);
    // Only the supply attachment carries a pipe: one end moves, from the old to the new point.
    EXPECT_TRUE(tubi->calls.contains(QStringLiteral("AggiornaTubiCollegati %1 DBCTermo %2 %3 %4 %5")
                                         .arg(r.mandata)
                                         .arg(prima.x())
                                         .arg(prima.y())
                                         .arg(p.XAttacco1)
                                         .arg(p.YAttacco1)));
    // The return attachment moves as well but is not in nodiCollegati, so no pipe update may be
    // asked for it.
    EXPECT_EQ(tubi->calls.filter(QStringLiteral("AggiornaTubiCollegati")).size(), 1);
    EXPECT_EQ(righe()[0].etichetta, r.etichetta);

    // Every turn through every angle lands on the table's angle.
    const Rotazione giri[] = {Rotazione::P90, Rotazione::P45, Rotazione::M45, Rotazione::P180,
                              Rotazione::M90};
    // Paired by index with giri above; a change to the order of one list must be made in the
    // other.
    const char* voci[] = {"mnRuotaP90USP", "mnRuotaP45USP", "mnRuotaM45USP", "mnRuotaP180USP",
                          "mnRuotaM90USP"};
    for (int k = 0; k < 5; ++k) {
        // Eight turns of 45 degrees make one full circle and pass through all eight angles; eight
        // of 90 make two circles. The unit is thus back at 90 degrees when the next item starts.
        for (int volta = 0; volta < 8; ++volta) {
            const double rad = termo(r.simbolo).value(QStringLiteral("RAD")).toDouble();
            editor.EseguiVocePopup(QLatin1String(voci[k]));
            EXPECT_DOUBLE_EQ(termo(r.simbolo).value(QStringLiteral("RAD")).toDouble(),
                             USP::NuovoAngoloUSP(giri[k], rad));
        }
    }
}

// The table works modulo 360: P subtracts and M adds. For example 45 with P90 gives -45, hence
// 315, and 315 with M90 gives 405, hence 45. A stored 360 counts as 0, so P90 takes it to 270, and
// a result of 360 is written as 0.
TEST(NuovoAngoloUSP, TheAngleTableOfThePopup) {
    struct Caso {
        double prima;
        Rotazione comando;
        double dopo;
    };
    const Caso casi[] = {
        {0, Rotazione::P90, 270},   {0, Rotazione::P45, 315},  {0, Rotazione::M90, 90},
        {0, Rotazione::M45, 45},    {0, Rotazione::P180, 180}, {45, Rotazione::P90, 315},
        {90, Rotazione::P180, 270}, {180, Rotazione::P180, 0}, {270, Rotazione::M90, 0},
        {315, Rotazione::M90, 45},  {315, Rotazione::M45, 0},  {360, Rotazione::P90, 270},
        {360, Rotazione::M90, 90},  {90, Rotazione::P90, 0},
    };
    for (const Caso& c : casi) {
        EXPECT_DOUBLE_EQ(USP::NuovoAngoloUSP(c.comando, c.prima), c.dopo) << c.prima;
    }
}

TEST_F(ComandiUSPTest, AMoveStaysInTheUnitsZone) {
    zona(1, 0, 0, 20, 10);
    zona(2, 30, 0, 50, 10);
    posiziona({{1, "U-10", 1}}, {{5, 5}});
    const auto r = righe()[0];
    scegli(r);
    editor.EseguiVocePopup(QStringLiteral("mnRuotaP180USP")); // a turned unit moves as turned
    // Set after the turn on purpose. Set before it, the turn itself would record a pipe update and
    // the check below that the refused moves recorded none would fail.
    tubi->nodiCollegati = {r.ritorno};

    // Another zone and the border are refused with 816, and nothing moves.
    for (const QPointF p : {QPointF(35, 5), QPointF(20, 5)}) {
        const QPointF simbolo = punto(r.simbolo), attacco = punto(r.ritorno);
        editor.EseguiVocePopup(QStringLiteral("mnSpostaVentilaroUSP"));
        // The item does not move anything by itself: it leaves the editor in step 49, waiting for
        // the click that gives the new point.
        EXPECT_EQ(editor.StatoComando(), 49);
        EXPECT_EQ(host.prompts.back(), Testo(815));
        ui->answer(MsgBox::Ok);
        editor.DBC_Click(1, p.x(), p.y());
        // A refused point ends the command instead of waiting for another one, which is why each
        // round starts the item again.
        EXPECT_EQ(editor.StatoComando(), 0);
        EXPECT_EQ(ui->boxes().back().text, Testo(816));
        EXPECT_EQ(punto(r.simbolo), simbolo);
        EXPECT_EQ(punto(r.ritorno), attacco);
    }
    EXPECT_TRUE(tubi->calls.filter(QStringLiteral("AggiornaTubiCollegati")).isEmpty());
    // Nothing drawn while the point was awaited may stay behind in the working drawing after a
    // refusal.
    EXPECT_TRUE(drawingRows(piano.percorsi().NomeDBGraficoAPP, QStringLiteral("E")).empty());

    // The boxes of the two refusals are still in the list, so the accepted move is checked against
    // this count.
    const std::size_t avvisi = ui->boxes().size();
    editor.EseguiVocePopup(QStringLiteral("mnSpostaVentilaroUSP"));
    editor.DBC_Click(1, 12, 6);
    EXPECT_EQ(ui->boxes().size(), avvisi);
    EXPECT_EQ(punto(r.simbolo), QPointF(12, 6));
    PosizioniRuotate::Posizioni p;
    double rt = 0;
    // Computed for 180 degrees: the move must keep the turn made at the start, not lay the unit
    // out as newly placed.
    ASSERT_TRUE(PosizioniRuotate::CalcolaPosizioniRuotateUSP(12, 6, p, 180, rt, 1, 0.2));
    EXPECT_EQ(punto(r.mandata), QPointF(p.XAttacco1, p.YAttacco1));
    EXPECT_EQ(punto(r.ritorno), QPointF(p.XAttacco2, p.YAttacco2));
    EXPECT_EQ(punto(r.testo), QPointF(p.XTesto, p.YTesto));
    EXPECT_EQ(termo(r.testo).value(QStringLiteral("TEXT")), QStringLiteral("1,1S - (U-10)"));
    // One update, for the return attachment that carries the pipe; the refused moves have added
    // none.
    EXPECT_EQ(tubi->calls.filter(QStringLiteral("AggiornaTubiCollegati")).size(), 1);
    EXPECT_EQ(righe()[0].etichetta, r.etichetta);
}

TEST_F(ComandiUSPTest, AChangeOfModelRatesAgainOrChangesNothing) {
    zona(1, 0, 0, 20, 10);
    posiziona({{1, "U-10", 1}}, {{5, 5}});
    auto r = righe();
    ASSERT_EQ(r.size(), 1u);
    scegli(r[0]);

    // Cancel, then a model without technical data: nothing is written.
    editor.EseguiVocePopup(QStringLiteral("mnCambiaTipoVentilaroUSP"));
    scelte.push_back({3, "U-none", 2});
    editor.EseguiVocePopup(QStringLiteral("mnCambiaTipoVentilaroUSP"));
    // Two openings from the placement, one for the cancelled change and one for model 3. The
    // cancel works because the queue is empty the first time.
    ASSERT_EQ(host.scelteUSPMostrate.size(), 4u);
    EXPECT_FALSE(host.scelteUSPMostrate[1].aggiornamento);
    // A change of model is marked as an update and opens on the unit's present model, unlike the
    // openings during placement.
    EXPECT_TRUE(host.scelteUSPMostrate[2].aggiornamento);
    EXPECT_EQ(host.scelteUSPMostrate[2].idModello, 1);
    EXPECT_EQ(righe()[0].nome, QStringLiteral("U-10"));

    // A model whose flow rounds to 0 keeps the stored flow and takes the rest.
    scelte.push_back({2, "U-tiny", 2});
    editor.EseguiVocePopup(QStringLiteral("mnCambiaTipoVentilaroUSP"));
    r = righe();
    EXPECT_EQ(r[0].nome, QStringLiteral("U-tiny"));
    EXPECT_EQ(r[0].idModello, 2);
    EXPECT_EQ(r[0].tipoTubi, 2);
    // The new flow is 1 * 0.86 / 10 = 0.086, which rounds to 0, so the stored 860 stays. Output,
    // pressure drop and water content are still replaced, the drop being 0 because it is worked
    // out from the new flow.
    EXPECT_DOUBLE_EQ(r[0].portata, 860);
    EXPECT_DOUBLE_EQ(r[0].resa, 1);
    EXPECT_DOUBLE_EQ(r[0].dp, 0);
    EXPECT_DOUBLE_EQ(r[0].contH2O, 0.5);
    EXPECT_EQ(termo(r[0].testo).value(QStringLiteral("TEXT")), QStringLiteral("1,1S - (U-tiny)"));
}

// The unit is placed while its zone is at 15 degrees and the temperature is set to 0 afterwards,
// so it is the change of model that meets the zero.
TEST_F(ComandiUSPTest, AZoneAtZeroDegreesOpensNoPicker) {
    const QString z = zona(1, 0, 0, 20, 10);
    posiziona({{1, "U-10", 1}}, {{5, 5}});
    piano.database()->exec(QStringLiteral("UPDATE DatiZone SET Temperatura = 0 WHERE id_grafico = ?"), {z});
    scegli(righe()[0]);
    const std::size_t mostrate = host.scelteUSPMostrate.size();
    editor.EseguiVocePopup(QStringLiteral("mnCambiaTipoVentilaroUSP"));
    // The host records an opening even when it is cancelled, so an unchanged count shows that the
    // picker was not opened at all.
    EXPECT_EQ(host.scelteUSPMostrate.size(), mostrate);
}

TEST_F(ComandiUSPTest, ADeletionAsksAndTakesThePipesOnItsAttachments) {
    zona(1, 0, 0, 20, 10);
    posiziona({{1, "U-10", 1}, {1, "U-10", 1}}, {{5, 5}, {12, 5}});
    const auto r = righe();
    // A pipe of two lines from the first unit's supply attachment, and one the other unit keeps.
    dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoMAIN);
    dbc.SetCurrentLayer(QStringLiteral("ANDATA"));
    // Starts on the supply attachment of the unit at (5, 5), which lies at (5 - 0.25, 5 - 0.6).
    dbc.AddLine(QString(), 4.75, 4.4, 4.75, 2);
    const QString tubo = dbc.CurrentId().trimmed();
    // Passing the first line's id puts this second line in the same pipe, so the two must
    // disappear together.
    dbc.AddLine(tubo, 4.75, 2, 8, 2);
    dbc.AddLine(QString(), 11.75, 4.4, 11.75, 2);
    const QString altro = dbc.CurrentId().trimmed();
    dbc.OpenDrawingDb(QString());
    auto job = piano.database();
    // The pipe's second row names no attachment. A deletion that matched rows by attachment alone
    // would leave it behind; it has to find the pipe's id first and remove every row with that id.
    for (const auto& [id, nodo] : {std::pair{tubo, r[0].mandata}, {tubo, QString()}, {altro, r[1].mandata}}) {
        job->exec(
            QStringLiteral("INSERT INTO DatiTubi (id_grafico, Tipologia, id_graficoNodoI, DBGraficoNodoI) "
                           "VALUES (?, 2, ?, 'DBCTermo')"),
            {id, nodo});
    }
    tubi->nodiCollegati = {r[0].mandata, r[1].mandata};
    // Reads the drawing again on each call, so the counts before and after the deletion can be
    // compared.
    const auto linee = [this] {
        return drawingRows(piano.percorsi().NomeDBGraficoMAIN, QStringLiteral("E")).size();
    };
    const std::size_t lineePrima = linee();

    // No, the default: everything stays, the symbol in its own colour.
    scegli(r[0]);
    ui->answer(MsgBox::No);
    editor.EseguiVocePopup(QStringLiteral("mnCancellaVentilaroUSP"));
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_EQ(ui->boxes()[0].text, Testo(817));
    EXPECT_EQ(ui->boxes()[0].title, Testo(67));
    EXPECT_EQ(ui->boxes()[0].buttons, MsgBox::YesNo);
    // Button 2 of Yes and No is No, so a hasty Enter keeps the unit.
    EXPECT_EQ(ui->boxes()[0].defaultButton, 2);
    EXPECT_EQ(righe().size(), 2u);
    EXPECT_FALSE(termo(r[0].simbolo).isEmpty());

    ui->answer(MsgBox::Yes);
    editor.EseguiVocePopup(QStringLiteral("mnCancellaVentilaroUSP"));
    ASSERT_EQ(righe().size(), 1u);
    for (const QString& id : {r[0].simbolo, r[0].testo, r[0].mandata, r[0].ritorno}) {
        EXPECT_TRUE(termo(id).isEmpty()) << id.toStdString();
    }
    // Both lines of the first pipe are gone, while the other unit's line stays.
    EXPECT_EQ(linee(), lineePrima - 2);
    EXPECT_EQ(job->scalar(QStringLiteral("SELECT COUNT(*) FROM DatiTubi")).toInt(), 1);
    // The results computed for the network no longer hold once a pipe is removed, so their reset
    // is asked for, once per deletion.
    EXPECT_EQ(tubi->calls.filter(QStringLiteral("AzzeraAnalisiReti")).size(), 1);
    // The selection still carries the deleted unit's id: the command does not clear it.
    EXPECT_EQ(editor.selezione().IdUSPSelezionata, r[0].simbolo);

    // A unit without pipes: the pipe table untouched, no reset.
    tubi->nodiCollegati.clear();
    // Drops the reset recorded by the first deletion, which would otherwise be counted against
    // this one.
    tubi->calls.clear();
    scegli(r[1]);
    piano.database()->exec(QStringLiteral("DELETE FROM DatiTubi"));
    ui->answer(MsgBox::Yes);
    editor.EseguiVocePopup(QStringLiteral("mnCancellaVentilaroUSP"));
    EXPECT_TRUE(righe().empty());
    EXPECT_TRUE(tubi->calls.filter(QStringLiteral("AzzeraAnalisiReti")).isEmpty());
    // The second pipe's line is still drawn: with no attachment reported as connected, the
    // deletion leaves the main drawing's lines alone.
    EXPECT_EQ(linee(), lineePrima - 2);
}

// A popup item on a door unit is one step: its reads and writes of the unit's entities share the
// unit-heater drawing the step keeps open; it is opened again only for the redraw, which paints the main
// drawing first.
TEST_F(ComandiUSPTest, APopupItemOpensEachDrawingOnceBesidesTheRedraw) {
    // The counts are upper limits on how often each drawing is opened, checked for two turns, a
    // change of model and a deletion.
    zona(1, 0, 0, 20, 10);
    posiziona({{1, "U-10", 1}, {1, "U-10", 1}}, {{5, 5}, {12, 5}});
    const auto r = righe();
    // Both attachments of the unit deleted last carry a pipe.
    tubi->nodiCollegati = {r[1].mandata, r[1].ritorno};
    // One answer is enough: of the four items the deletion is the one that asks.
    ui->answer(MsgBox::Yes);
    struct Caso {
        const char* voce;
        std::size_t unita;
    } casi[] = {{"mnRuotaM90USP", 0},
                {"mnRuotaP45USP", 0},
                {"mnCambiaTipoVentilaroUSP", 0},
                {"mnCancellaVentilaroUSP", 1}};
    const PianoLavoro::Percorsi& p = piano.percorsi();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.voce);
        // Pushed for every item though the change of model is the one that uses it; the answers
        // left over are identical, so their number does not matter.
        scelte.push_back({1, "U-10", 1});
        scegli(r[c.unita]);
        // Reset just before the item, so that the openings made by the placement and by the test's
        // own reads are not counted.
        dbc.clearOpenCounts();
        editor.EseguiVocePopup(QLatin1String(c.voce));
        // One opening for the step's reads and writes and one for the redraw; the main drawing is
        // opened for the redraw alone.
        EXPECT_LE(dbc.openCount(p.NomeDBGraficoTERMO), 2);
        EXPECT_LE(dbc.openCount(p.NomeDBGraficoMAIN), 1);
        EXPECT_FALSE(dbc.isOpen());
    }
    EXPECT_EQ(righe().size(), 1u);
    // M90 takes the first unit from 0 to 90 and P45 back to 45. The change of model must leave
    // that angle alone, and the deletion concerns the other unit.
    EXPECT_EQ(termo(r[0].simbolo).value(QStringLiteral("RAD")).toDouble(), 45);
}

} // namespace
