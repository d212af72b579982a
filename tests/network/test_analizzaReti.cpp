#include "core/modLingua.h"
#include "drawing/PlanStep.h"
#include "network/AnalisiReti.h"
#include "network/AnalizzaReti.h"
#include "network/PosizioneCentrale.h"
#include "network/RisultatiCalcolo.h"
#include "network/core/PercorsoRete.h"
#include "network/core/TrattoRete.h"
#include "support/Errors.h"
#include "support/PipeFixture.h"
#include "support/ScriptedUserInterface.h"
#include "support/network/LavoroDisegnato.h"

using namespace AnalisiDisegno;

namespace {

// What the window was asked to do, in order: "passo", "vista 0", "griglia", "ridisegna". Its step is
// the plan's: the job database and both drawings.
class Finestra : public FinestraAnalisi {
public:
    void EseguiPasso(const std::function<void()>& corpo) override {
        passi << QStringLiteral("passo");
        PlanStep passo(job, disegni);
        corpo();
        passo.commit();
    }
    void MostraRete(int rete) override { passi << QStringLiteral("vista %1").arg(rete); }
    void AggiornaGriglia() override { passi << QStringLiteral("griglia"); }
    void RidisegnaTutto() override { passi << QStringLiteral("ridisegna"); }
    QStringList passi;
    std::shared_ptr<Database> job;
    QStringList disegni;
};

// A job whose main drawing is made as the window makes it, with the boiler room inserted at (50, 50)
// at u = 100 (the plan's unit, kept by each new job); pipes start at its connection point P.
class AnalisiTest : public PipeTest {
protected:
    void SetUp() override {
        PipeTest::SetUp();
        piano.Disegno().UnitaDisegno = 100;
        piano.contesto();
        RigheCalcolo::NuoveRadici(radici);
    }

    void centrale() {
        dbc.OpenDrawingDb(ctx.NomeDBGraficoMAIN);
        dbc.SetCurrentLayer(QStringLiteral("ANDATARITORNO"));
        dbc.InsertBlock(QString(), QStringLiteral("CENTRALE"), 50, 50, 100, 100, 0, QString());
        dbc.OpenDrawingDb(QString());
        double x = 0, y = 0;
        ASSERT_TRUE(CentraleTermica::PosizioneCentrale(dbc, ctx.NomeDBGraficoMAIN, x, y));
        P = {x, y};
    }

    // A pipe of that kind through the points (relative to P), drawn and stored with its nodes.
    QString disegna(int tipologia, std::vector<QPointF> punti, QString nodoI = "-1", QString dbI = "*",
                    int tipoI = 1, QString nodoF = "-1", QString dbF = "*", int tipoF = 1) {
        for (QPointF& p : punti) {
            p += P;
        }
        const char* strato = tipologia == 1 ? "ANDATARITORNO" : tipologia == 2 ? "ANDATA" : "RITORNO";
        const QString id = tubo(strato, punti);
        job->exec(
            QStringLiteral("UPDATE DatiTubi SET Tipologia = ?, Lunghezza = "
                           "sqrt((VX2 - VX1) * (VX2 - VX1) + (VY2 - VY1) * (VY2 - VY1)), "
                           "id_graficoNodoI = ?, DBGraficoNodoI = ?, TipoNodoI = ?, id_graficoNodoF = ?, "
                           "DBGraficoNodoF = ?, TipoNodoF = ? WHERE id_grafico = ?"),
            {tipologia, nodoI, dbI, tipoI, nodoF, dbF, tipoF, id});
        return id;
    }

    // A unit heater group with one drawn unit: supply attachment aN, return rN.
    void ventilaro(const QString& n, double portata, double dp) {
        const qint64 gruppo = job->insert(
            QStringLiteral(
                "INSERT INTO DatiVentilari (PortataAcqua, \"DP Ventilaro\", NumeroVentilari, ContH2O) "
                "VALUES (?, ?, 1, 2)"),
            {portata, dp});
        job->exec(QStringLiteral("INSERT INTO DatiGraficiVentilari (ID_Ventilaro, id_graficoAttacco1, "
                                 "id_graficoAttacco2, NumeroVentilaroSuDisegno) VALUES (?, ?, ?, ?)"),
                  {gruppo, "r" + n, "a" + n, "V" + n});
    }

