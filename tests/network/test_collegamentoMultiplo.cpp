#include "core/AppError.h"
#include "core/Rounding.h"
#include "core/modLingua.h"
#include "network/CollegamentoMultiplo.h"
#include "support/PipeFixture.h"
#include "support/ScriptedUserInterface.h"

#include <functional>

using namespace CollegamentoMultiplo;

namespace {

// A job with a main drawing database (the pipe layers) and a unit-heater database holding the four
// unit blocks (one may be left out) and ATTACCO, on which units are placed with their attachments and
// job rows as the unit commands leave them. The picked pipe is node 0 of `nodi`.
class ConnectionTest : public PipeTest {
protected:
    void SetUp() override {
        PipeTest::SetUp();
        termo();
    }

    // The unit-heater database with the blocks named, each a point at its origin.
    void termo(std::vector<const char*> blocchi = {"VENTILAROSC", "VENTILAROSA", "VENTILAROP", "VENTILAROSBP",
                                                   "ATTACCO"}) {
        dbc.CreateDrawingDb(ctx.NomeDBGraficoTERMO);
        for (const char* nome : blocchi) {
            dbc.BeginBlock(QLatin1String(nome));
            dbc.AddPoint(QString(), 0, 0);
            dbc.EndBlock();
        }
        dbc.OpenDrawingDb(QString());
    }

    struct Attacco {
        double x, y;
        const char* codice;
    };
    struct Unita {
        QString id, attacco1, attacco2;
    };
    // A unit of the block at (x, y), size `lato` (its insert's scale), turned by `rotazione`, with its
    // two attachments and (unless told not to) its job row: DatiUSP for a door unit.
    Unita unita(const char* blocco, double x, double y, Attacco a1, Attacco a2, double lato = 1,
                double rotazione = 0, bool riga = true) {
        Unita u;
        dbc.OpenDrawingDb(ctx.NomeDBGraficoTERMO);
        dbc.InsertBlock(QString(), QLatin1String(blocco), x, y, lato, lato, rotazione, QString());
        u.id = dbc.CurrentId().trimmed();
        dbc.InsertBlock(QString(), QStringLiteral("ATTACCO"), a1.x, a1.y, 1, 1, 0, QLatin1String(a1.codice));
        u.attacco1 = dbc.CurrentId().trimmed();
        dbc.InsertBlock(QString(), QStringLiteral("ATTACCO"), a2.x, a2.y, 1, 1, 0, QLatin1String(a2.codice));
        u.attacco2 = dbc.CurrentId().trimmed();
        dbc.OpenDrawingDb(QString());
        if (riga) {
            const bool porta = QLatin1String(blocco) == QLatin1String("VENTILAROSBP");
            job->exec(porta ? QStringLiteral("INSERT INTO DatiUSP (id_graficoUSP, id_graficoAttacco1, "
                                             "id_graficoAttacco2) VALUES (?, ?, ?)")
                            : QStringLiteral("INSERT INTO DatiGraficiVentilari (id_graficoVentilaro, "
                                             "id_graficoAttacco1, id_graficoAttacco2) VALUES (?, ?, ?)"),
                      {u.id, u.attacco1, u.attacco2});
        }
        return u;
    }

    // A wall heater centred at (x, y) with its return attachment "R" 0.25 left and its supply "A" 0.25
    // right of the centre, both 0.5 below it.
    Unita riscaldatore(double x, double y) {
        return unita("VENTILAROP", x, y, {x - 0.25, y - 0.5, "R"}, {x + 0.25, y - 0.5, "A"});
    }

    // The pipe `id` on `layer` picked on its line (x0, y0)-(x1, y1): node 0 as the pick leaves it.
    void scegli(const QString& id, const char* layer, QPointF p0, QPointF p1) {
        nodi.assign(2, NodoTubo{});
        NodoTubo& n = nodi[0];
        n.IdGraficoNodo = id;
        n.DBGraficoNodo = QStringLiteral("DBCMain");
        n.LayerNodo = QLatin1String(layer);
        n.TipoNodo = QLatin1String(layer) == QLatin1String("ANDATARITORNO")
                         ? CodiceTipoNodo::SuTuboAndataRitorno
                     : QLatin1String(layer) == QLatin1String("ANDATA") ? CodiceTipoNodo::SuTuboAndata
                                                                       : CodiceTipoNodo::SuTuboRitorno;
        n.XPrimoPunto = generalFormat(p0.x());
        n.YPrimoPunto = generalFormat(p0.y());
        n.XSecondoPunto = generalFormat(p1.x());
        n.YSecondoPunto = generalFormat(p1.y());
    }

    int collega(QPointF a, QPointF b) { return esegui(a, b).fatti; }
    EsitoCollegamento esegui(QPointF a, QPointF b) {
        return CollegaVentilariSelezionati(ctx, *job, nodi, a.x(), a.y(), b.x(), b.y());
    }

