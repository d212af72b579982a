#include "drawing/PlanPicking.h"
#include "support/PlanFixture.h"

#include <gtest/gtest.h>

using namespace PlanPicking;

namespace {

// The main database's layers in the order that fixes their numbers: VESTIZIONE is 5, the pipe layers
// 6 to 9, the network numbers 10 and 11.
const char* const MainLayers[] = {"LOCALE",     "MODIFICA",      "PILASTRO",      "ZONA",
                                  "VESTIZIONE", "ANDATARITORNO", "ANDATA",        "RITORNO",
                                  "ABBINATI",   "NUMERIANDATA",  "NUMERIRITORNO", "LineeVentilari"};

// The plan of a new job, no window. Each case makes the drawing databases anew with only what the
// pickers read, or less (a missing layer or block is a case of its own): layers in their real order
// and symbol blocks of one stroke each (enough to be highlighted).
class PlanPickingTest : public ::testing::Test, protected PlanFixture {
protected:
    PlanPickingTest() : PlanFixture(Lavoro::Schema) {}

    // DBCMain with its layers and, unless told otherwise, the block CENTRALE; left open.
    void createMain(bool layers = true, bool boilerRoom = true) {
        dbc.CreateDrawingDb(ctx.NomeDBGraficoMAIN);
        if (layers) {
            for (const char* name : MainLayers) {
                dbc.DefineLayer(QLatin1String(name), 7, 0);
            }
        }
        if (boilerRoom) {
            defineBlock("CENTRALE");
        }
    }

    // DBCTermo with a zone layer and the given unit blocks; left open on the zone layer.
    void createTermo(std::initializer_list<const char*> blocks = {"VENTILAROSC", "VENTILAROP", "VENTILAROSA",
                                                                  "VENTILAROSBP"}) {
        dbc.CreateDrawingDb(ctx.NomeDBGraficoTERMO);
        dbc.DefineLayer(QStringLiteral("NUMERITERMOSTRISCE"), 7, 0);
        dbc.DefineLayer(QStringLiteral("LineeVentilari"), 7, 0);
        dbc.DefineLayer(QStringLiteral("Z1"), 7, 2);
        for (const char* name : blocks) {
            defineBlock(name);
        }
        dbc.SetCurrentLayer(QStringLiteral("Z1"));
    }

    void defineBlock(const char* name) {
        dbc.SetCurrentLayer(QStringLiteral("0"));
        dbc.BeginBlock(QLatin1String(name));
        dbc.AddLine(QString(), -0.5, -0.5, 0.5, 0.5);
        dbc.EndBlock();
    }

    void insert(const QString& id, const char* block, double x, double y, double scaleX, double scaleY,
                double rotation) {
        dbc.InsertBlock(id, QLatin1String(block), x, y, scaleX, scaleY, rotation, QString());
    }

    void line(const QString& layer, const QString& id, double x1, double y1, double x2, double y2) {
        dbc.SetCurrentLayer(layer);
        dbc.AddLine(id, x1, y1, x2, y2);
    }

    void rectangle(const QString& id, std::initializer_list<std::pair<double, double>> vertices) {
        dbc.SetCurrentLayer(QStringLiteral("VESTIZIONE"));
        dbc.BeginPolygon(id, 7, QString());
        for (const auto& [x, y] : vertices) {
            dbc.AddVertex(x, y);
        }
    }

    void text(const QString& layer, const QString& id, double x, double y) {
        dbc.SetCurrentLayer(layer);
        dbc.AddText(id, x, y, QStringLiteral("L"), 0.2, 0, 0, QStringLiteral("nota"));
    }

    void close() { dbc.OpenDrawingDb(QString()); }

    // The ids of the database's entities in key order.
    QStringList entities(const QString& path) {
        DrawingControl reader;
        reader.OpenDrawingDb(path);
        QStringList result;
        for (reader.UseKeyOrder(); !reader.Eof(); reader.Skip(1)) {
            if (reader.GetField(QStringLiteral("SECTION")) == QLatin1String("E")) {
                result << reader.GetField(QStringLiteral("ID")).trimmed();
            }
        }
        return result;
    }

