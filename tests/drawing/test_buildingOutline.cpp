#include "core/JobFiles.h"
#include "drawing/BuildingOutline.h"
#include "support/PlanFixture.h"

#include <QMap>
#include <array>
#include <cmath>
#include <gtest/gtest.h>

using namespace BuildingOutline;

namespace {

// The plan of a new job, no window: the main database has its layers in the order the plan relies on
// (0, LOCALE (1), MODIFICA (2), ...), the working database LINEA and CROCE.
class OutlineTest : public ::testing::Test, protected PlanFixture {
protected:
    OutlineTest() : PlanFixture(Lavoro::Schema) {}

    void drawOutline(const QString& layer, std::initializer_list<std::pair<double, double>> points) {
        dbc.OpenDrawingDb(ctx.NomeDBGraficoMAIN);
        dbc.SetCurrentLayer(layer);
        dbc.BeginPolygon(QString(), 7, QString());
        for (const auto& [x, y] : points) {
            dbc.AddVertex(x, y);
        }
        dbc.OpenDrawingDb(QString());
    }

    // Every record of a database as section, id and layer name ("E12 LOCALE"), in key order.
    QStringList records(const QString& path) {
        DrawingControl reader;
        reader.OpenDrawingDb(path);
        QMap<QString, QString> layerNames;
        for (const auto& layer : reader.layers()) {
            layerNames[layer.number] = layer.name;
        }
        QStringList result;
        for (reader.UseKeyOrder(); !reader.Eof(); reader.Skip(1)) {
            const QString section = reader.GetField(QStringLiteral("SECTION"));
            if (section == QLatin1String("E") || section == QLatin1String("P")) {
                result << section + reader.GetField(QStringLiteral("ID")) + QLatin1Char(' ') +
                              layerNames.value(reader.GetField(QStringLiteral("LAYER")).trimmed());
            }
        }
        return result;
    }

    // The vertices of the polygon with that id.
    std::vector<std::pair<double, double>> vertices(const QString& path, const QString& id) {
        DrawingControl reader;
        reader.OpenDrawingDb(path);
        std::vector<std::pair<double, double>> result;
        for (reader.Seek(QStringLiteral("P") + id);
             !reader.Eof() && reader.GetField(QStringLiteral("ID")) == id && reader.Found(); reader.Skip(1)) {
            result.emplace_back(reader.GetField(QStringLiteral("VX1")).toDouble(),
                                reader.GetField(QStringLiteral("VY1")).toDouble());
        }
        return result;
    }

    // The line's four coordinates in the working database.
    std::array<double, 4> line(const QString& id) {
        DrawingControl reader;
        reader.OpenDrawingDb(ctx.NomeDBGraficoAPP);
        reader.Seek(QStringLiteral("E") + id);
        EXPECT_TRUE(reader.Found()) << id.toStdString();
        return {reader.GetField(QStringLiteral("VX1")).toDouble(),
                reader.GetField(QStringLiteral("VY1")).toDouble(),
                reader.GetField(QStringLiteral("VX2")).toDouble(),
                reader.GetField(QStringLiteral("VY2")).toDouble()};
    }

    PlanContext& ctx = piano.contesto();
};

VerticePoligono v(double x, double y, const QString& name = QString()) {
    return {name, x, y, QString()};
}

} // namespace

TEST_F(OutlineTest, ReadsTheFirstPolygonOnTheOutlineLayerOrNothing) {
    EXPECT_TRUE(LeggiPoligoniLocali(ctx, ctx.NomeDBGraficoMAIN).empty());
    drawOutline(QStringLiteral("MODIFICA"), {{1, 1}, {2, 2}, {3, 1}});
    drawOutline(QStringLiteral("LOCALE"), {{0, 0}, {0, 10}, {20, 10}, {20, 0}});
    drawOutline(QStringLiteral("LOCALE"), {{50, 50}, {60, 50}, {60, 60}});

    const auto outline = LeggiPoligoniLocali(ctx, ctx.NomeDBGraficoMAIN);
    ASSERT_EQ(outline.size(), 4u);
    EXPECT_DOUBLE_EQ(outline[2].X, 20);
    EXPECT_DOUBLE_EQ(outline[2].Y, 10);
    EXPECT_FALSE(outline[0].Nome.isEmpty()); // the polygon's id
    EXPECT_FALSE(dbc.isOpen());
}