    // The branches stored, in stored order, each as "attachment layer kind foot": the pipe whose end
    // node is that attachment.
    QStringList rami() {
        QStringList result;
        Query q =
            job->query(QStringLiteral("SELECT id_grafico, id_graficoNodoF, Tipologia, TipoNodoI, TipoNodoF, "
                                      "VX1, VY1 FROM DatiTubi WHERE DBGraficoNodoF = 'DBCTermo' "
                                      "ORDER BY rowid"));
        while (q.next()) {
            result << QStringLiteral("%1 %2 %3>%4 (%5 %6)")
                          .arg(q.value(1).toString(), layerDi(q.value(0).toString()), q.value(3).toString(),
                               q.value(4).toString(), q.value(5).toString(), q.value(6).toString());
        }
        return result;
    }

    // The layer name of an id's first line.
    QString layerDi(const QString& id) {
        dbc.OpenDrawingDb(ctx.NomeDBGraficoMAIN);
        dbc.UseKeyOrder();
        dbc.Seek(QStringLiteral("E") + id);
        const QString numero = dbc.GetField(QStringLiteral("LAYER")).trimmed();
        QString nome;
        dbc.Seek(QStringLiteral("L"));
        for (; !dbc.Eof() && dbc.GetField(QStringLiteral("SECTION")) == QLatin1String("L"); dbc.Skip(1)) {
            if (dbc.GetField(QStringLiteral("ID")).trimmed() == numero) {
                nome = dbc.GetField(QStringLiteral("DESCR")).trimmed();
            }
        }
        dbc.OpenDrawingDb(QString());
        return nome;
    }

    // The pieces of the main: the rows of that kind that do not end on an attachment, as
    // "OrdineTubo|OrdineSegmento|x1|y1|x2|y2", in stored order.
    QStringList pezzi(int tipologia = 2) {
        return righeDi(QStringLiteral("SELECT OrdineTubo, OrdineSegmento, VX1, VY1, VX2, VY2 FROM DatiTubi "
                                      "WHERE Tipologia = ? AND DBGraficoNodoF <> 'DBCTermo' ORDER BY rowid"),
                       {tipologia});
    }

    // Storing the branch that ends on the attachment fails, as on a full disk.
    void guastoAlRamo(const QString& attacco) {
        job->exec(
            QStringLiteral("CREATE TRIGGER guasto BEFORE INSERT ON DatiTubi WHEN NEW.id_graficoNodoF = '%1' "
                           "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END")
                .arg(attacco));
    }

    std::vector<NodoTubo> nodi;
};

Rettangolo r(double xmin, double ymin, double xmax, double ymax) {
    return {xmin, ymin, xmax, ymax};
}

} // namespace

TEST(CollegamentoMultiploGeometria, AWindowTakesTheBoxesItOverlapsOrTouchesButNotFromInside) {
    const Rettangolo box = r(0, 0, 10, 10);
    struct Caso {
        const char* what;
        Rettangolo finestra;
        bool presa;
    } casi[] = {
        {"a corner inside", r(5, 5, 20, 20), true},
        {"the box wholly inside", r(-1, -1, 11, 11), true},
        {"touching its right side", r(10, 2, 12, 4), true},
        {"touching its top corner only", r(10, 10, 12, 12), true},
        {"across the left side, no corner inside", r(-5, 2, 5, 4), true},
        {"across the lower side, no corner inside", r(2, -5, 4, 5), true},
        {"a band across the middle, wider than the box", r(-5, 4, 15, 6), true},
        {"strictly inside the box", r(2, 2, 8, 8), false},
        {"beside it", r(10.5, 0, 12, 10), false},
        {"above it", r(0, 10.01, 10, 12), false},
        {"a zero-size window on its corner", r(0, 0, 0, 0), true},
        {"a zero-size window inside it", r(5, 5, 5, 5), false},
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(UnitaPresa(box, c.finestra), c.presa) << c.what;
    }
    // A box of no size (empty scale fields) is a point: taken by a window holding it.
    EXPECT_TRUE(UnitaPresa(r(3, 3, 3, 3), r(0, 0, 5, 5)));
    // The corners come in either order.
    const Rettangolo f = Finestra(20, 20, 5, 5);
    EXPECT_EQ(f.xmin, 5);
    EXPECT_EQ(f.ymax, 20);
}