    PlanContext& ctx = piano.contesto();
};

TEST(QuartoDiGiroCentrale, TakesTheRotationModulo360AndAnyOtherAngleAsNone) {
    const struct {
        double rotation;
        int quarter;
    } cases[] = {{0, 0},     {90, 90},   {180, 180}, {270, 270}, {360, 0},  {450, 90},
                 {-90, 270}, {630, 270}, {45, 0},    {89.9, 0},  {-360, 0}, {720, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(QuartoDiGiroCentrale(c.rotation), c.quarter) << c.rotation;
    }
}

TEST_F(PlanPickingTest, UnitPickerFindsTheFirstUnitInKeyOrderInItsUnturnedBoxBordersIncluded) {
    createTermo();
    const double u = 100;
    insert(QStringLiteral("B2"), "VENTILAROSC", 0, 0, u, u, 0);      // overlaps A1 at (40, 0)
    insert(QStringLiteral("A1"), "VENTILAROP", 60, 0, u, u, 0);      // wall unit: ±30 × ±50
    insert(QStringLiteral("C3"), "VENTILAROP", 1000, 0, u, u, 90);   // turned: still ±30 × ±50
    insert(QStringLiteral("D4"), "VENTILAROSA", 2000, 0, u, u, 270); // ±50 × ±50
    insert(QStringLiteral("E5"), "VENTILAROSBP", 3000, 0, u, u, 0);  // a door unit: not a unit heater
    text(QStringLiteral("Z1"), QStringLiteral("F6"), 4000, 0);
    close();

    const struct {
        double x, y;
        const char* id;
        const char* block;
    } cases[] = {
        {40, 0, "A1", "VENTILAROP"},      // both boxes: A1 comes first in key order
        {-50, -50, "B2", "VENTILAROSC"},  // corner of the box
        {50.001, 0, "A1", "VENTILAROP"},  // just outside B2, inside A1
        {1030, 50, "C3", "VENTILAROP"},   // turned wall unit: corner of the unturned box
        {1030.01, 0, "", ""},             // beyond its unturned half width
        {1000, 50.01, "", ""},            // beyond its unturned half height
        {2050, -50, "D4", "VENTILAROSA"}, // border of a turned ceiling unit
        {3000, 0, "", ""},                // the door unit is not picked here
        {4000, 0, "", ""},                // nor a label
    };
    for (const auto& c : cases) {
        QString id = QStringLiteral("stale"), block = QStringLiteral("stale");
        TrovaApparecchio(ctx, ctx.NomeDBGraficoTERMO, c.x, c.y, id, block, u);
        EXPECT_EQ(id, QLatin1String(c.id)) << c.x << ", " << c.y;
        EXPECT_EQ(block, QLatin1String(c.block)) << c.x << ", " << c.y;
        EXPECT_FALSE(dbc.isOpen());
    }
}

TEST_F(PlanPickingTest, FoundUnitIsHighlightedInRedAndAnEmptyResultPaintsNothing) {
    createTermo();
    insert(QStringLiteral("U1"), "VENTILAROSC", 0, 0, 1, 1, 0);
    close();

    QString id, block;
    TrovaApparecchio(ctx, ctx.NomeDBGraficoTERMO, 5, 5, id, block, 1);
    EXPECT_TRUE(id.isEmpty());
    EXPECT_TRUE(dbc.overlay().empty());

    TrovaApparecchio(ctx, ctx.NomeDBGraficoTERMO, 0.2, -0.1, id, block, 1);
    EXPECT_EQ(id, QStringLiteral("U1"));
    ASSERT_EQ(dbc.overlay().size(), 1u);
    EXPECT_EQ(dbc.overlay().front().mode, 1);
    EXPECT_FALSE(dbc.overlay().front().shapes.empty());

    dbc.ClearView();
    id.clear();
    TrovaUSP(ctx, ctx.NomeDBGraficoTERMO, 0, 0, id, 1); // a unit heater is no door unit
    EXPECT_TRUE(id.isEmpty());
    EXPECT_TRUE(dbc.overlay().empty());
}

TEST_F(PlanPickingTest, DoorUnitPickerFindsOnlyDoorUnits) {
    createTermo();
    insert(QStringLiteral("S1"), "VENTILAROSC", 0, 0, 2, 2, 0);
    insert(QStringLiteral("S2"), "VENTILAROSBP", 0.5, 0, 2, 2, 90);
    close();

    QString id;
    TrovaUSP(ctx, ctx.NomeDBGraficoTERMO, 0.2, 1, id, 2); // S1's box too; S1 is no door unit
    EXPECT_EQ(id, QStringLiteral("S2"));
    EXPECT_EQ(dbc.overlay().size(), 1u);
    TrovaUSP(ctx, ctx.NomeDBGraficoTERMO, 1.51, 0, id, 2);
    EXPECT_TRUE(id.isEmpty());
    EXPECT_FALSE(dbc.isOpen());
}

TEST_F(PlanPickingTest, UnitPickersLeaveTheIdAloneWithoutTheirBlocksAndReadBadFieldsAsZero) {
    createTermo({"VENTILAROSC"});
    insert(QStringLiteral("U1"), "VENTILAROSC", 7, 7, 1, 1, 0);
    dbc.SetField(QStringLiteral("VX1"), QStringLiteral("abc"));
    dbc.SetField(QStringLiteral("VY1"), QString());
    close();

    QString id = QStringLiteral("caller"), block = QStringLiteral("old");
    TrovaUSP(ctx, ctx.NomeDBGraficoTERMO, 0, 0, id, 1); // no VENTILAROSBP: id untouched
    EXPECT_EQ(id, QStringLiteral("caller"));

    TrovaApparecchio(ctx, ctx.NomeDBGraficoTERMO, 0.5, 0.5, id, block, 1); // the unit reads as at (0, 0)
    EXPECT_EQ(id, QStringLiteral("U1"));
    EXPECT_EQ(block, QStringLiteral("VENTILAROSC"));

    createTermo({});
    close();
    id = QStringLiteral("caller");
    TrovaApparecchio(ctx, ctx.NomeDBGraficoTERMO, 0, 0, id, block, 1);
    EXPECT_EQ(id, QStringLiteral("caller"));
    EXPECT_TRUE(block.isEmpty());
}

TEST_F(PlanPickingTest, BoilerRoomBoxIsItsScaleSwappedAtQuarterAndThreeQuarterTurns) {
    const struct {
        double scaleX, scaleY, rotation, x, y;
        bool picked;
    } cases[] = {
        {100, 100, 0, 100, -100, true},  {100, 100, 0, 100.01, 0, false}, {150, 80, 0, 150, 80, true},
        {150, 80, 0, 80, 150, false},    {150, 80, 90, 80, 150, true},    {150, 80, 90, 150, 80, false},
        {150, 80, 450, -80, -150, true}, {150, 80, 450, 150, 0, false},   {150, 80, 180, 150, 80, true},
        {150, 80, 270, 0, 150, true},    {150, 80, 360, 150, 0, true},    {150, 80, 45, 150, 80, true},
    };
    for (const auto& c : cases) {
        createMain();
        dbc.SetCurrentLayer(QStringLiteral("ANDATARITORNO"));
        insert(QStringLiteral("C1"), "CENTRALE", 1000, 2000, c.scaleX, c.scaleY, c.rotation);
        close();
        QString id = QStringLiteral("stale");
        TrovaCentrale(ctx, ctx.NomeDBGraficoMAIN, 1000 + c.x, 2000 + c.y, 100, id);
        EXPECT_EQ(id, c.picked ? QStringLiteral("C1") : QString())
            << c.scaleX << "x" << c.scaleY << " at " << c.rotation << ": " << c.x << ", " << c.y;
    }
    EXPECT_FALSE(dbc.isOpen());

    // Without the block: nothing, even over an insert of another block.
    createMain(true, false);
    defineBlock("PILASTRO");
    insert(QStringLiteral("P1"), "PILASTRO", 0, 0, 10, 10, 0);
    close();
    QString id = QStringLiteral("stale");
    TrovaCentrale(ctx, ctx.NomeDBGraficoMAIN, 0, 0, 1, id);
    EXPECT_TRUE(id.isEmpty());
}

TEST_F(PlanPickingTest, PipePickerTakesLinesOnPipeLayersAndMovesThePointToTheFoot) {
    createMain();
    line(QStringLiteral("ANDATA"), QStringLiteral("L1"), 0, 0, 10, 10);
    line(QStringLiteral("ANDATARITORNO"), QStringLiteral("L0"), 5, 5, 5, 5); // zero length, first in order
    line(QStringLiteral("VESTIZIONE"), QStringLiteral("A0"), 0, 20, 10, 20); // not a pipe
    line(QStringLiteral("RITORNO"), QStringLiteral("L2"), 0, 30, 10, 30);
    line(QStringLiteral("ABBINATI"), QStringLiteral("L3"), 0, 40, 0, 50);
    text(QStringLiteral("ANDATA"), QStringLiteral("A1"), 3, 40.1);
    close();

    const struct {
        double x, y;
        const char* id;
        double fx, fy; // the point afterwards
    } cases[] = {
        {5, 5.2, "L1", 5.1, 5.1}, {11, 11.1, "", 11, 11.1}, {5, 5, "L1", 5, 5},
        {5, 20.1, "", 5, 20.1},   {4, 29.8, "L2", 4, 30},   {10.1, 30, "", 10.1, 30},
        {0.2, 45, "L3", 0, 45},   {0.3, 45, "", 0.3, 45},   {3, 40.1, "", 3, 40.1},
    };
    for (const auto& c : cases) {
        double x = c.x, y = c.y;
        QString id = QStringLiteral("stale");
        TrovaTubo(ctx, ctx.NomeDBGraficoMAIN, x, y, 1, id);
        EXPECT_EQ(id, QLatin1String(c.id)) << c.x << ", " << c.y;
        EXPECT_NEAR(x, c.fx, 1e-9) << c.x << ", " << c.y;
        EXPECT_NEAR(y, c.fy, 1e-9) << c.x << ", " << c.y;
    }

    // Without the pipe layers nothing is found and the point stays.
    createMain(false);
    dbc.AddLine(QStringLiteral("L1"), 0, 0, 10, 10);
    close();
    double x = 5, y = 5.2;
    QString id = QStringLiteral("stale");
    TrovaTubo(ctx, ctx.NomeDBGraficoMAIN, x, y, 1, id);
    EXPECT_TRUE(id.isEmpty());
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 5.2);
}

TEST_F(PlanPickingTest, TextWindowDeletesOnlyFreeDrawingTextsStrictlyInside) {
    createMain();
    text(QStringLiteral("VESTIZIONE"), QStringLiteral("T1"), 5, 5);       // inside: deleted
    text(QStringLiteral("VESTIZIONE"), QStringLiteral("T2"), 0, 5);       // on the border: kept
    text(QStringLiteral("VESTIZIONE"), QStringLiteral("T3"), 5, 10);      // on the border: kept
    text(QStringLiteral("VESTIZIONE"), QStringLiteral("T4"), 11, 5);      // outside: kept
    text(QStringLiteral("VESTIZIONE"), QStringLiteral("T5"), 9.99, 0.01); // inside: deleted
    text(QStringLiteral("NUMERIANDATA"), QStringLiteral("N1"), 5, 5);     // network number: kept
    text(QStringLiteral("NUMERIRITORNO"), QStringLiteral("N2"), 5, 5);    // kept
    line(QStringLiteral("VESTIZIONE"), QStringLiteral("V1"), 4, 4, 6, 6); // not a text: kept
    close();

    CancellaTestiInFinestra(ctx, ctx.NomeDBGraficoMAIN, 10, 10, 0, 0); // corners in any order
    EXPECT_FALSE(dbc.isOpen());
    EXPECT_EQ(entities(ctx.NomeDBGraficoMAIN), (QStringList{"N1", "N2", "T2", "T3", "T4", "V1"}));
}

TEST_F(PlanPickingTest, FreeDrawingPickerPrefersLinesThenTheLastMatchingPolygon) {
    // A line and a rectangle side both within reach of (5, 0.1), in either order.
    for (bool lineFirst : {true, false}) {
        createMain();
        if (lineFirst) {
            line(QStringLiteral("VESTIZIONE"), QStringLiteral("K1"), 0, 0.2, 10, 0.2);
        }
        rectangle(QStringLiteral("J1"), {{0, 0}, {10, 0}, {10, 5}, {0, 5}});
        if (!lineFirst) {
            line(QStringLiteral("VESTIZIONE"), QStringLiteral("K1"), 0, 0.2, 10, 0.2);
        }
        close();
        double x = 5, y = 0.1;
        QString id;
        bool polygon = true;
        TrovaVestizione(ctx, ctx.NomeDBGraficoMAIN, x, y, 1, id, polygon);
        EXPECT_EQ(id, QStringLiteral("K1")) << lineFirst;
        EXPECT_FALSE(polygon);
        EXPECT_NEAR(y, 0.2, 1e-12);
        EXPECT_FALSE(dbc.isOpen());
    }

    createMain();
    line(QStringLiteral("VESTIZIONE"), QStringLiteral("K1"), 0, 20, 10, 20);
    line(QStringLiteral("ANDATA"), QStringLiteral("K0"), 0, 30, 10, 30); // not free drawing
    rectangle(QStringLiteral("R1"), {{0, 0}, {10, 0}, {10, 5}, {0, 5}}); // closing side x = 0
    rectangle(QStringLiteral("R2"), {{-0.2, -10}, {-0.2, 1}, {-5, 1}});  // side x = -0.2
    rectangle(QStringLiteral("R3"), {{50, 50}});                         // one vertex
    rectangle(QStringLiteral("R4"), {});                                 // none
    text(QStringLiteral("VESTIZIONE"), QStringLiteral("T1"), 40, 40);
    close();

    const struct {
        double x, y;
        const char* id;
        bool polygon;
        double fx, fy;
    } cases[] = {
        {5, 20.29, "K1", false, 5, 20},  // beside the line: moved onto it
        {10.2, 20, "", false, 10.2, 20}, // just beyond its end
        {5, 30, "", false, 5, 30},       // a line on another layer
        {0.25, 3, "R1", true, 0, 3},     // R1's closing side only
        {0.25, 0.5, "R2", true, -0.2,
         0.5},                           // R1, then R2 from R1's foot (0.45 from the click): the later wins
        {50, 50.1, "", false, 50, 50.1}, // a one-vertex polygon has no side
        {40, 40, "", false, 40, 40},     // a text is never found
    };
    for (const auto& c : cases) {
        double x = c.x, y = c.y;
        QString id = QStringLiteral("stale");
        bool polygon = true;
        TrovaVestizione(ctx, ctx.NomeDBGraficoMAIN, x, y, 1, id, polygon);
        EXPECT_EQ(id, QLatin1String(c.id)) << c.x << ", " << c.y;
        EXPECT_EQ(polygon, c.polygon) << c.x << ", " << c.y;
        EXPECT_NEAR(x, c.fx, 1e-9) << c.x << ", " << c.y;
        EXPECT_NEAR(y, c.fy, 1e-9) << c.x << ", " << c.y;
    }

    // Without the layer: nothing, the point unchanged.
    createMain(false);
    dbc.AddLine(QStringLiteral("K1"), 0, 0, 10, 0);
    close();
    double x = 5, y = 0.1;
    QString id = QStringLiteral("stale");
    bool polygon = true;
    TrovaVestizione(ctx, ctx.NomeDBGraficoMAIN, x, y, 1, id, polygon);
    EXPECT_TRUE(id.isEmpty());
    EXPECT_FALSE(polygon);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 0.1);
}

} // namespace
