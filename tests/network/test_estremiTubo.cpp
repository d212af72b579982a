#include "core/AppError.h"
#include "core/Database.h"
#include "core/modLingua.h"
#include "network/EstremiTubo.h"
#include "support/PlanFixture.h"
#include "support/ScriptedUserInterface.h"

#include <QPointF>
#include <gtest/gtest.h>
#include <optional>

using namespace EstremiTubo;
using K = CodiceTipoNodo;
using modLingua::Testo;

namespace {

// The plan of a new job as the window makes it (the real blocks: CENTRALE with its point at (0, 1.1),
// ATTACCO with its point at the insertion point), one drawing unit per metre, the message boxes
// recorded.
class EstremiTest : public ::testing::Test, protected PlanFixture {
protected:
    EstremiTest() : PlanFixture(Lavoro::Schema) {
        ctx.UnitaDisegno = 1;
        // The building, 100 m a side: the view over it makes the control's pick of the boiler room
        // (20 pixels) a few metres wide, as on a plan on the screen.
        dbc.OpenDrawingDb(ctx.NomeDBGraficoMAIN);
        dbc.SetCurrentLayer(QStringLiteral("LOCALE"));
        dbc.AddLine(QString(), 0, 0, 100, 100);
        dbc.OpenDrawingDb(QString());
    }
    ~EstremiTest() override { dbc.OpenDrawingDb(QString()); }

    // The boiler room at (x, y), scale u, turned; the view set up for the control's pick.
    QString centrale(double x, double y, double rotazione = 0) {
        dbc.OpenDrawingDb(ctx.NomeDBGraficoMAIN);
        dbc.SetCurrentLayer(QStringLiteral("ANDATARITORNO"));
        dbc.InsertBlock(QString(), QStringLiteral("CENTRALE"), x, y, 1, 1, rotazione, QString());
        const QString id = dbc.CurrentId().trimmed();
        dbc.setViewportSize(QSize(400, 400));
        dbc.Redraw();
        dbc.Zoom(0);
        dbc.OpenDrawingDb(QString());
        return id;
    }

    // An attachment with its label at (x, y); a unit heater's row names it as attachment 1 with the
    // unit's number when `numero` is given.
    QString attacco(double x, double y, const char* etichetta, std::optional<int> numero = std::nullopt) {
        dbc.OpenDrawingDb(ctx.NomeDBGraficoTERMO);
        dbc.SetCurrentLayer(QStringLiteral("0"));
        dbc.InsertBlock(QString(), QStringLiteral("ATTACCO"), x, y, 1, 1, 0, QLatin1String(etichetta));
        const QString id = dbc.CurrentId().trimmed();
        dbc.OpenDrawingDb(QString());
        if (numero) {
            job->exec(QStringLiteral("INSERT INTO DatiGraficiVentilari (id_graficoAttacco1, NumeroVentilaro) "
                                     "VALUES (?, ?)"),
                      {id, *numero});
        }
        return id;
    }

    // A stored pipe on the layer through the points, from `da` (id, database) to a free point.
    QString tubo(const char* layer, std::vector<QPointF> punti, QString da = QStringLiteral("-1"),
                 QString dbDa = QStringLiteral("*")) {
        dbc.OpenDrawingDb(ctx.NomeDBGraficoMAIN);
        dbc.SetCurrentLayer(QLatin1String(layer));
        QString id;
        for (std::size_t i = 0; i + 1 < punti.size(); ++i) {
            dbc.AddLine(id, punti[i].x(), punti[i].y(), punti[i + 1].x(), punti[i + 1].y());
            id = dbc.CurrentId().trimmed();
        }
        dbc.OpenDrawingDb(QString());
        const int ordine =
            job->scalar(QStringLiteral("SELECT IFNULL(MAX(OrdineTubo), 0) + 1 FROM DatiTubi")).toInt();
        for (std::size_t i = 0; i + 1 < punti.size(); ++i) {
            job->exec(QStringLiteral(
                          "INSERT INTO DatiTubi (id_grafico, Tipologia, OrdineTubo, OrdineSegmento, VX1, "
                          "VY1, VX2, VY2, Lunghezza, id_graficoNodoI, DBGraficoNodoI, TipoNodoI, "
                          "id_graficoNodoF, DBGraficoNodoF, TipoNodoF) "
                          "VALUES (?, 2, ?, ?, ?, ?, ?, ?, 0, ?, ?, 4, '-1', '*', 1)"),
                      {id, ordine, static_cast<int>(i + 1), punti[i].x(), punti[i].y(), punti[i + 1].x(),
                       punti[i + 1].y(), da, dbDa});
        }
        return id;
    }