    // Each network reports itself in one box.
    void analizza() {
        ui->answer(MsgBox::Ok);
        ui->answer(MsgBox::Ok);
        finestra.job = job;
        finestra.disegni = {ctx.NomeDBGraficoMAIN, ctx.NomeDBGraficoTERMO};
        ContestoAnalisi c{dbc, ctx.NomeDBGraficoMAIN, *job, ctx.UnitaDisegno, 0.3, finestra};
        AnalizzaReti(c, radici);
        EXPECT_EQ(ui->pendingAnswers(), 0u);
    }

    QStringList messaggi() {
        QStringList out;
        for (const MessageBoxRequest& r : ui->boxes()) {
            EXPECT_EQ(r.icon, MsgBox::Exclamation);
            EXPECT_TRUE(r.title.isEmpty());
            out << r.text;
        }
        return out;
    }

    // The calculation rows of a network in key order as "IDUnivoco Nodi".
    QStringList righeRete(int rete) {
        return righeDi(
            QStringLiteral("SELECT IDUnivoco || ' ' || Nodi FROM DatiTubiCalcolo WHERE TipoDiRete = ? "
                           "ORDER BY ID_Tratto"),
            {rete});
    }

    // The node numbers written on a layer.
    QStringList numeri(const char* strato) {
        QStringList out;
        dbc.OpenDrawingDb(ctx.NomeDBGraficoMAIN);
        dbc.UseKeyOrder();
        QString numero;
        for (dbc.Seek(QStringLiteral("L")); !dbc.Eof() && dbc.GetField(QStringLiteral("SECTION")) == "L";
             dbc.Skip(1)) {
            if (dbc.GetField(QStringLiteral("DESCR")).trimmed() == QLatin1String(strato)) {
                numero = dbc.GetField(QStringLiteral("ID")).trimmed();
            }
        }
        for (dbc.Seek(QStringLiteral("E")); !dbc.Eof() && dbc.GetField(QStringLiteral("SECTION")) == "E";
             dbc.Skip(1)) {
            if (dbc.GetField(QStringLiteral("DESCR")).startsWith(QLatin1String("TEXT")) &&
                dbc.GetField(QStringLiteral("LAYER")).trimmed() == numero) {
                out << dbc.GetField(QStringLiteral("TEXT")).trimmed();
            }
        }
        dbc.OpenDrawingDb(QString());
        return out;
    }

    ScriptedUiScope ui;
    Finestra finestra;
    RigheCalcolo::RadiciRete radici;
    QPointF P;
};

QString testo(int n) {
    return modLingua::Testo(n);
}

} // namespace