TEST(CollegamentoMultiploGeometria, ThePipeKindDecidesWhichAttachmentsItTakesAndOnWhichLayer) {
    struct Caso {
        CodiceTipoNodo tipo;
        const char* codice;
        int tipologia; // 0: not taken
        const char* layer;
    } casi[] = {
        {CodiceTipoNodo::SuTuboAndataRitorno, "AR", 1, "ANDATARITORNO"},
        {CodiceTipoNodo::SuTuboAndataRitorno, "USPAR", 1, "ANDATARITORNO"},
        {CodiceTipoNodo::SuTuboAndataRitorno, "A", 2, "ANDATA"},
        {CodiceTipoNodo::SuTuboAndataRitorno, " USPA ", 2, "ANDATA"},
        {CodiceTipoNodo::SuTuboAndataRitorno, "R", 3, "RITORNO"},
        {CodiceTipoNodo::SuTuboAndataRitorno, "USPR", 3, "RITORNO"},
        {CodiceTipoNodo::SuTuboAndataRitorno, "ABB", 0, ""},
        {CodiceTipoNodo::SuTuboAndataRitorno, "r", 0, ""},
        {CodiceTipoNodo::SuTuboAndata, "A", 2, "ANDATA"},
        {CodiceTipoNodo::SuTuboAndata, "USPA", 2, "ANDATA"},
        {CodiceTipoNodo::SuTuboAndata, "R", 0, ""},
        {CodiceTipoNodo::SuTuboAndata, "AR", 0, ""},
        {CodiceTipoNodo::SuTuboRitorno, "R", 3, "RITORNO"},
        {CodiceTipoNodo::SuTuboRitorno, "USPR", 3, "RITORNO"},
        {CodiceTipoNodo::SuTuboRitorno, "A", 0, ""},
        {CodiceTipoNodo::Centrale, "A", 0, ""},
        {CodiceTipoNodo::Spezzatura, "R", 0, ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.codice) + " on kind " + std::to_string(static_cast<int>(c.tipo)));
        const std::optional<Ramo> ramo = RamoPerAttacco(c.tipo, QLatin1String(c.codice));
        ASSERT_EQ(ramo.has_value(), c.tipologia != 0);
        if (ramo) {
            EXPECT_EQ(ramo->tipologia, c.tipologia);
            EXPECT_EQ(ramo->layer, QLatin1String(c.layer));
        }
    }
}

TEST(CollegamentoMultiploGeometria, FeetOnTheLineAreOrderedFromItsSecondPoint) {
    const auto attacco = [](double x, double y) {
        CollegamentoMultiplo::Attacco a;
        a.x = x;
        a.y = y;
        return a;
    };
    // The line from (0, 0) to (10, 0), one unit per metre.
    const std::vector<CollegamentoMultiplo::Attacco> attacchi{
        attacco(2, 3),       // 0: foot (2, 0)
        attacco(8, -1),      // 1: foot (8, 0)
        attacco(8, 5),       // 2: the same foot as 1: after it
        attacco(10.0001, 1), // 3: just beyond the end: never moved onto it
        attacco(-0.5, 2),    // 4: before the start
        attacco(10, 4),      // 5: on the end itself: taken
        attacco(0, 0),       // 6: on the start itself: taken
    };
    const auto ordine = OrdineCollegamento(attacchi, 0, 0, 10, 0, 1);
    std::vector<std::size_t> quali;
    for (const Collegamento& c : ordine) {
        quali.push_back(c.attacco);
    }
    EXPECT_EQ(quali, (std::vector<std::size_t>{5, 1, 2, 0, 6}));
    EXPECT_DOUBLE_EQ(ordine[1].xF, 8);
    EXPECT_NEAR(ordine[1].yF, 0, 1e-12);

    // A horizontal line whose computed foot strays by rounding still takes it; a slanted line's foot
    // is its true projection.
    const std::vector<CollegamentoMultiplo::Attacco> uno{attacco(0.1 + 0.2, 7)};
    EXPECT_EQ(OrdineCollegamento(uno, 0.1, 1.0 / 3, 0.7, 1.0 / 3, 100).size(), 1u);
    const auto obliquo = OrdineCollegamento({attacco(0, 10)}, 0, 0, 10, 10, 1);
    ASSERT_EQ(obliquo.size(), 1u);
    EXPECT_NEAR(obliquo[0].xF, 5, 1e-12);
    EXPECT_NEAR(obliquo[0].yF, 5, 1e-12);
    // A line of zero length connects nothing.
    EXPECT_TRUE(OrdineCollegamento({attacco(0, 1)}, 3, 3, 3, 3, 1).empty());
}