TEST_F(OutlineTest, ClosingAddsTheCornersThatMakeTheLastSidesAxisParallel) {
    struct Case {
        const char* what;
        std::vector<VerticePoligono> chain; // the lines' starts, then the last line's end
        bool rubberLine;
        double rubberEndY;
        std::vector<std::pair<double, double>> polygon;
    };
    const Case cases[] = {
        {"last point within the band of the first in x",
         {v(0, 0), v(10, 0), v(10, 8), v(0.3, 8)},
         true,
         8,
         {{0, 0}, {10, 0}, {10, 8}, {0, 8}}},
        {"last point level with the first in y only",
         {v(0, 0), v(0, 8), v(10, 8), v(10, 0.4)},
         true,
         0.4,
         {{0, 0}, {0, 8}, {10, 8}, {10, 0}}},
        {"off in both, the cursor last went across",
         {v(0, 0), v(10, 0), v(10, 8), v(3, 5)},
         true,
         5,
         {{0, 0}, {10, 0}, {10, 8}, {3, 5}, {0, 5}}},
        {"off in both, the cursor last went up",
         {v(0, 0), v(0, 8), v(10, 8), v(7, 3)},
         true,
         9,
         {{0, 0}, {0, 8}, {10, 8}, {7, 3}, {7, 0}}},
        {"off in both, no rubber line: its end counts as 0",
         {v(0, 0), v(0, 8), v(10, 8), v(7, 3)},
         false,
         0,
         {{0, 0}, {0, 8}, {10, 8}, {7, 3}, {7, 0}}},
        {"the corner below would run back along the first side: closed straight",
         {v(0, 0), v(10, 0), v(10, 8), v(3, 5)},
         true,
         9,
         {{0, 0}, {10, 0}, {10, 8}, {3, 5}}},
    };
    for (const Case& c : cases) {
        nuovoLavoro();
        if (c.rubberLine) {
            dbc.OpenDrawingDb(ctx.NomeDBGraficoAPP);
            dbc.SetCurrentLayer(QStringLiteral("LINEA"));
            dbc.AddLine(QStringLiteral("a"), c.chain[2].X, c.chain[2].Y, c.chain[3].X, c.chain[3].Y);
            dbc.Seek(QStringLiteral("Ea"));
            dbc.SetField(QStringLiteral("VY2"), QString::number(c.rubberEndY));
            dbc.OpenDrawingDb(QString());
        }
        EXPECT_TRUE(ChiudiPoligonoLocale(ctx, ctx.NomeDBGraficoMAIN, c.chain)) << c.what;
        EXPECT_EQ(dbc.openPath(), ctx.NomeDBGraficoMAIN) << c.what; // left open for the caller
        const QString id = dbc.CurrentId();
        dbc.OpenDrawingDb(QString());
        EXPECT_EQ(vertices(ctx.NomeDBGraficoMAIN, id), c.polygon) << c.what;
        EXPECT_EQ(records(ctx.NomeDBGraficoMAIN).first(), QStringLiteral("E%1 LOCALE").arg(id)) << c.what;
        EXPECT_TRUE(records(ctx.NomeDBGraficoAPP).isEmpty()) << c.what; // the rubber line is gone
    }
}