    static NodoTubo nodo(K tipo, const QString& id = QStringLiteral("n0"), std::int16_t numero = 0) {
        NodoTubo n;
        n.IdGraficoNodo = id;
        n.DBGraficoNodo = QStringLiteral("DBCTermo");
        n.TipoNodo = tipo;
        n.NumeroVentilaroNodo = numero;
        return n;
    }

    // The pipe command's circuit and phase for the code its step is known by: supply and return
    // 22-24, supply 25-27, return 28-30, each as start, end, points between.
    static StatoTubo statoTubo(std::int16_t codice) {
        const int k = codice - 22;
        const CircuitoTubo circuito = k < 3   ? CircuitoTubo::AndataRitorno
                                      : k < 6 ? CircuitoTubo::Andata
                                              : CircuitoTubo::Ritorno;
        const FaseTubo fase = k % 3 == 0   ? FaseTubo::Inizio
                              : k % 3 == 1 ? FaseTubo::Fine
                                           : FaseTubo::Percorso;
        return {circuito, fase};
    }

    // The chain of the command for a click, with node 0 given for an end click.
    Aggancio aggancia(std::int16_t stato, double& x, double& y,
                      std::optional<NodoTubo> primo = std::nullopt) {
        nodi = {primo.value_or(NodoTubo{}), NodoTubo{}};
        return AgganciaEstremoTubo(
            ctx, *job, {statoTubo(stato), nodi, static_cast<std::int16_t>(primo ? 1 : 0), std::nullopt}, x,
            y);
    }

    QStringList righe(const QString& sql) {
        QStringList result;
        Query q = job->query(sql);
        while (q.next()) {
            result << q.value(0).toString();
        }
        return result;
    }

    int righeTubi() { return job->scalar(QStringLiteral("SELECT COUNT(*) FROM DatiTubi")).toInt(); }

    std::shared_ptr<Database> job = piano.database();
    PlanContext& ctx = piano.contesto();
    std::vector<NodoTubo> nodi;
    ScriptedUiScope ui;
};

} // namespace