TEST_F(AnalisiTest, BothNetworksAreWalkedShapedWrittenNumberedAndSaved) {
    centrale();
    ventilaro("1", 500, 900);
    ventilaro("2", 300, 700);
    // A paired main to the node N (1000, 0), then at N a supply and a return pipe to each unit.
    disegna(1, {{0, 0}, {1000, 0}}, "C1", "DBCMain", 4);
    disegna(2, {{1000, 0}, {1000, 500}, {1200, 500}}, "-1", "*", 1, "a1", "DBCTermo", 3);
    disegna(3, {{1200, 400}, {1000, 400}, {1000, 0}}, "r1", "DBCTermo", 3); // drawn from the unit
    disegna(2, {{1000, 0}, {1500, 0}}, "-1", "*", 1, "a2", "DBCTermo", 3);
    disegna(3, {{1000, 0}, {1000, -300}}, "-1", "*", 1, "r2", "DBCTermo", 3);
    job->exec(QStringLiteral("INSERT INTO DatiTubiCalcolo (IDUnivoco) VALUES (99)")); // an old analysis

    analizza();

    EXPECT_EQ(messaggi(), (QStringList{testo(672), testo(673)}));
    EXPECT_EQ(finestra.passi, (QStringList{"passo", "vista 0", "griglia", "ridisegna", "vista 1", "griglia",
                                           "ridisegna", "vista 0"}));
    EXPECT_EQ(righeRete(2), (QStringList{"1 1 - 2", "2 2 - V1", "3 2 - V2"}));
    EXPECT_EQ(righeRete(3), (QStringList{"4 1 - 2", "5 2 - V1", "6 2 - V2"}));
    EXPECT_EQ(numeri("NUMERIANDATA"), (QStringList{"1", "2"}));
    EXPECT_EQ(numeri("NUMERIRITORNO"), (QStringList{"1", "2"}));

    ASSERT_EQ(radici[0]->Count(), 1);
    const TrattoRete& andata = radici[0]->Item(1);
    EXPECT_EQ(andata.TrattiAValle->Count(), 2);
    EXPECT_DOUBLE_EQ(andata.Lunghezza, 10);
    EXPECT_EQ(andata.TrattiAValle->Item(1).PortataAValle, 500);
    EXPECT_EQ(andata.TrattiAValle->Item(1).DPTerminale, 900);
    const TrattoRete& ritorno = radici[1]->Item(1);
    EXPECT_EQ(QPointF(ritorno.TrattiAValle->Item(1).XStop, ritorno.TrattiAValle->Item(1).YStop),
              P + QPointF(1200, 400));
    EXPECT_EQ(radici[2]->Count(), 0);

    // The return walk's marks stay: the paired and the return pipes.
    EXPECT_EQ(
        job->scalar(QStringLiteral("SELECT group_concat(Tipologia || ':' || Passato, ' ') FROM DatiTubi")),
        "1:1 2:0 2:0 3:1 3:1 2:0 3:1");
    // The trees are saved with their rows.
    EXPECT_EQ(job->scalar(QStringLiteral("SELECT COUNT(*) FROM DatiAnalisiReti")), 6);
    RigheCalcolo::RadiciRete caricate;
    RigheCalcolo::NuoveRadici(caricate);
    AnalisiReti::Carica(*job, {caricate[0].get(), caricate[1].get(), caricate[2].get()});
    EXPECT_EQ(caricate[1]->Item(1).TrattiAValle->Item(2).ID_Tratto, ritorno.TrattiAValle->Item(2).ID_Tratto);

    // Run again over marks left otherwise (a marked line unmarked, an unmarked one marked, Null on
    // both kinds): they end as the return walk's again.
    job->exec(QStringLiteral("UPDATE DatiTubi SET Passato = CASE rowid WHEN 1 THEN NULL WHEN 2 THEN 1 "
                             "WHEN 3 THEN NULL WHEN 5 THEN 0 ELSE Passato END"));
    analizza();
    EXPECT_EQ(
        job->scalar(QStringLiteral("SELECT group_concat(Tipologia || ':' || Passato, ' ') FROM DatiTubi")),
        "1:1 2:0 2:0 3:1 3:1 2:0 3:1");
}

TEST_F(AnalisiTest, ANetworkWithNoBranchReachingAUnitIsReportedAndLeftEmpty) {
    centrale();
    ventilaro("1", 500, 900);
    disegna(1, {{0, 0}, {1000, 0}}, "C1", "DBCMain", 4);
    disegna(2, {{1000, 0}, {1000, 500}}, "-1", "*", 1, "a1", "DBCTermo", 3);
    disegna(3, {{1000, 0}, {1000, -500}}); // the return ends at a free point

    analizza();

    EXPECT_EQ(messaggi(), (QStringList{testo(672), testo(671) + "\n" + testo(670)}));
    EXPECT_EQ(radici[0]->Count(), 1);
    EXPECT_EQ(radici[1]->Count(), 0);
    EXPECT_TRUE(righeRete(3).isEmpty());
    EXPECT_TRUE(numeri("NUMERIRITORNO").isEmpty());
    EXPECT_EQ(finestra.passi,
              (QStringList{"passo", "vista 0", "griglia", "ridisegna", "vista 1", "ridisegna", "vista 0"}));
}

TEST_F(AnalisiTest, WithoutABoilerRoomBothNetworksAreEmptied) {
    ventilaro("1", 500, 900);
    disegna(2, {{0, 0}, {1000, 0}}, "C1", "DBCMain", 4, "a1", "DBCTermo", 3);
    radici[0]->Add().TrattoTerminale = true; // a tree of an earlier analysis
    radici[1]->Add().TrattoTerminale = true;

    analizza();

    EXPECT_EQ(messaggi(), (QStringList{testo(674), testo(674)}));
    EXPECT_EQ(radici[0]->Count(), 0);
    EXPECT_EQ(radici[1]->Count(), 0);
    EXPECT_EQ(job->scalar(QStringLiteral("SELECT COUNT(*) FROM DatiTubiCalcolo")), 0);
    EXPECT_EQ(finestra.passi,
              (QStringList{"passo", "vista 0", "ridisegna", "vista 1", "ridisegna", "vista 0"}));
}