TEST_F(ConnectionTest, TheHitTestTriesPairedThenReturnThenSupplyAndStopsAtARefusal) {
    const QString main = tubo("RITORNO", {{0, 0}, {10, 0}, {10, 10}});
    struct Caso {
        const char* what;
        const char* colpito; // the layer that hits, "" none
        const char* rifiuta; // the layer that refuses, "" none
        QStringList provati; // the layers tried
        bool trovato;
    } casi[] = {
        {"paired first", "ANDATARITORNO", "", {"ANDATARITORNO"}, true},
        {"return before supply", "RITORNO", "", {"ANDATARITORNO", "RITORNO"}, true},
        {"supply last", "ANDATA", "", {"ANDATARITORNO", "RITORNO", "ANDATA"}, true},
        {"nothing", "", "", {"ANDATARITORNO", "RITORNO", "ANDATA"}, false},
        {"a refusal ends the search", "ANDATA", "RITORNO", {"ANDATARITORNO", "RITORNO"}, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.what);
        QStringList provati;
        std::vector<NodoTubo> lista(2);
        const AgganciaTuboEsistente aggancia = [&](const QString& layer, double& x, double& y) {
            provati << layer;
            TuboAgganciato esito;
            if (layer == QLatin1String(c.rifiuta)) {
                esito.rifiutato = true;
            } else if (layer == QLatin1String(c.colpito)) {
                esito.agganciato = true;
                esito.linea = {10, 0, 10, 10, 0};
                lista[0].IdGraficoNodo = main;
                lista[0].DBGraficoNodo = QStringLiteral("DBCMain");
                x = 10;
            }
            return esito;
        };
        double x = 11, y = 5, x1 = -1, x2 = -1, y1 = -1, y2 = -1;
        QString id = QStringLiteral("vecchio");
        EXPECT_EQ(TrovaTuboNelPunto(ctx, lista, aggancia, x, y, id, x1, x2, y1, y2), c.trovato);
        EXPECT_EQ(provati, c.provati);
        if (c.trovato) {
            // The line hit, not the pipe's first.
            EXPECT_EQ(id, main);
            EXPECT_EQ(QPointF(x1, y1), QPointF(10, 0));
            EXPECT_EQ(QPointF(x2, y2), QPointF(10, 10));
            EXPECT_EQ(x, 10);
        } else {
            EXPECT_TRUE(id.isEmpty());
        }
    }
}

TEST_F(ConnectionTest, APipeTheDrawingLacksOrADatabaseNotOfTheJobIsNotFound) {
    for (const char* database : {"DBCMain", "../DBCMain", "DBCAppoggio"}) {
        SCOPED_TRACE(database);
        std::vector<NodoTubo> lista(2);
        const AgganciaTuboEsistente aggancia = [&](const QString&, double&, double&) {
            lista[0].IdGraficoNodo = QStringLiteral("999");
            lista[0].DBGraficoNodo = QLatin1String(database);
            return TuboAgganciato{true, false, {}};
        };
        double x = 0, y = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        QString id;
        EXPECT_FALSE(TrovaTuboNelPunto(ctx, lista, aggancia, x, y, id, x1, x2, y1, y2));
        EXPECT_TRUE(id.isEmpty());
    }
}

TEST_F(ConnectionTest, ASplitOnTheSecondOfThreeLinesMakesTwoPipesThatNameEachOther) {
    const QString altro = tubo("ANDATA", {{0, 50}, {10, 50}}); // pipe number 1
    const QString id = tubo("ANDATA", {{0, 0}, {10, 0}, {10, 10}, {20, 10}});
    scegli(id, "ANDATA", {10, 0}, {10, 10});
    nodi[1].XPrimoPunto = QStringLiteral("10");
    nodi[1].YPrimoPunto = QStringLiteral("4");
    ASSERT_TRUE(SpezzaTuboDaCollegare(ctx, nodi));

    // Node 0 is now the piece from the pipe's start to the point, and the line's second point moved.
    const QString primo = nodi[0].IdGraficoNodo;
    QStringList ids = idLinee();
    ASSERT_EQ(ids.size(), 3);
    EXPECT_FALSE(ids.contains(id));
    ids.removeAll(altro);
    ids.removeAll(primo);
    ASSERT_EQ(ids.size(), 1);
    const QString secondo = ids[0];
    EXPECT_EQ(linee(primo), (QStringList{"0 0 10 0", "10 0 10 4"}));
    EXPECT_EQ(linee(secondo), (QStringList{"10 4 10 10", "10 10 20 10"}));
    EXPECT_EQ(nodi[0].XPrimoPunto, QStringLiteral("10"));
    EXPECT_EQ(nodi[0].YPrimoPunto, QStringLiteral("0"));
    EXPECT_EQ(nodi[0].XSecondoPunto, QStringLiteral("10"));
    EXPECT_EQ(nodi[0].YSecondoPunto, QStringLiteral("4"));

    const auto a = righe(primo);
    const auto b = righe(secondo);
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    // Numbered after the highest left (pipe 1), each piece's segments from 1.
    EXPECT_EQ(a[0].ordineTubo, 2);
    EXPECT_EQ(b[0].ordineTubo, 3);
    EXPECT_EQ(a[1].ordineSegmento, 2);
    EXPECT_EQ(b[0].ordineSegmento, 1);
    // The old outer nodes, and split nodes (kind 0 in DBCMain) naming the other piece.
    EXPECT_EQ(a[0].idNodoI, QStringLiteral("C1"));
    EXPECT_EQ(a[0].idNodoF, secondo);
    EXPECT_EQ(a[0].tipoNodoF, 0);
    EXPECT_EQ(a[0].dbNodoF, QStringLiteral("DBCMain"));
    EXPECT_EQ(b[1].idNodoI, primo);
    EXPECT_EQ(b[1].tipoNodoI, 0);
    EXPECT_EQ(b[1].idNodoF, QStringLiteral("-1"));
}

