/*
 * Checks how the connection point of the boiler room is found in a plan: the insert of block
 * CENTRALE is located, the block's own point is scaled and turned with it, and the result goes
 * into two reference arguments. The fixture draws the plan for each case and leaves the database
 * closed, so the function has to open it by name and close it again, unless the caller already had
 * it open.
 */
#include "network/PosizioneCentrale.h"
#include "support/PipeFixture.h"

using CentraleTermica::PosizioneCentrale;

namespace {

// The main drawing database with the boiler-room block (its point (0, 1.1)) and, when asked, an insert
// of it at (50, 50), scale (2, 3).
class CentraleTest : public PipeTest {
protected:
    void piano(bool blocco, bool inserto, double rotazione = 0, bool punto = true) {
        dbc.CreateDrawingDb(ctx.NomeDBGraficoMAIN);
        if (blocco) {
            dbc.BeginBlock(QStringLiteral("CENTRALE"));
            dbc.AddLine(QString(), -1, -1.1, 1, -1.1);
            if (punto) {
                dbc.AddPoint(QString(), 0, 1.1);
            }
            dbc.EndBlock();
        }
        // A second block, inserted first and with its own point, acts as a decoy: taking the wrong
        // insert or point would not give the expected coordinates.
        dbc.BeginBlock(QStringLiteral("PILASTRO"));
        dbc.AddPoint(QString(), 7, 7);
        dbc.EndBlock();
        dbc.InsertBlock(QStringLiteral("p1"), QStringLiteral("PILASTRO"), 10, 10, 1, 1, 0, QString());
        if (inserto) {
            dbc.InsertBlock(QStringLiteral("c1"), QStringLiteral("CENTRALE"), 50, 50, 2, 3, rotazione,
                            QString());
        }
        dbc.OpenDrawingDb(QString());
    }
};

} // namespace

TEST_F(CentraleTest, TheConnectionPointFollowsTheInsertsScaleAndQuarterTurn) {
    struct Caso {
        double rotazione;
        QPointF atteso;
    } casi[] = {
        {0, {50, 53.3}}, {90, {46.7, 50}}, {180, {50, 46.7}}, {270, {53.3, 50}}, {45, {50, 53.3}},
    };
    // The block's point (0, 1.1) scaled by (2, 3) is (0, 3.3). A turn of 90 makes it (-3.3, 0), so
    // the result is (46.7, 50); 45 is no quarter turn and gives the unrotated result.
    for (const Caso& c : casi) {
        piano(true, true, c.rotazione);
        double x = -1, y = -1;
        EXPECT_TRUE(PosizioneCentrale(dbc, ctx.NomeDBGraficoMAIN, x, y)) << c.rotazione;
        EXPECT_NEAR(x, c.atteso.x(), 1e-12) << c.rotazione;
        EXPECT_NEAR(y, c.atteso.y(), 1e-12) << c.rotazione;
        EXPECT_FALSE(dbc.isOpen());
    }
}

TEST_F(CentraleTest, WithoutTheBlockOrAnInsertNothingIsFoundAndThePointStays) {
    for (const bool blocco : {false, true}) {
        piano(blocco, false);
        double x = 4, y = 5;
        EXPECT_FALSE(PosizioneCentrale(dbc, ctx.NomeDBGraficoMAIN, x, y)) << blocco;
        EXPECT_EQ(x, 4);
        EXPECT_EQ(y, 5);
    }
    // A block without its point connects at the insertion point.
    piano(true, true, 0, false);
    double x = 0, y = 0;
    EXPECT_TRUE(PosizioneCentrale(dbc, ctx.NomeDBGraficoMAIN, x, y));
    EXPECT_EQ(QPointF(x, y), QPointF(50, 50));
}

TEST_F(CentraleTest, ADatabaseTheCallerHoldsOpenStaysOpen) {
    piano(true, true);
    dbc.OpenDrawingDb(ctx.NomeDBGraficoMAIN);
    double x = 0, y = 0;
    EXPECT_TRUE(PosizioneCentrale(dbc, ctx.NomeDBGraficoMAIN, x, y));
    EXPECT_TRUE(dbc.isOpen());
    dbc.OpenDrawingDb(QString());
}
