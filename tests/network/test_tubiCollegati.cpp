#include "network/TubiCollegati.h"
#include "network/core/TrattoRete.h"
#include "support/Errors.h"
#include "support/PipeFixture.h"

using namespace TubiCollegati;

namespace {

// A pipe of three lines from the boiler room "c1" to the unit heater's attachment "t1", and a
// calculation segment holding it.
class FollowTest : public PipeTest {
protected:
    void SetUp() override {
        PipeTest::SetUp();
        piano();
    }

    void piano(double u = 1) {
        ctx.UnitaDisegno = u;
        id = tubo("ANDATA", {{0, 0}, {10 * u, 0}, {10 * u, 10 * u}, {20 * u, 10 * u}});
        job->exec(QStringLiteral(
            "UPDATE DatiTubi SET id_graficoNodoI = 'c1', DBGraficoNodoI = 'DBCMain', "
            "TipoNodoI = 4, id_graficoNodoF = 't1', DBGraficoNodoF = 'DBCTermo', TipoNodoF = 3"));
        segmento = static_cast<int>(
            job->insert(QStringLiteral("INSERT INTO DatiTubiCalcolo (LunghezzaTot) VALUES (30)")));
        job->exec(QStringLiteral("INSERT INTO DatiIDGraficiTubi (ID_Tratto, id_grafico) VALUES (?, ?)"),
                  {segmento, id});
        RigheCalcolo::NuoveRadici(radici);
    }

    bool sposta(const char* nodo, const char* database, QPointF da, QPointF a) {
        const bool moved = AggiornaTubiCollegati(
            dbc, ctx.NomeDBGraficoMAIN, *job, radici, ctx.UnitaDisegno,
            {QLatin1String(nodo), QLatin1String(database), da.x(), da.y(), a.x(), a.y()});
        dbc.OpenDrawingDb(QString());
        return moved;
    }

    double lunghezzaTot() {
        return job
            ->scalar(QStringLiteral("SELECT LunghezzaTot FROM DatiTubiCalcolo WHERE ID_Tratto = ?"),
                     {segmento})
            .toDouble();
    }

    QString id;
    int segmento = 0;
    RigheCalcolo::RadiciRete radici;
};

} // namespace

TEST_F(FollowTest, TheEndOnTheMovedNodeFollowsItAndTheOtherLinesStay) {
    struct Caso {
        const char* what;
        const char* nodo;
        const char* database;
        QPointF da, a;
        QStringList linee;
        int riga; // the row that moves, 0 none
        double x, y;
    } casi[] = {
        {"the end node",
         "t1",
         "DBCTermo",
         {20, 10},
         {12.3456, 7.1},
         {"0 0 10 0", "10 0 10 10", "10 10 12.3456 7.1"},
         3,
         12.346,
         7.1},
        {"the start node",
         "c1",
         "DBCMain",
         {0, 0},
         {-2, 0},
         {"-2 0 10 0", "10 0 10 10", "10 10 20 10"},
         1,
         -2,
         0},
        {"within 0.001 of the old point",
         "t1",
         "DBCTermo",
         {20.0009, 10},
         {21, 10},
         {"0 0 10 0", "10 0 10 10", "10 10 21 10"},
         3,
         21,
         10},
        {"0.002 away: nothing follows",
         "t1",
         "DBCTermo",
         {20.002, 10},
         {21, 10},
         {"0 0 10 0", "10 0 10 10", "10 10 20 10"},
         0,
         0,
         0},
        {"a node no pipe names",
         "t2",
         "DBCTermo",
         {20, 10},
         {21, 10},
         {"0 0 10 0", "10 0 10 10", "10 10 20 10"},
         0,
         0,
         0},
        {"the node in another database",
         "t1",
         "DBCMain",
         {20, 10},
         {21, 10},
         {"0 0 10 0", "10 0 10 10", "10 10 20 10"},
         0,
         0,
         0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.what);
        nuovoLavoro();
        piano();
        const QStringList rows = tabella();
        EXPECT_EQ(sposta(c.nodo, c.database, c.da, c.a), c.riga != 0);
        EXPECT_EQ(linee(id), c.linee);
        const auto dopo = righe(id);
        ASSERT_EQ(dopo.size(), 3u);
        for (int r = 1; r <= 3; ++r) {
            if (r != c.riga) {
                EXPECT_EQ(tabella()[r - 1], rows[r - 1]) << r;
            }
        }
        if (c.riga != 0) {
            const auto& riga = dopo[static_cast<std::size_t>(c.riga - 1)];
            const bool start = c.riga == 1;
            EXPECT_DOUBLE_EQ(start ? riga.vx1 : riga.vx2, c.x);
            EXPECT_DOUBLE_EQ(start ? riga.vy1 : riga.vy2, c.y);
            // The length from the ends as the row stores them, as a drawn pipe's.
            EXPECT_DOUBLE_EQ(riga.lunghezza, PlaneGeometry::Distanza(riga.vx1, riga.vy1, riga.vx2, riga.vy2));
        }
    }
}