// (command, node 0's kind, target) → the node appended, or the refusal with its message and icon.
TEST_F(EstremiTest, EndsAreTakenOrRefusedByTheCommandAndTheStartNodesKind) {
    const QString c = centrale(50, 50);
    const QString r1 = attacco(10, 10, "R", 1);
    const QString a1 = attacco(12, 10, "A", 1);
    const QString uspa = attacco(30, 10, "USPA");
    const QString abb1 = attacco(20, 30, "ABB", 4);
    const QString abb2 = attacco(22, 30, "ABB", 4);
    const QString abb3 = attacco(24, 30, "ABB", 5);
    const QString andata = tubo("ANDATA", {{0, 70}, {10, 70}});
    const QString ritorno = tubo("RITORNO", {{0, 80}, {10, 80}});
    (void)r1;

    struct Caso {
        const char* cosa;
        std::int16_t stato;
        std::optional<NodoTubo> primo;
        QPointF click;
        QString id; // empty: refused or nothing
        K tipo;
        std::int16_t numero;
        int messaggio; // 0: none
        MsgBox::Icon icona;
    } casi[] = {
        {"paired pipe from the boiler room",
         22,
         std::nullopt,
         {50, 51.2},
         c,
         K::Centrale,
         0,
         0,
         MsgBox::NoIcon},
        {"paired pipe from the boiler room to a free point",
         23,
         nodo(K::Centrale),
         {90, 90},
         "-1",
         K::PuntoLibero,
         0,
         0,
         MsgBox::NoIcon},
        {"free point to free point",
         23,
         nodo(K::PuntoLibero),
         {90, 90},
         {},
         K::Spezzatura,
         0,
         666,
         MsgBox::Exclamation},
        {"free point to the boiler room",
         23,
         nodo(K::PuntoLibero),
         {50, 51.2},
         c,
         K::Centrale,
         0,
         0,
         MsgBox::NoIcon},
        {"paired pipe at a unit attachment: silent",
         22,
         std::nullopt,
         {10, 10.1},
         {},
         K::Spezzatura,
         0,
         0,
         MsgBox::NoIcon},
        {"paired pipe at a door-unit attachment: silent",
         22,
         std::nullopt,
         {30, 10},
         {},
         K::Spezzatura,
         0,
         0,
         MsgBox::NoIcon},
        {"paired pipe from a return pipe's point to a supply pipe",
         23,
         nodo(K::SuTuboRitorno),
         {10, 70.1},
         {},
         K::Spezzatura,
         0,
         666,
         MsgBox::Exclamation},
        {"supply pipe from the supply attachment",
         25,
         std::nullopt,
         {12.1, 10},
         a1,
         K::AttaccoVentilaro,
         0,
         0,
         MsgBox::NoIcon},
        {"supply pipe from a unit attachment to another",
         26,
         nodo(K::AttaccoVentilaro),
         {12.1, 10},
         {},
         K::Spezzatura,
         0,
         666,
         MsgBox::Exclamation},
        {"supply pipe from a unit attachment to a supply pipe",
         26,
         nodo(K::AttaccoVentilaro),
         {10, 70.1},
         andata,
         K::SuTuboAndata,
         0,
         0,
         MsgBox::NoIcon},
        {"supply pipe at the return attachment: silent",
         25,
         std::nullopt,
         {10.1, 10},
         {},
         K::Spezzatura,
         0,
         0,
         MsgBox::NoIcon},
        {"supply pipe at nothing", 25, std::nullopt, {90, 90}, {}, K::Spezzatura, 0, 0, MsgBox::NoIcon},
        {"door unit after a pipe",
         26,
         nodo(K::SuTuboAndata),
         {30.1, 10},
         uspa,
         K::AttaccoUSP,
         1,
         0,
         MsgBox::NoIcon},
        {"door unit after a unit attachment",
         26,
         nodo(K::AttaccoVentilaro),
         {30.1, 10},
         {},
         K::Spezzatura,
         0,
         666,
         MsgBox::NoIcon},
        {"door unit as the start", 25, std::nullopt, {30.1, 10}, uspa, K::AttaccoUSP, 1, 0, MsgBox::NoIcon},
        {"return pipe from a paired attachment",
         28,
         std::nullopt,
         {20, 30.1},
         abb1,
         K::AttaccoAbbinato,
         4,
         0,
         MsgBox::NoIcon},
        {"paired attachment of the same unit",
         29,
         nodo(K::AttaccoAbbinato, abb1, 4),
         {22, 30.1},
         abb2,
         K::AttaccoAbbinato,
         4,
         0,
         MsgBox::NoIcon},
        {"paired attachment of another unit",
         29,
         nodo(K::AttaccoAbbinato, abb1, 4),
         {24, 30.1},
         {},
         K::Spezzatura,
         0,
         666,
         MsgBox::Exclamation},
        {"return pipe on a return pipe",
         29,
         nodo(K::AttaccoVentilaro),
         {10, 80.1},
         ritorno,
         K::SuTuboRitorno,
         0,
         0,
         MsgBox::NoIcon},
        {"return pipe from the boiler room to a return pipe",
         29,
         nodo(K::Centrale),
         {10, 80.1},
         {},
         K::Spezzatura,
         0,
         666,
         MsgBox::Exclamation},
        {"another state", 24, std::nullopt, {90, 90}, {}, K::Spezzatura, 0, 0, MsgBox::NoIcon},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.cosa);
        const std::size_t prima = ui->boxes().size();
        if (caso.messaggio) {
            ui->answer(MsgBox::Ok);
        }
        double x = caso.click.x(), y = caso.click.y();
        const Aggancio a = aggancia(caso.stato, x, y, caso.primo);
        EXPECT_EQ(a.agganciato, !caso.id.isEmpty());
        if (a.agganciato) {
            EXPECT_EQ(a.nodo.IdGraficoNodo, caso.id);
            EXPECT_EQ(a.nodo.TipoNodo, caso.tipo);
            EXPECT_EQ(a.nodo.NumeroVentilaroNodo, caso.numero);
        }
        ASSERT_EQ(ui->boxes().size(), prima + (caso.messaggio ? 1 : 0));
        if (caso.messaggio) {
            EXPECT_EQ(ui->boxes().back().text, Testo(caso.messaggio));
            EXPECT_EQ(ui->boxes().back().icon, caso.icona);
            EXPECT_TRUE(ui->boxes().back().title.isEmpty());
            EXPECT_TRUE(a.rifiutato);
            EXPECT_TRUE(a.id.isEmpty());
        }
    }
    EXPECT_FALSE(dbc.isOpen());
}