TEST_F(ConnectionTest, ASplitThatCannotBeMadeChangesNothing) {
    struct Caso {
        const char* what;
        QPointF p0, p1;
        bool righe;
    } casi[] = {
        {"the line moved by more than 0.01", {10, 0}, {10, 10.011}, true},
        {"the line reversed", {10, 10}, {10, 0}, true},
        {"a pipe without rows", {10, 0}, {10, 10}, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.what);
        nuovoLavoro();
        const QString id = tubo("ANDATA", {{0, 0}, {10, 0}, {10, 10}, {20, 10}}, c.righe);
        scegli(id, "ANDATA", c.p0, c.p1);
        nodi[1].XPrimoPunto = QStringLiteral("10");
        nodi[1].YPrimoPunto = QStringLiteral("4");
        const QStringList prima = disegno();
        const QStringList righePrima = tabella();
        const std::vector<NodoTubo> nodiPrima = nodi;
        EXPECT_FALSE(SpezzaTuboDaCollegare(ctx, nodi));
        EXPECT_EQ(disegno(), prima);
        EXPECT_EQ(tabella(), righePrima);
        EXPECT_EQ(nodi[0].IdGraficoNodo, nodiPrima[0].IdGraficoNodo);
        EXPECT_EQ(nodi[0].YSecondoPunto, nodiPrima[0].YSecondoPunto);
    }
    // Within 0.01 the line is the one picked.
    nuovoLavoro();
    const QString id = tubo("ANDATA", {{0, 0}, {10, 0}, {10, 10}});
    scegli(id, "ANDATA", {10.01, 0}, {10, 9.99});
    nodi[1].XPrimoPunto = QStringLiteral("10");
    nodi[1].YPrimoPunto = QStringLiteral("4");
    EXPECT_TRUE(SpezzaTuboDaCollegare(ctx, nodi));
}

TEST_F(ConnectionTest, ThreeHeatersAlongASupplyPipeSplitItInFourPartsFromTheSecondPointOn) {
    const QString main = tubo("ANDATA", {{0, 0}, {30, 0}});
    const Unita u1 = riscaldatore(5, 3), u2 = riscaldatore(15, 3), u3 = riscaldatore(25, 3);
    scegli(main, "ANDATA", {0, 0}, {30, 0});
    EXPECT_EQ(collega({0, 1}, {30, 4}), 3);

    // Only the supply attachments, the one nearest (30, 0) first; each branch from node 0 (kind 6)
    // to the attachment (kind 3) on ANDATA.
    EXPECT_EQ(rami(),
              (QStringList{u3.attacco2 + " ANDATA 6>3 (25.25 0)", u2.attacco2 + " ANDATA 6>3 (15.25 0)",
                           u1.attacco2 + " ANDATA 6>3 (5.25 0)"}));
    // The main in four parts along the line: the part from the start is split each time (pipe 1 the
    // main, 2, 5 and 8 the branches).
    EXPECT_EQ(pezzi(), (QStringList{"4|1|25.25|0|30|0", "7|1|15.25|0|25.25|0", "9|1|0|0|5.25|0",
                                    "10|1|5.25|0|15.25|0"}));
    EXPECT_EQ(idLinee().size(), 4 + 3);
    EXPECT_TRUE(linee(main).isEmpty());
    EXPECT_EQ(nodi[0].XSecondoPunto, QStringLiteral("5.25"));
}

TEST_F(ConnectionTest, APairedPipeConnectsReturnAndSupplyAttachmentsFromPairedNodes) {
    const QString main = tubo("ANDATARITORNO", {{0, 0}, {10, 0}});
    job->exec(QStringLiteral("UPDATE DatiTubi SET Tipologia = 1"));
    const Unita u = riscaldatore(5, 3);
    const Unita porta = unita("VENTILAROSBP", 8, 3, {7.8, 2.5, "USPA"}, {8.2, 2.5, "USPR"});
    scegli(main, "ANDATARITORNO", {0, 0}, {10, 0});
    EXPECT_EQ(collega({4, 2}, {9, 4}), 4);
    // Nearest (10, 0) first: the door unit's return, its supply, then the heater's supply and return;
    // a door unit's attachments end on nodes of kind 8.
    EXPECT_EQ(rami(),
              (QStringList{porta.attacco2 + " RITORNO 5>8 (8.2 0)", porta.attacco1 + " ANDATA 5>8 (7.8 0)",
                           u.attacco2 + " ANDATA 5>3 (5.25 0)", u.attacco1 + " RITORNO 5>3 (4.75 0)"}));
    EXPECT_EQ(righeDi(QStringLiteral("SELECT Tipologia FROM DatiTubi WHERE DBGraficoNodoF = 'DBCTermo' "
                                     "ORDER BY rowid")),
              (QStringList{"3", "2", "2", "3"}));
    EXPECT_EQ(pezzi(1).size(), 5);
}

