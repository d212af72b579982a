#include "drawing/BoilerRoomConnection.h"
#include "platform/cad/DrawingStore.h"

#include <gtest/gtest.h>

using namespace BoilerRoomConnection;

namespace {

// A scratch database with the blocks given: a block's members are a line and, when given, the point.
struct Blocco {
    const char* nome;
    bool punto;
    double x = 0, y = 0;
};

QPointF puntoDelBlocco(std::initializer_list<Blocco> blocchi) {
    DrawingStore dbc;
    dbc.OpenScratchDb();
    dbc.SetCurrentLayer(QStringLiteral("0"));
    for (const Blocco& b : blocchi) {
        dbc.BeginBlock(QLatin1String(b.nome));
        dbc.AddLine(QString(), -1, -1, 1, 1);
        if (b.punto) {
            dbc.AddPoint(QString(), b.x, b.y);
        }
        dbc.EndBlock();
    }
    return blockConnectionPoint(dbc);
}

} // namespace

TEST(BoilerRoomConnection, ThePointIsScaledTurnedByTheQuarterTurnAndAddedToTheInsertionPoint) {
    // Point (0.5, 1.1) at scale (2, 3): (a, b) = (1, 3.3), added to (10, 20).
    struct Caso {
        double rotazione;
        QPointF atteso;
    } casi[] = {
        {0, {11, 23.3}},   {90, {6.7, 21}},  {180, {9, 16.7}}, {270, {13.3, 19}},
        {360, {11, 23.3}}, {45, {11, 23.3}}, {450, {6.7, 21}}, {-90, {13.3, 19}},
    };
    for (const Caso& c : casi) {
        const QPointF p = connectionPoint(10, 20, 2, 3, c.rotazione, {0.5, 1.1});
        EXPECT_NEAR(p.x(), c.atteso.x(), 1e-12) << c.rotazione;
        EXPECT_NEAR(p.y(), c.atteso.y(), 1e-12) << c.rotazione;
    }
}

TEST(BoilerRoomConnection, ThePointOfTheBlockOrTheOriginWhenItIsMissing) {
    EXPECT_EQ(puntoDelBlocco({{"PILASTRO", true, 5, 5}, {"CENTRALE", true, 0, 1.1}}), QPointF(0, 1.1));
    EXPECT_EQ(puntoDelBlocco({{"PILASTRO", true, 5, 5}}), QPointF(0, 0));
    // A boiler room without the member never takes the next block's point.
    EXPECT_EQ(puntoDelBlocco({{"CENTRALE", false}, {"PILASTRO", true, 5, 5}}), QPointF(0, 0));
}

TEST(BoilerRoomConnection, TheResizedScaleReachesTheCursorAndExchangesTheAxesAtAQuarterTurn) {
    // The cursor 2 right and 3 up of the centre.
    EXPECT_EQ(resizedScale(10, 10, 12, 13, 0), QPointF(2, 3));
    EXPECT_EQ(resizedScale(10, 10, 12, 13, 180), QPointF(2, 3));
    EXPECT_EQ(resizedScale(10, 10, 12, 13, 90), QPointF(3, 2));
    EXPECT_EQ(resizedScale(10, 10, 8, 7, 270), QPointF(3, 2));
    // On a centre line: no limit, a zero scale.
    EXPECT_EQ(resizedScale(10, 10, 10, 13, 0), QPointF(0, 3));
}