// An outline being drawn when the job closed (or the program ended) leaves its sides as lines on
// LOCALE: they go, the closed outline and everything else stay.
TEST_F(OutlineTest, TheSidesOfAnOutlineNeverClosedAreDeletedAndNothingElse) {
    drawOutline(QStringLiteral("LOCALE"), {{0, 0}, {0, 10}, {20, 10}, {20, 0}});
    dbc.OpenDrawingDb(ctx.NomeDBGraficoMAIN);
    dbc.SetCurrentLayer(QStringLiteral("LOCALE"));
    dbc.AddLine(QStringLiteral("99"), 30, 0, 40, 0);
    dbc.AddLine(QStringLiteral("99"), 40, 0, 40, 10);
    dbc.SetCurrentLayer(QStringLiteral("MODIFICA"));
    dbc.AddLine(QString(), 0, 0, 5, 5);
    dbc.OpenDrawingDb(QString());
    const QStringList prima = records(ctx.NomeDBGraficoMAIN);

    EXPECT_EQ(CancellaLatiIncompiuti(dbc, ctx.NomeDBGraficoMAIN), 2);
    EXPECT_FALSE(dbc.isOpen());
    QStringList attesi = prima;
    attesi.removeAll(QStringLiteral("E99 LOCALE"));
    EXPECT_EQ(records(ctx.NomeDBGraficoMAIN), attesi);
    EXPECT_EQ(LeggiPoligoniLocali(ctx, ctx.NomeDBGraficoMAIN).size(), 4u);
    EXPECT_EQ(CancellaLatiIncompiuti(dbc, ctx.NomeDBGraficoMAIN), 0);
}