TEST_F(ConnectionTest, TwoAttachmentsWithOneFootAreConnectedInTheirOrderAndTheSecondCutsNothing) {
    const QString main = tubo("ANDATARITORNO", {{0, 0}, {10, 0}, {10, 10}});
    job->exec(QStringLiteral("UPDATE DatiTubi SET Tipologia = 1"));
    // The return attachment (field 1) and the supply one on a line across the pipe: one foot (5, 0).
    const Unita u = unita("VENTILAROP", 5, 3, {5, 2, "R"}, {5, 1, "A"});
    scegli(main, "ANDATARITORNO", {0, 0}, {10, 0});
    EXPECT_EQ(collega({4, 2}, {6, 4}), 2);
    EXPECT_EQ(rami(), (QStringList{u.attacco1 + " RITORNO 5>3 (5 0)", u.attacco2 + " ANDATA 5>3 (5 0)"}));
    // One split at the foot; the second branch joins the first piece's end, where no line of no length
    // is cut.
    EXPECT_EQ(pezzi(1), (QStringList{"3|1|0|0|5|0", "4|1|5|0|10|0", "4|2|10|0|10|10"}));
    const QString primo = nodi[0].IdGraficoNodo;
    EXPECT_EQ(righeDi(QStringLiteral("SELECT id_graficoNodoI FROM DatiTubi WHERE id_graficoNodoF = ?"),
                      {u.attacco2}),
              QStringList{primo});
}

TEST_F(ConnectionTest, WhatTheWindowAndTheUnitsOfferDecidesWhatIsConnected) {
    struct Caso {
        const char* what;
        std::function<void()> prepara; // units beside the supply main (0, 0)-(30, 0)
        QPointF a, b;                  // the window
        int collegati;
    } casi[] = {
        {"a window touching the box's corner", [this] { riscaldatore(5, 3); }, {5.5, 3.5}, {7, 7}, 1},
        {"a window inside the box", [this] { riscaldatore(5, 3); }, {4.8, 2.8}, {5.2, 3.2}, 0},
        {"a rotated unit by its unrotated box",
         [this] {
             unita("VENTILAROP", 5, 3, {4.75, 2.5, "R"}, {5.25, 2.5, "A"}, 1, 45);
         },
         {5.5, 3.2},
         {6, 3.4},
         1},
        {"a door unit's supply",
         [this] {
             unita("VENTILAROSBP", 5, 3, {4.8, 2.5, "USPA"}, {5.2, 2.5, "USPR"});
         },
         {0, 0},
         {10, 10},
         1},
        {"a foot just beyond the end",
         [this] {
             unita("VENTILAROP", 30.5, 3, {30.4, 2.5, "R"}, {30.001, 2.5, "A"});
         },
         {29, 0},
         {32, 5},
         0},
        {"an attachment already connected",
         [this] {
             const Unita u = riscaldatore(5, 3);
             job->exec(QStringLiteral("INSERT INTO DatiTubi (id_grafico, id_graficoNodoF, DBGraficoNodoF) "
                                      "VALUES ('x', ?, 'DBCTermo')"),
                       {u.attacco2});
         },
         {0, 0},
         {10, 10},
         0},
        {"a unit without its job row",
         [this] {
             unita("VENTILAROP", 5, 3, {4.75, 2.5, "R"}, {5.25, 2.5, "A"}, 1, 0, false);
         },
         {0, 0},
         {10, 10},
         0},
        {"an attachment id empty or missing from the drawing",
         [this] {
             const Unita u = riscaldatore(5, 3);
             job->exec(QStringLiteral("UPDATE DatiGraficiVentilari SET id_graficoAttacco1 = '', "
                                      "id_graficoAttacco2 = 'nessuno''s'"));
             (void)u;
         },
         {0, 0},
         {10, 10},
         0},
        {"empty scale fields: a box of no size at the point",
         [this] {
             const Unita u = unita("VENTILAROP", 5, 3, {4.75, 2.5, "R"}, {5.25, 2.5, "A"});
             dbc.OpenDrawingDb(ctx.NomeDBGraficoTERMO);
             dbc.Seek(QStringLiteral("E") + u.id);
             dbc.SetField(QStringLiteral("VX2"), QString());
             dbc.SetField(QStringLiteral("VY2"), QString());
             dbc.OpenDrawingDb(QString());
         },
         {5, 3},
         {6, 4},
         1},
        {"a zero-size window on the unit's point", [this] { riscaldatore(5, 3); }, {5.5, 3}, {5.5, 3}, 1},
        {"a missing door-unit block",
         [this] {
             termo({"VENTILAROSC", "VENTILAROSA", "VENTILAROP", "ATTACCO"});
             riscaldatore(5, 3);
         },
         {0, 0},
         {10, 10},
         0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.what);
        nuovoLavoro();
        termo();
        const QString main = tubo("ANDATA", {{0, 0}, {30, 0}});
        c.prepara();
        scegli(main, "ANDATA", {0, 0}, {30, 0});
        const QStringList prima = disegno();
        EXPECT_EQ(collega(c.a, c.b), c.collegati);
        if (c.collegati == 0) {
            EXPECT_EQ(disegno(), prima);
        }
    }
}