// A stored end rounded to two decimals would lie 0.0044 from the line at one unit per metre, beyond the
// 0.001 the analysis matches ends within; three decimals keep it within.
TEST_F(FollowTest, AMovedEndStaysWithinTheMatchingToleranceOfItsLine) {
    ASSERT_TRUE(sposta("t1", "DBCTermo", {20, 10}, {12.3456, 7.1}));
    EXPECT_LE(std::abs(righe(id)[2].vx2 - 12.3456), 0.001);
}

TEST_F(FollowTest, TheSegmentsLengthFollowsInMetresAndStaleSegmentsArePassedOver) {
    nuovoLavoro();
    piano(100);
    // A row of an earlier analysis names a segment that is gone.
    job->exec(QStringLiteral("INSERT INTO DatiIDGraficiTubi (ID_Tratto, id_grafico) VALUES (?, ?)"),
              {segmento + 50, id});
    // The last line, 10 m along x, becomes 10.5 m long: 0.5 m more.
    ASSERT_TRUE(sposta("t1", "DBCTermo", {2000, 1000}, {2050, 1000}));
    EXPECT_DOUBLE_EQ(lunghezzaTot(), 30.5);
    EXPECT_EQ(job->scalar(QStringLiteral("SELECT COUNT(*) FROM DatiTubiCalcolo")).toInt(), 1);
}

// The analysis writes a segment's length to two decimals; a move keeps it so, and the moved end is
// stored as a drawn pipe's are.
TEST_F(FollowTest, AMovedSegmentsLengthIsStoredToTwoDecimals) {
    // The last line, 10 m along x, ends 0.0004 off (23, 14) and becomes 13.6015 m long (30 - 10 + 13.6015).
    ASSERT_TRUE(sposta("t1", "DBCTermo", {20, 10}, {23.00041, 14.00039}));
    EXPECT_DOUBLE_EQ(lunghezzaTot(), 33.60);
    const auto r = righe(id)[2];
    EXPECT_DOUBLE_EQ(r.vx2, 23.0);
    EXPECT_DOUBLE_EQ(r.vy2, 14.0);
}

TEST_F(FollowTest, AMergedSegmentKeepsItsOtherPipesBends) {
    // The segment holds this pipe (two right angles) and another one (one right angle).
    const QString altro = tubo("ANDATA", {{0, 100}, {10, 100}, {10, 110}});
    TrattoRete& t = radici[0]->Add();
    t.ID_Tratto = segmento;
    t.AddIDGrafico(id);
    t.AddIDGrafico(altro);
    // Moving the end along the last line's direction keeps both of this pipe's bends.
    ASSERT_TRUE(sposta("t1", "DBCTermo", {20, 10}, {25, 10}));
    EXPECT_EQ(t.Curve, 3 * 1.5);
}

TEST_F(FollowTest, AFailureLeavesTheJobAndTheDrawingAsTheyWere) {
    job->exec(QStringLiteral(
        "CREATE TRIGGER t BEFORE UPDATE ON DatiTubiCalcolo BEGIN SELECT RAISE(ABORT, 'no'); END"));
    const QStringList rows = tabella(), drawing = disegno();
    EXPECT_NE(errorNumber([&] { sposta("t1", "DBCTermo", {20, 10}, {25, 10}); }), 0);
    EXPECT_EQ(tabella(), rows);
    EXPECT_EQ(disegno(), drawing);
    EXPECT_EQ(lunghezzaTot(), 30);
}