TEST_F(AnalisiTest, EveryPipeLeavingTheBoilerRoomIsShapedFromNodeOne) {
    centrale();
    for (const char* n : {"1", "2", "3", "4"}) {
        ventilaro(QLatin1String(n), 100, 100);
    }
    // Two supply pipes leave the boiler room, each to a node with two units; a chain of two pipes on the
    // second merges into one segment.
    disegna(2, {{0, 0}, {1000, 0}}, "C1", "DBCMain", 4);
    disegna(2, {{1000, 0}, {1000, 100}}, "-1", "*", 1, "a1", "DBCTermo", 3);
    disegna(2, {{1000, 0}, {1000, -100}}, "-1", "*", 1, "a2", "DBCTermo", 3);
    disegna(2, {{0, 0}, {0, 500}}, "C1", "DBCMain", 4);
    disegna(2, {{0, 500}, {0, 1000}});
    disegna(2, {{0, 1000}, {100, 1000}}, "-1", "*", 1, "a3", "DBCTermo", 3);
    disegna(2, {{0, 1000}, {-100, 1000}}, "-1", "*", 1, "a4", "DBCTermo", 3);

    analizza();

    EXPECT_EQ(righeRete(2),
              (QStringList{"1 1 - 2", "2 2 - V1", "3 2 - V2", "4 1 - 3", "6 3 - V3", "7 3 - V4"}));
    EXPECT_EQ(numeri("NUMERIANDATA"), (QStringList{"1", "2", "3"}));
    EXPECT_DOUBLE_EQ(radici[0]->Item(2).Lunghezza, 10);
}

// A network is a tree. Whatever the order of the stored pipes, a pipe that brings the walk back to a
// point it reached already is named with its ends in metres and highlighted, and that network is not
// analysed: no rows, no numbers, an empty root.
TEST_F(AnalisiTest, APipeClosingARingIsNamedAndItsNetworkRefused) {
    struct Caso {
        const char* nome;
        bool anelloPrima; // the ring pipe is stored before the main's second piece
        int tipologia;    // of the ring pipe
        bool ritornoRifiutato;
    };
    const Caso casi[] = {
        {"paired ring", false, 1, true},
        {"paired ring stored first", true, 1, true},
        {"supply ring", false, 2, false},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        nuovoLavoro();
        const std::size_t prima = ui->boxes().size();
        centrale();
        ventilaro("1", 500, 900);
        // The main split at (500, 0); the ring pipe leaves that point and comes back to the main's end N
        // (1500, 0) below it; the unit hangs from N.
        disegna(1, {{0, 0}, {500, 0}}, "C1", "DBCMain", 4);
        const auto anello = [&] {
            disegna(caso.tipologia, {{500, 0}, {500, -300}, {1500, -300}, {1500, 0}});
        };
        if (caso.anelloPrima) {
            anello();
        }
        disegna(1, {{500, 0}, {1500, 0}});
        if (!caso.anelloPrima) {
            anello();
        }
        disegna(2, {{1500, 0}, {1500, 500}}, "-1", "*", 1, "a1", "DBCTermo", 3);
        disegna(3, {{1500, 0}, {1500, -500}}, "-1", "*", 1, "r1", "DBCTermo", 3);

        analizza();

        ASSERT_EQ(ui->boxes().size(), prima + 2);
        const QString andata = ui->boxes()[prima].text, ritorno = ui->boxes()[prima + 1].text;
        EXPECT_TRUE(andata.startsWith(testo(669) + "\n" + testo(871) + "\n(")) << andata.toStdString();
        EXPECT_EQ(andata.count('\n'), 2);
        if (caso.ritornoRifiutato) {
            EXPECT_TRUE(ritorno.startsWith(testo(671) + "\n" + testo(871) + "\n(")) << ritorno.toStdString();
        } else {
            EXPECT_EQ(ritorno, testo(673));
        }
        EXPECT_TRUE(righeRete(2).isEmpty());
        EXPECT_EQ(righeRete(3).isEmpty(), caso.ritornoRifiutato);
        EXPECT_EQ(radici[0]->Count(), 0);
        EXPECT_EQ(radici[1]->Count() == 0, caso.ritornoRifiutato);
        EXPECT_TRUE(numeri("NUMERIANDATA").isEmpty());
    }
}