TEST_F(ConnectionTest, AFailedConnectionIsUndoneWholeAndIgnoreEndsTheRun) {
    const QString main = tubo("ANDATA", {{0, 0}, {30, 0}});
    const Unita u1 = riscaldatore(5, 3), u2 = riscaldatore(15, 3), u3 = riscaldatore(25, 3);
    // The second connection (nearest (30, 0) first: u2) fails as its branch is stored.
    guastoAlRamo(u2.attacco2);
    scegli(main, "ANDATA", {0, 0}, {30, 0});
    {
        ScriptedUiScope ui;
        ui->answer(MsgBox::Ignore);
        EXPECT_EQ(collega({0, 1}, {30, 4}), 1); // the first one, made before the failure
        ASSERT_EQ(ui->boxes().size(), 1u);
        EXPECT_TRUE(ui->boxes()[0].text.contains(QStringLiteral("COLLEGA VENTILARI SELEZIONATI")))
            << ui->boxes()[0].text.toStdString();
    }
    // The first connection stays whole; the second left no line, row or split.
    EXPECT_EQ(rami(), QStringList{u3.attacco2 + " ANDATA 6>3 (25.25 0)"});
    EXPECT_EQ(idLinee().size(), 3); // two parts of the main and one branch
    EXPECT_EQ(pezzi().size(), 2);
    (void)u1;

    // Retry once the cause is gone: the second connection is made, then the third.
    {
        ScriptedUiScope ui;
        ui->answer(MsgBox::Retry);
        ui->onBox([&] { job->exec(QStringLiteral("DROP TRIGGER guasto")); });
        EXPECT_EQ(collega({0, 1}, {30, 4}), 2);
        EXPECT_EQ(ui->boxes().size(), 1u);
    }
    EXPECT_EQ(rami().size(), 3);
    EXPECT_EQ(pezzi().size(), 4);
    EXPECT_EQ(idLinee().size(), 4 + 3);
}

// A unit gets both its branches or neither, and the run says why a unit was left out: its return
// attachment lies over the paired main's end, its supply 0.15 m past it.
TEST_F(ConnectionTest, AUnitWithAConnectionOffTheMainIsLeftOutWholeAndNamed) {
    const QString main = tubo("ANDATARITORNO", {{0, 0}, {10, 0}});
    job->exec(QStringLiteral("UPDATE DatiTubi SET Tipologia = 1"));
    const Unita dentro = riscaldatore(5, 3);
    const Unita fuori = riscaldatore(9.9, 3);
    job->exec(QStringLiteral("UPDATE DatiGraficiVentilari SET NumeroVentilaroSuDisegno = CASE "
                             "id_graficoVentilaro WHEN ? THEN '1,1' ELSE '2,2' END"),
              {dentro.id});
    scegli(main, "ANDATARITORNO", {0, 0}, {10, 0});
    const EsitoCollegamento esito = esegui({4, 2}, {11, 4});
    EXPECT_EQ(esito.fatti, 2);
    EXPECT_EQ(esito.richiesti, 4);
    ASSERT_EQ(esito.escluse.size(), 1u);
    EXPECT_EQ(esito.escluse[0].id, fuori.id);
    EXPECT_EQ(esito.escluse[0].nome, QStringLiteral("2,2"));
    EXPECT_NEAR(esito.escluse[0].oltre, 0.15, 1e-9);
    EXPECT_TRUE(esito.sovrapposti.isEmpty());
    // Only the unit on the main has branches.
    EXPECT_EQ(rami(), (QStringList{dentro.attacco2 + " ANDATA 5>3 (5.25 0)",
                                   dentro.attacco1 + " RITORNO 5>3 (4.75 0)"}));
    EXPECT_EQ(TestoEsito(esito),
              modLingua::Testo(894).arg(2).arg(4) + "\n\n" + modLingua::Testo(953) + "\n" +
                  modLingua::Testo(954).arg(QStringLiteral("2,2"), QStringLiteral("0.15")));
}