TEST_F(OutlineTest, PointInsideTheOutlineCountsItsBoundaryAndLeavesNothingBehind) {
    EXPECT_EQ(PuntoInternoLocali(ctx, ctx.NomeDBGraficoMAIN, 5, 5, 1), 0); // no outline
    drawOutline(QStringLiteral("LOCALE"), {{0, 0}, {0, 10}, {20, 10}, {20, 0}});
    // Scratch entities of a running command lie in the working database too; the search passes them.
    ctx.Curr_X_Click = 1;
    ctx.Curr_Y_Click = 1;
    AggiornaRettangoloElastico(ctx, ctx.NomeDBGraficoAPP, 4, 4);
    const QStringList before = records(ctx.NomeDBGraficoAPP);

    struct Case {
        const char* what;
        double x, y;
        int inside;
    };
    const Case cases[] = {{"inside", 5, 5, 1},
                          {"outside", 25, 5, 0},
                          {"on the right side", 20, 5, 1},
                          {"on the top side", 7, 10, 1},
                          {"on a corner", 20, 0, 1},
                          {"just outside the right side", 20.01, 5, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(PuntoInternoLocali(ctx, ctx.NomeDBGraficoMAIN, c.x, c.y, 1), c.inside) << c.what;
        EXPECT_EQ(records(ctx.NomeDBGraficoAPP), before) << c.what;
        EXPECT_FALSE(dbc.isOpen()) << c.what;
    }
}

TEST_F(OutlineTest, PointInsideReportsAFailureOfItsSteps) {
    drawOutline(QStringLiteral("LOCALE"), {{0, 0}, {0, 10}, {20, 10}, {20, 0}});
    // Without its working database the test cannot place its point: the failure reaches the caller
    // and no database is left open.
    ctx.NomeDBGraficoAPP = JobFiles::drawingBasePath(cartella(), QStringLiteral("Mancante"));
    EXPECT_ANY_THROW(PuntoInternoLocali(ctx, ctx.NomeDBGraficoMAIN, 5, 5, 1));
    EXPECT_FALSE(dbc.isOpen());
}

TEST_F(OutlineTest, SideSearchSnapsToAxisParallelSidesWithinAStrictBand) {
    const std::vector<VerticePoligono> outline{v(0, 0), v(0, 10), v(20, 10), v(20, 0)};
    struct Case {
        const char* what;
        double x, y;
        int hit;
        double snappedX, snappedY;
        const char* from;
        const char* to;
    };
    const Case cases[] = {
        {"near the first side", 1, 5, 1, 0, 5, "0", "1"},
        {"near the top side", 7, 8, 1, 7, 10, "1", "2"},
        {"near the closing side", 7, 2.5, 1, 7, 0, "3", "0"},
        {"exactly the tolerance away", 3, 5, 0, 3, 5, "", ""},
        {"level with a vertex: not on the vertical sides", 1, 10, 1, 1, 10, "1", "2"},
        {"beyond the corner", -1, 11, 0, -1, 11, "", ""},
        {"in the middle", 10, 5, 0, 10, 5, "", ""},
    };
    for (const Case& c : cases) {
        double x = c.x, y = c.y;
        std::vector<VerticePoligono> side(5);
        EXPECT_EQ(TrovaLatoParete(x, y, outline, side, 3), c.hit) << c.what;
        EXPECT_DOUBLE_EQ(x, c.snappedX) << c.what;
        EXPECT_DOUBLE_EQ(y, c.snappedY) << c.what;
        EXPECT_EQ(side[1].Nome, QLatin1String(c.from)) << c.what;
        EXPECT_EQ(side[2].Nome, QLatin1String(c.to)) << c.what;
    }

    // A hit on side 0-1 counts as the closing side when vertex 0's compared coordinate matches
    // neither coordinate of vertex 1: here x0 = 5 (the point is within the band of x0) against (25, 2).
    const std::vector<VerticePoligono> shifted{v(5, 2), v(25, 2), v(25, 15), v(5, 15)};
    double x = 6, y = 2.5;
    std::vector<VerticePoligono> side;
    EXPECT_EQ(TrovaLatoParete(x, y, shifted, side, 3), 1);
    EXPECT_DOUBLE_EQ(y, 2);
    ASSERT_EQ(side.size(), 5u);
    EXPECT_EQ(side[1].Nome, QStringLiteral("3"));
    EXPECT_EQ(side[2].Nome, QStringLiteral("0"));
    x = 15, y = 2.5; // away from vertex 0 the compared y0 equals y1: the side itself
    EXPECT_EQ(TrovaLatoParete(x, y, shifted, side, 3), 1);
    EXPECT_EQ(side[1].Nome, QStringLiteral("0"));

    // A slanted side does not snap: the lines through its first vertex are not the wall.
    const std::vector<VerticePoligono> slanted{v(0, 0), v(10, 10), v(20, 10), v(20, 0)};
    x = 1, y = 5;
    EXPECT_EQ(TrovaLatoParete(x, y, slanted, side, 3), 0);
    EXPECT_DOUBLE_EQ(x, 1);

    x = 1, y = 5; // no outline
    EXPECT_EQ(TrovaLatoParete(x, y, {}, side, 3), 0);
}

TEST_F(OutlineTest, RubberEntitiesMovedTwiceToOnePlaceShowOnce) {
    ctx.Curr_X_Click = 2;
    ctx.Curr_Y_Click = 3;
    double x = 10, y = 4;
    AggiornaLineaElastica(ctx, ctx.NomeDBGraficoAPP, x, y, 0);
    EXPECT_EQ(dbc.overlay().size(), 1u);
    x = 12, y = 7;
    AggiornaLineaElastica(ctx, ctx.NomeDBGraficoAPP, x, y, 0);
    AggiornaLineaElastica(ctx, ctx.NomeDBGraficoAPP, x, y, 0);
    EXPECT_EQ(dbc.overlay().size(), 1u);
    EXPECT_EQ(line(QStringLiteral("a")), (std::array<double, 4>{2, 3, 12, 7}));
    EXPECT_FALSE(dbc.isOpen());

    // With the angle snap the caller's point turns too: (10, 1) from (2, 3) is nearly due east.
    x = 10, y = 2.5;
    AggiornaLineaElastica(ctx, ctx.NomeDBGraficoAPP, x, y, -1);
    EXPECT_NEAR(y, 3, 1e-9);
    EXPECT_NEAR(x, 2 + std::hypot(8, 0.5), 1e-9);
    EXPECT_EQ(dbc.overlay().size(), 1u);

    // A command ends: its scratch entities go, and the next command starts on a clean view.
    DrawingRecords::SvuotaDatabaseAppoggio(dbc, ctx.NomeDBGraficoAPP);
    dbc.ClearView();
    AggiornaRettangoloElastico(ctx, QStringLiteral("unused"), 8, 9);
    AggiornaRettangoloElastico(ctx, QStringLiteral("unused"), 6, 5);
    AggiornaRettangoloElastico(ctx, QStringLiteral("unused"), 6, 5);
    EXPECT_EQ(dbc.overlay().size(), 4u); // a, b, c, d once each
    EXPECT_EQ(line(QStringLiteral("a")), (std::array<double, 4>{2, 3, 2, 5}));
    EXPECT_EQ(line(QStringLiteral("b")), (std::array<double, 4>{2, 5, 6, 5}));
    EXPECT_EQ(line(QStringLiteral("c")), (std::array<double, 4>{6, 5, 6, 3}));
    EXPECT_EQ(line(QStringLiteral("d")), (std::array<double, 4>{6, 3, 2, 3}));

    DrawingRecords::SvuotaDatabaseAppoggio(dbc, ctx.NomeDBGraficoAPP);
    dbc.ClearView();
    DisegnaCroce(ctx, ctx.NomeDBGraficoAPP, 5, 6, 0, 0, 100, 50);
    DisegnaCroce(ctx, ctx.NomeDBGraficoAPP, 7, 8, 0, 0, 100, 50);
    DisegnaCroce(ctx, ctx.NomeDBGraficoAPP, 7, 8, 0, 0, 100, 50);
    EXPECT_EQ(dbc.overlay().size(), 2u);
    EXPECT_EQ(line(QStringLiteral("z")), (std::array<double, 4>{0, 8, 100, 8}));
    EXPECT_EQ(line(QStringLiteral("w")), (std::array<double, 4>{7, 0, 7, 50}));
    const QStringList scratch = records(ctx.NomeDBGraficoAPP);
    EXPECT_TRUE(scratch.contains(QStringLiteral("Ez CROCE")));
    EXPECT_TRUE(scratch.contains(QStringLiteral("Ew CROCE")));
}

TEST_F(OutlineTest, DraggedSideRewritesTheOutlineOnItsLayer) {
    // The outline (0, 0) (0, 10) (20, 10) (20, 0); its top side is dragged up to y = 14.
    drawOutline(QStringLiteral("LOCALE"), {{0, 0}, {0, 10}, {20, 10}, {20, 0}});
    dbc.OpenDrawingDb(ctx.NomeDBGraficoMAIN);
    dbc.SetCurrentLayer(QStringLiteral("MODIFICA"));
    dbc.AddPoint(QStringLiteral("handle"), 10, 10); // a side handle, removed with its layer
    dbc.OpenDrawingDb(QString());
    std::vector<VerticePoligono> side{v(0, 0), v(0, 0), v(0, 10), v(20, 10), v(20, 0)};
    AggiornaRettangoloOrtogonale(ctx, ctx.NomeDBGraficoAPP, side, 3, 12);
    AggiornaRettangoloOrtogonale(ctx, ctx.NomeDBGraficoAPP, side, 3, 14);
    EXPECT_EQ(line(QStringLiteral("a")), (std::array<double, 4>{0, 0, 0, 14}));
    EXPECT_EQ(line(QStringLiteral("b")), (std::array<double, 4>{0, 14, 20, 14}));
    EXPECT_EQ(line(QStringLiteral("c")), (std::array<double, 4>{20, 14, 20, 0}));
    EXPECT_EQ(dbc.overlay().size(), 3u);

    // The old outline is deleted by the caller; the control's layer is elsewhere when the edit ends.
    dbc.OpenDrawingDb(ctx.NomeDBGraficoMAIN);
    dbc.Seek(QStringLiteral("E"));
    while (dbc.Found() && !dbc.Eof() &&
           dbc.GetField(QStringLiteral("DESCR")).startsWith(QLatin1String("POLYGON"))) {
        dbc.DeleteRecord();
        dbc.Skip(1);
    }
    dbc.Pack();
    dbc.SetCurrentLayer(QStringLiteral("MODIFICA"));
    dbc.OpenDrawingDb(QString());

    ctx.VerticiModificaLocale = {v(0, 0), v(0, 0), v(0, 10, QStringLiteral("MOD1")),
                                 v(20, 10, QStringLiteral("mod2")), v(20, 0)};
    ModificaPoligonoLocale(ctx, ctx.NomeDBGraficoMAIN);
    EXPECT_DOUBLE_EQ(ctx.VerticiModificaLocale[2].Y, 14);
    EXPECT_DOUBLE_EQ(ctx.VerticiModificaLocale[3].Y, 14);

    const auto outline = LeggiPoligoniLocali(ctx, ctx.NomeDBGraficoMAIN);
    ASSERT_EQ(outline.size(), 4u);
    EXPECT_DOUBLE_EQ(outline[1].Y, 14);
    EXPECT_DOUBLE_EQ(outline[2].X, 20);
    const QStringList main = records(ctx.NomeDBGraficoMAIN);
    EXPECT_FALSE(main.contains(QStringLiteral("Ehandle MODIFICA")));
    EXPECT_TRUE(main.first().endsWith(QLatin1String(" LOCALE"))) << main.join(',').toStdString();
    const QStringList scratch = records(ctx.NomeDBGraficoAPP);
    EXPECT_FALSE(scratch.contains(QStringLiteral("Ea LINEA")));
    EXPECT_FALSE(scratch.contains(QStringLiteral("Eb LINEA")));
}

TEST_F(OutlineTest, DressingRectangleReplacesTheRubberRectangle) {
    ctx.Curr_X_Click = 1;
    ctx.Curr_Y_Click = 2;
    AggiornaRettangoloElastico(ctx, ctx.NomeDBGraficoAPP, 5, 7);
    DisegnaRettangoloVestizione(ctx, ctx.NomeDBGraficoMAIN, 5, 7);
    EXPECT_TRUE(records(ctx.NomeDBGraficoAPP).isEmpty());
    const QStringList main = records(ctx.NomeDBGraficoMAIN);
    ASSERT_FALSE(main.isEmpty());
    EXPECT_TRUE(main.first().endsWith(QLatin1String(" VESTIZIONE")));
    const QString id = main.first().mid(1).section(QLatin1Char(' '), 0, 0);
    EXPECT_EQ(vertices(ctx.NomeDBGraficoMAIN, id),
              (std::vector<std::pair<double, double>>{{1, 2}, {1, 7}, {5, 7}, {5, 2}}));
}

// What the user sees: the outline, a rubber rectangle and the crosshair, each moved away and twice
// back to one place, show once, at that place only.
TEST_F(OutlineTest, RenderedRubberEntitiesShowOnceWhereTheCursorIs) {
    drawOutline(QStringLiteral("LOCALE"), {{0, 0}, {0, 10}, {20, 10}, {20, 0}});
    dbc.OpenDrawingDb(ctx.NomeDBGraficoMAIN);
    dbc.setViewportSize(QSize(400, 240));
    dbc.Redraw();
    dbc.OpenDrawingDb(QString());

    ctx.Curr_X_Click = 2;
    ctx.Curr_Y_Click = 2;
    for (const auto& [x, y] : {std::pair{11.0, 9.0}, {8.0, 6.0}, {8.0, 6.0}}) {
        AggiornaRettangoloElastico(ctx, ctx.NomeDBGraficoAPP, x, y);
        DisegnaCroce(ctx, ctx.NomeDBGraficoAPP, x + 6, y - 1, 0, 0, 20, 10);
    }
    const QImage image = dbc.renderImage();
    const auto inked = [&](double x, double y) {
        const QPointF p = dbc.toPixel(QPointF(x, y));
        return (image.pixel(static_cast<int>(p.x()), static_cast<int>(p.y())) & 0xffffff) != 0xffffff;
    };
    EXPECT_TRUE(inked(5, 6));  // top of the rubber rectangle
    EXPECT_TRUE(inked(8, 4));  // its right side
    EXPECT_FALSE(inked(5, 9)); // where it was before: nothing left
    EXPECT_FALSE(inked(11, 7));
    EXPECT_TRUE(inked(3, 5));   // the crosshair's horizontal line at y = 5
    EXPECT_TRUE(inked(14, 8));  // its vertical line at x = 14
    EXPECT_FALSE(inked(17, 3)); // the first crosshair's vertical line is gone
    EXPECT_TRUE(inked(20, 7));  // the outline
}