// The ring pipe's ends as the message gives them: the pipe as the walk entered it, in metres.
TEST_F(AnalisiTest, TheRingMessageGivesThePipesEndsInMetres) {
    centrale();
    ventilaro("1", 500, 900);
    disegna(2, {{0, 0}, {500, 0}}, "C1", "DBCMain", 4);
    disegna(2, {{500, 0}, {1500, 0}});
    disegna(2, {{1500, 0}, {1500, -300}, {500, -300}, {500, 0}});
    disegna(2, {{1500, 0}, {1500, 500}}, "-1", "*", 1, "a1", "DBCTermo", 3);
    analizza();
    const auto metri = [this](double x, double y) {
        return QStringLiteral("(%1; %2)").arg((P.x() + x) / 100, 0, 'f', 2).arg((P.y() + y) / 100, 0, 'f', 2);
    };
    ASSERT_FALSE(ui->boxes().empty());
    EXPECT_EQ(ui->boxes()[0].text,
              testo(669) + "\n" + testo(871) + "\n" + metri(1500, 0) + " - " + metri(500, 0));
}

// A unit on one network only is named once both networks are analysed; the analysis itself is made.
TEST_F(AnalisiTest, AUnitConnectedOnOneSideOnlyIsNamed) {
    centrale();
    ventilaro("1", 500, 900);
    ventilaro("2", 300, 700);
    job->exec(
        QStringLiteral("INSERT INTO DatiUSP (id_graficoAttacco1, id_graficoAttacco2, DpUSP, PortataUSP, "
                       "NumeroVentilaroSuDisegno) VALUES ('u1', 'u2', 100, 200, 'P1')"));
    disegna(1, {{0, 0}, {1000, 0}}, "C1", "DBCMain", 4);
    disegna(2, {{1000, 0}, {1000, 500}}, "-1", "*", 1, "a1", "DBCTermo", 3);
    disegna(3, {{1000, 0}, {1000, -500}}, "-1", "*", 1, "r1", "DBCTermo", 3);
    disegna(3, {{1000, 0}, {1500, -500}}, "-1", "*", 1, "r2", "DBCTermo", 3); // unit 2: return only
    disegna(2, {{1000, 0}, {1500, 500}}, "-1", "*", 1, "u1", "DBCTermo", 8);  // the door unit: supply only
    ui->answer(MsgBox::Ok);

    analizza();

    EXPECT_EQ(messaggi(), (QStringList{testo(672), testo(673), testo(872).arg("V2, P1")}));
    EXPECT_EQ(righeRete(2).size(), 3);
    EXPECT_EQ(righeRete(3).size(), 3);
}

TEST_F(AnalisiTest, AFailureLeavesTheJobsRowsTheRootsAndTheSavedTreesAsTheyWere) {
    centrale();
    ventilaro("1", 500, 900);
    disegna(1, {{0, 0}, {1000, 0}}, "C1", "DBCMain", 4, "a1", "DBCTermo", 3);
    job->exec(QStringLiteral("INSERT INTO DatiTubiCalcolo (IDUnivoco) VALUES (99)"));
    TrattiDalNodo* prima = radici[0].get();
    job->exec(QStringLiteral("CREATE TRIGGER rifiuta BEFORE INSERT ON DatiAnalisiReti "
                             "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END"));

    EXPECT_THROW(analizza(), AppError);

    EXPECT_EQ(job->scalar(QStringLiteral("SELECT group_concat(IDUnivoco) FROM DatiTubiCalcolo")).toString(),
              "99");
    EXPECT_EQ(job->scalar(QStringLiteral("SELECT COUNT(*) FROM DatiTubi WHERE Passato = 1")), 0);
    EXPECT_EQ(radici[0].get(), prima);
    // The pipe grid shows the rows as they are again.
    EXPECT_EQ(finestra.passi.last(), "griglia");
}