TEST_F(EstremiTest, AConnectedTargetIsRefusedWithItsOwnMessageBeforeAnyCompatibility) {
    const QString c = centrale(50, 50);
    const QString a = attacco(12, 10, "A");
    const QString usp = attacco(30, 10, "USPR");
    // Only their rows tell that the targets are taken: their lines lie far from the clicks.
    tubo("ANDATARITORNO", {{90, 0}, {90, 10}}, c, QStringLiteral("DBCMain"));
    tubo("ANDATA", {{0, 0}, {1, 0}}, a, QStringLiteral("DBCTermo"));
    tubo("RITORNO", {{0, 5}, {1, 5}}, usp, QStringLiteral("DBCTermo"));
    struct Caso {
        std::int16_t stato;
        QPointF click;
        int messaggio;
        MsgBox::Icon icona;
    } casi[] = {{22, {50, 51.3}, 667, MsgBox::Exclamation},
                {25, {12.1, 10}, 668, MsgBox::Exclamation},
                {28, {30.1, 10}, 818, MsgBox::NoIcon}};
    for (const Caso& caso : casi) {
        double x = caso.click.x(), y = caso.click.y();
        ui->answer(MsgBox::Ok);
        // As the end of a pipe whose start would not go with it either: the taken target speaks first.
        const Aggancio esito = aggancia(caso.stato + 1, x, y, nodo(K::PuntoLibero));
        EXPECT_FALSE(esito.agganciato) << caso.messaggio;
        ASSERT_FALSE(ui->boxes().empty());
        EXPECT_EQ(ui->boxes().back().text, Testo(caso.messaggio));
        EXPECT_EQ(ui->boxes().back().icon, caso.icona);
    }
    EXPECT_EQ(ui->boxes().size(), 3u);
}

TEST_F(EstremiTest, TheOrderOfTheAttemptsDecidesBetweenTargetsInReach) {
    // A return pipe ending within reach of an "R" attachment: the pipe end wins in a return pipe.
    const QString r = attacco(10, 10, "R");
    const QString ritorno = tubo("RITORNO", {{0, 10.2}, {10, 10.2}});
    double x = 10.05, y = 10.05;
    Aggancio a = aggancia(28, x, y);
    ASSERT_TRUE(a.agganciato);
    EXPECT_EQ(a.nodo.IdGraficoNodo, ritorno);
    EXPECT_EQ(a.nodo.TipoNodo, K::SuTuboRitorno);
    EXPECT_EQ(a.nodo.LayerNodo, QStringLiteral("RITORNO"));
    EXPECT_EQ(QPointF(x, y), QPointF(10, 10.2));
    ASSERT_TRUE(a.linea);
    EXPECT_EQ(a.linea->VX1, 0);
    EXPECT_EQ(a.linea->VY2, 10.2);

    // Two attachments in reach of a supply click: the first in key order decides, here the "R", so the
    // supply pipe is refused silently although an "A" lies nearer.
    attacco(10.2, 10, "A");
    x = 10.19, y = 10;
    a = aggancia(25, x, y);
    EXPECT_FALSE(a.agganciato);
    EXPECT_TRUE(a.rifiutato);
    EXPECT_TRUE(ui->boxes().empty());
    (void)r;
}

TEST_F(EstremiTest, TheBoilerRoomIsTakenAtItsConnectionPointAtEveryQuarterTurn) {
    struct Caso {
        double rotazione;
        QPointF punto;
    } casi[] = {{0, {50, 51.1}}, {90, {48.9, 50}}, {180, {50, 48.9}}, {270, {51.1, 50}}, {45, {50, 51.1}}};
    QString c;
    for (const Caso& caso : casi) {
        if (!c.isEmpty()) {
            dbc.OpenDrawingDb(ctx.NomeDBGraficoMAIN);
            dbc.Seek(QStringLiteral("E") + c);
            dbc.DeleteRecord();
            dbc.Pack();
            dbc.OpenDrawingDb(QString());
        }
        c = centrale(50, 50, caso.rotazione);
        double x = 50.2, y = 50.3;
        const Aggancio a = aggancia(22, x, y);
        ASSERT_TRUE(a.agganciato) << caso.rotazione;
        EXPECT_EQ(a.nodo.IdGraficoNodo, c);
        EXPECT_EQ(a.nodo.DBGraficoNodo, QStringLiteral("DBCMain"));
        EXPECT_NEAR(x, caso.punto.x(), 1e-9) << caso.rotazione;
        EXPECT_NEAR(y, caso.punto.y(), 1e-9) << caso.rotazione;
    }
}