// After a first run has split the main at every foot, a second run from any piece counts the whole
// main: the units along the other pieces are connected.
TEST_F(ConnectionTest, TheWholeMainCountsNotOnlyThePiecePicked) {
    const QString main = tubo("ANDATA", {{0, 0}, {30, 0}});
    riscaldatore(5, 3);
    const Unita u2 = riscaldatore(15, 3), u3 = riscaldatore(25, 3);
    scegli(main, "ANDATA", {0, 0}, {30, 0});
    EXPECT_EQ(collega({4, 2}, {6, 4}), 1);
    ASSERT_EQ(pezzi().size(), 2);
    // The piece from the start to the first foot is picked; the other two units lie along the other.
    const QString primo = nodi[0].IdGraficoNodo;
    scegli(primo, "ANDATA", {0, 0}, {5.25, 0});
    const EsitoCollegamento esito = esegui({0, 1}, {30, 4});
    EXPECT_EQ(esito.fatti, 2);
    EXPECT_EQ(esito.richiesti, 2);
    EXPECT_TRUE(esito.escluse.empty());
    EXPECT_EQ(rami().size(), 3);
    EXPECT_TRUE(rami().filter(u2.attacco2).size() == 1 && rami().filter(u3.attacco2).size() == 1);
    EXPECT_EQ(pezzi().size(), 4);
}

// Branches are laid as the Part lays them; those over another pipe or through another unit's symbol
// are named for the user to redraw.
TEST_F(ConnectionTest, BranchesOverAPipeOrThroughASymbolAreNamed) {
    struct Caso {
        const char* what;
        std::function<void()> prepara; // units beside the paired main (0, 0)-(30, 0), named "U"
        QStringList sovrapposti;
    } casi[] = {
        {"side by side, clear", [this] { riscaldatore(5, 3); }, {}},
        {"a turned unit: its supply over its return",
         [this] {
             unita("VENTILAROP", 5, 3, {5, 2, "R"}, {5, 1, "A"});
         },
         {"U"}},
        {"a unit behind another: its branches through the other's symbol",
         [this] {
             riscaldatore(5, 3);
             unita("VENTILAROP", 5, 8, {4.75, 7.5, "R"}, {5.25, 7.5, "A"}, 1, 0, true);
         },
         {"U"}},
        {"a branch across another pipe",
         [this] {
             riscaldatore(5, 3);
             tubo("RITORNO", {{0, 1}, {30, 1}});
         },
         {"U"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.what);
        nuovoLavoro();
        termo();
        const QString main = tubo("ANDATARITORNO", {{0, 0}, {30, 0}});
        job->exec(QStringLiteral("UPDATE DatiTubi SET Tipologia = 1 WHERE id_grafico = ?"), {main});
        c.prepara();
        job->exec(QStringLiteral("UPDATE DatiGraficiVentilari SET NumeroVentilaroSuDisegno = 'U'"));
        scegli(main, "ANDATARITORNO", {0, 0}, {30, 0});
        const EsitoCollegamento esito = esegui({0, 0}, {30, 10});
        EXPECT_EQ(esito.fatti, esito.richiesti);
        EXPECT_EQ(esito.sovrapposti, c.sovrapposti);
        if (!c.sovrapposti.isEmpty()) {
            EXPECT_TRUE(TestoEsito(esito).endsWith(modLingua::Testo(956) + "\nU"));
        }
    }
}

// A unit whose second branch fails keeps neither: the first one made goes again, and the unit is named.
TEST_F(ConnectionTest, AUnitWhoseSecondBranchFailsLosesTheFirst) {
    const QString main = tubo("ANDATARITORNO", {{0, 0}, {10, 0}});
    job->exec(QStringLiteral("UPDATE DatiTubi SET Tipologia = 1"));
    const Unita u = riscaldatore(5, 3);
    // The supply branch (foot 5.25, nearest (10, 0)) is made first; the return branch fails.
    guastoAlRamo(u.attacco1);
    scegli(main, "ANDATARITORNO", {0, 0}, {10, 0});
    ScriptedUiScope ui;
    ui->answer(MsgBox::Ignore);
    const EsitoCollegamento esito = esegui({4, 2}, {6, 4});
    EXPECT_EQ(esito.fatti, 0);
    EXPECT_EQ(esito.richiesti, 2);
    ASSERT_EQ(esito.escluse.size(), 1u);
    EXPECT_EQ(esito.escluse[0].id, u.id);
    EXPECT_EQ(esito.escluse[0].oltre, 0);
    EXPECT_TRUE(rami().isEmpty());
    EXPECT_TRUE(righeDi(QStringLiteral("SELECT id_grafico FROM DatiTubi WHERE DBGraficoNodoF = 'DBCTermo'"))
                    .isEmpty());
    // The main keeps only its own lines, split at the first foot.
    EXPECT_EQ(idLinee().size(), 2);
}