TEST_F(AnalisiTest, DamagedValuesReadAsZero) {
    centrale();
    ventilaro("1", 500, 900);
    disegna(2, {{0, 0}, {1000, 0}}, "C1", "DBCMain", 4, "a1", "DBCTermo", 3);
    // A Null kind at the far end is no door unit; a text flow reads through the number reader.
    job->exec(QStringLiteral("UPDATE DatiTubi SET TipoNodoF = NULL, Lunghezza = 'abc'"));
    job->exec(QStringLiteral("UPDATE DatiVentilari SET PortataAcqua = '12,5', \"DP Ventilaro\" = NULL"));

    analizza();

    const TrattoRete& t = radici[0]->Item(1);
    EXPECT_EQ(t.TipoNodoCollegato, 0);
    EXPECT_EQ(t.PortataAValle, 12.5);
    EXPECT_EQ(t.DPTerminale, 0);
    EXPECT_EQ(t.Lunghezza, 0);
}

namespace {

TuboCatalogo tuboTee(std::int32_t id, double dInt) {
    return {id, QStringLiteral("DN%1").arg(id), dInt, dInt + 5, 1, QStringLiteral("Tubo %1").arg(id)};
}

} // namespace

TEST_F(AnalisiTest, TheTeeDrawnOnThePlanIsSizedAndBalancedAsWorkedByHand) {
    // Main 8 m with one right-angle bend (1.5), paired; U1 6 m with one bend, 1000 kg/h, 550 daPa; U2 3 m
    // straight, 500 kg/h, 380 daPa; each unit fed by a supply and a return pipe. J = 10 daPa/m.
    centrale();
    ventilaro("1", 1000, 550);
    ventilaro("2", 500, 380);
    disegna(1, {{0, 0}, {400, 0}, {400, 400}}, "C1", "DBCMain", 4);
    disegna(2, {{400, 400}, {700, 400}, {700, 700}}, "-1", "*", 1, "a1", "DBCTermo", 3);
    disegna(3, {{400, 400}, {100, 400}, {100, 700}}, "-1", "*", 1, "r1", "DBCTermo", 3);
    disegna(2, {{400, 400}, {400, 700}}, "-1", "*", 1, "a2", "DBCTermo", 3);
    disegna(3, {{400, 400}, {400, 100}}, "-1", "*", 1, "r2", "DBCTermo", 3);
    analizza();

    const std::vector<TuboCatalogo> catalogo{tuboTee(1, 16.0), tuboTee(2, 21.6), tuboTee(3, 27.3),
                                             tuboTee(4, 35.9), tuboTee(5, 41.8)};
    using std::pow;
    const double dpU1 =
        501 * pow(35.9, -5.01) * pow(1000, 1.87) * 6 + 6.332 * 1000.0 * 1000 * pow(35.9, -4) * 1.5;
    const double dpU2 = 501 * pow(27.3, -5.01) * pow(500, 1.87) * 3;
    const double dpMain =
        501 * pow(35.9, -5.01) * pow(1500, 1.87) * 8 + 6.332 * 1500.0 * 1500 * pow(35.9, -4) * 1.5;
    struct Caso {
        int rete;
        double bilanciamento; // U2's balancing drop
        int dpBil;            // as its row stores it
    } casi[] = {
        {0, (550 + dpU1) - (380 + dpU2), 185}, // 184.84
        {1, dpU1 - dpU2, 15},                  // 14.84
    };
    for (const Caso& c : casi) {
        TrattiDalNodo& radice = *radici[std::size_t(c.rete)];
        ASSERT_EQ(radice.Count(), 1);
        TrattoRete& main = radice.Item(1);
        ASSERT_EQ(main.TrattiAValle->Count(), 2);
        TrattoRete& u1 = main.TrattiAValle->Item(1);
        TrattoRete& u2 = main.TrattiAValle->Item(2);
        EXPECT_DOUBLE_EQ(main.Lunghezza, 8);
        EXPECT_EQ(main.Curve, 1.5);
        EXPECT_DOUBLE_EQ(u1.Lunghezza, 6);
        EXPECT_EQ(u1.Curve, 1.5);
        EXPECT_DOUBLE_EQ(u2.Lunghezza, 3);
        EXPECT_EQ(u2.Curve, 0);
        radice.AzzeraCalcoliPrecedenti(true);
        ASSERT_TRUE(radice.Bilanciati(catalogo, 10)) << c.rete;
        EXPECT_EQ(main.IDTuboScelto, 4);
        EXPECT_EQ(u1.IDTuboScelto, 4);
        EXPECT_EQ(u2.IDTuboScelto, 3);
        EXPECT_NEAR(main.DPTubo, dpMain, 1e-9);
        EXPECT_NEAR(u1.DPTubo, dpU1, 1e-9);
        EXPECT_NEAR(u2.DPTubo, dpU2, 1e-9);
        EXPECT_EQ(u1.DPBilanciamento, 0);
        EXPECT_NEAR(u2.DPBilanciamento, c.bilanciamento, 1e-9);

        ScriviRisultatiRete(*job, radice);
        EXPECT_EQ(job->scalar(QStringLiteral("SELECT DPBil FROM DatiTubiCalcolo WHERE ID_Tratto = ?"),
                              {u2.ID_Tratto})
                      .toInt(),
                  c.dpBil);
        EXPECT_EQ(job->scalar(QStringLiteral("SELECT DPTubo FROM DatiTubiCalcolo WHERE ID_Tratto = ?"),
                              {main.ID_Tratto})
                      .toInt(),
                  69);
    }
}