// A pipe command's end on a pipe splits nothing when it is clicked: the node keeps the click, and the
// split is made when the pipe is stored. A refused end leaves the other pipe whole.
TEST_F(EstremiTest, AFootOnAPipeSplitsItOnlyWhenThePipeIsStored) {
    const QString andata = tubo("ANDATA", {{0, 0}, {10, 0}});
    // A return pipe from the boiler room's pipe point: its end on the supply pipe's middle is refused
    // (666, with why: 888); the supply pipe stays whole.
    double x = 4, y = 0.1;
    ui->answer(MsgBox::Ok);
    const Aggancio a = aggancia(26, x, y, nodo(K::Centrale));
    EXPECT_FALSE(a.agganciato);
    EXPECT_TRUE(a.rifiutato);
    EXPECT_FALSE(a.righeCambiate);
    EXPECT_EQ(a.motivo, 888);
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_EQ(ui->boxes().back().text, Testo(666));
    EXPECT_EQ(righeTubi(), 1);

    // Taken at the same place by a supply pipe: the node names the pipe and keeps the click.
    x = 4, y = 0.1;
    Aggancio b = aggancia(25, x, y);
    ASSERT_TRUE(b.agganciato);
    EXPECT_EQ(b.nodo.IdGraficoNodo, andata);
    EXPECT_EQ(b.nodo.TipoNodo, K::SuTuboAndata);
    EXPECT_EQ(QPointF(x, y), QPointF(4, 0));
    ASSERT_TRUE(b.nodo.PuntoSpezzatura);
    EXPECT_EQ(*b.nodo.PuntoSpezzatura, QPointF(4, 0.1));
    EXPECT_EQ(righeTubi(), 1);

    // Stored: the pipe is split at the foot and the node names the piece that ends there.
    EXPECT_TRUE(SpezzaTuboDelNodo(ctx, b.nodo));
    EXPECT_FALSE(b.nodo.PuntoSpezzatura);
    EXPECT_EQ(righeTubi(), 2);
    EXPECT_EQ(job->scalar(QStringLiteral("SELECT COUNT(*) FROM DatiTubi WHERE VX2 = 4 AND VY2 = 0")).toInt(),
              1);
    EXPECT_EQ(
        job->scalar(QStringLiteral("SELECT id_grafico FROM DatiTubi WHERE VX2 = 4 AND VY2 = 0")).toString(),
        b.nodo.IdGraficoNodo);
    // A node without a waiting split changes nothing.
    EXPECT_FALSE(SpezzaTuboDelNodo(ctx, b.nodo));
    EXPECT_EQ(righeTubi(), 2);
}

TEST_F(EstremiTest, ThePipeLayerFollowsTheCommandOrAPairedStart) {
    struct Caso {
        std::int16_t stato;
        K primo;
        int tipo;
        const char* layer;
    } casi[] = {{24, K::Centrale, 1, "ANDATARITORNO"},   {27, K::AttaccoVentilaro, 2, "ANDATA"},
                {30, K::PuntoLibero, 3, "RITORNO"},      {30, K::AttaccoAbbinato, 3, "ABBINATI"},
                {27, K::AttaccoAbbinato, 3, "ABBINATI"}, {22, K::Centrale, 0, ""}};
    for (const Caso& caso : casi) {
        std::vector<NodoTubo> n{nodo(caso.primo), NodoTubo{}};
        const LayerTubo layer = LayerTuboCorrente({statoTubo(caso.stato), n, 1, std::nullopt});
        EXPECT_EQ(layer.tipologia, caso.tipo) << caso.stato;
        EXPECT_EQ(layer.layer, QLatin1String(caso.layer)) << caso.stato;
    }
}

TEST_F(EstremiTest, TheUnitsNumberComesFromItsFirstRowAndAThirdNodeIsAFault) {
    const QString a = attacco(0, 0, "ABB", 7);
    job->exec(QStringLiteral(
                  "INSERT INTO DatiGraficiVentilari (id_graficoAttacco2, NumeroVentilaro) VALUES (?, 9)"),
              {a});
    job->exec(QStringLiteral(
                  "INSERT INTO DatiGraficiVentilari (id_graficoAttacco2, NumeroVentilaro) VALUES (?, 3)"),
              {QStringLiteral("x'1")});
    EXPECT_EQ(NumeroVentilaroDaAttacco(*job, a), 7);
    EXPECT_EQ(NumeroVentilaroDaAttacco(*job, QStringLiteral(" x'1 ")), 3);
    EXPECT_EQ(NumeroVentilaroDaAttacco(*job, QStringLiteral("nessuno")), -1);

    std::vector<NodoTubo> n;
    std::int16_t numero = 0;
    AggiungiNodo(n, numero, nodo(K::Centrale));
    AggiungiNodo(n, numero, nodo(K::PuntoLibero));
    EXPECT_EQ(numero, 2);
    EXPECT_THROW(AggiungiNodo(n, numero, nodo(K::Centrale)), AppError);
    EXPECT_EQ(numero, 2);
    EXPECT_EQ(n[1].TipoNodo, K::PuntoLibero);
}