namespace {

// Every segment in pre-order with what the walk and the shaping gave it.
QStringList dump(const TrattiDalNodo& radice) {
    QStringList out;
    visitaPreordine(radice, [&](TrattoRete& t) {
        QStringList ids;
        for (std::int32_t i = t.PrimoIDGrafico(); i <= t.UltimoIDGrafico(); ++i) {
            ids << t.GetIDGrafico(i);
        }
        out << QStringLiteral("%1 [%2] %3-%4 (%5 %6)-(%7 %8) L%9 C%10 W%11 dp%12 %13 k%14 %15 %16")
                   .arg(t.IDUnivoco)
                   .arg(ids.join(','))
                   .arg(t.NodoIniziale)
                   .arg(t.NodoFinale)
                   .arg(t.XStart)
                   .arg(t.YStart)
                   .arg(t.XStop)
                   .arg(t.YStop)
                   .arg(t.Lunghezza, 0, 'g', 17)
                   .arg(t.Curve)
                   .arg(t.PortataAValle, 0, 'g', 17)
                   .arg(t.DPTerminale)
                   .arg(t.NumeroEstremoCollegato)
                   .arg(t.TipoNodoCollegato)
                   .arg(t.IDGraficoNodoEstremo)
                   .arg(t.TrattoTerminale ? "T" : "N");
        return PassoVisita::Scendi;
    });
    return out;
}

int terminali(const TrattiDalNodo& radice) {
    int n = 0;
    visitaPreordine(radice, [&](TrattoRete& t) {
        n += t.TrattoTerminale ? 1 : 0;
        return PassoVisita::Scendi;
    });
    return n;
}

} // namespace

TEST_F(AnalisiTest, TheWalkOnTheJobEqualsTheWalkInMemoryOnGeneratedNetworks) {
    using Forma = ReteDisegnata::Forma;
    for (const Forma forma : {Forma::Pettine, Forma::Binaria, Forma::Catena}) {
        for (const std::uint32_t seme : {1u, 2u}) {
            nuovoLavoro();
            ReteDisegnata rete = GeneraReteDisegnata(forma, 60, seme, ctx.UnitaDisegno);
            ScriviReteDisegnata(rete, dbc, ctx.NomeDBGraficoMAIN, *job);
            analizza();

            const LineeInMemoria linee(rete.linee);
            const TerminaliInMemoria unita = rete.terminali();
            const PercorsoRete percorso(linee, unita, ctx.UnitaDisegno);
            std::int32_t prossimo = 1;
            TrattiDalNodo andata, ritorno;
            percorso.CostruisciRamo(0, 0, 2, prossimo, andata, nullptr);
            percorso.CostruisciRamo(0, 0, 3, prossimo, ritorno, nullptr);
            for (TrattiDalNodo* r : {&andata, &ritorno}) {
                std::int32_t nodo = 2;
                for (TrattoRete& t : *r) {
                    t.CompattaDiramazione();
                    t.AssegnaNumerazioneEstremi(1, nodo);
                }
            }
            const int quante = int(rete.ventilari.size() + rete.usp.size());
            EXPECT_EQ(terminali(andata), quante) << int(forma) << " " << seme;
            EXPECT_EQ(terminali(ritorno), quante) << int(forma) << " " << seme;
            EXPECT_EQ(dump(*radici[0]), dump(andata)) << int(forma) << " " << seme;
            EXPECT_EQ(dump(*radici[1]), dump(ritorno)) << int(forma) << " " << seme;
        }
    }
}
