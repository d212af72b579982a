#include "ViewFixture.h"
#include "core/Progress.h"
#include "platform/cad/DrawingCanvas.h"
#include "platform/cad/DrawingTableCache.h"

#include <QApplication>
#include <QWindow>
#include <functional>
#include <optional>

namespace {

// The layers of the plan below, shown one by one as the plan's redraw shows them.
const char* const Layers[] = {"0", "MURI", "SIMBOLI", "NOTE", "ZONE"};

// A small plan with every kind of record a pass is made of: lines and texts on several layers, a filled
// polygon, and inserts of a block with a member on the layer NOTE, which is still hidden when the
// inserts' layer SIMBOLI is shown, so the inserts are painted without it.
struct Plan {
    QString path;
    QString wall, note, zone, symbol, block;

    void make(DrawingStore& dbc) {
        dbc.DefineLayer(QStringLiteral("MURI"), 7, 2);
        dbc.DefineLayer(QStringLiteral("SIMBOLI"), 3, 0);
        dbc.DefineLayer(QStringLiteral("NOTE"), 5, 0);
        dbc.DefineLayer(QStringLiteral("ZONE"), 4, 0);
        dbc.SetCurrentLayer(QStringLiteral("0"));
        dbc.BeginBlock(QStringLiteral("VENTILARO"));
        block = dbc.CurrentId().trimmed();
        dbc.AddLine(QString(), 0, 0, 1, 0);
        dbc.SetCurrentLayer(QStringLiteral("NOTE"));
        dbc.AddLine(QString(), 0, 0, 0, 1);
        dbc.EndBlock();
        for (int i = 0; i < 6; ++i) {
            dbc.SetCurrentLayer(QStringLiteral("MURI"));
            dbc.AddLine(QString(), 0, i * 10, 100, i * 10);
            if (i == 2) {
                wall = dbc.CurrentId().trimmed();
            }
            dbc.SetCurrentLayer(QStringLiteral("SIMBOLI"));
            dbc.InsertBlock(QString(), QStringLiteral("VENTILARO"), i * 10, 5, 2, 2, 0, QString());
            if (i == 3) {
                symbol = dbc.CurrentId().trimmed();
            }
            dbc.SetCurrentLayer(QStringLiteral("NOTE"));
            dbc.AddText(QString(), i * 10, 8, QStringLiteral("L"), 2, 0, 0, QStringLiteral("n%1").arg(i));
            if (i == 4) {
                note = dbc.CurrentId().trimmed();
            }
        }
        dbc.SetCurrentLayer(QStringLiteral("ZONE"));
        dbc.BeginPolygon(QString(), 1, QString());
        zone = dbc.CurrentId().trimmed();
        for (const auto& [x, y] : {std::pair{20.0, 20.0}, {20.0, 40.0}, {40.0, 40.0}, {40.0, 20.0}}) {
            dbc.AddVertex(x, y);
        }
        dbc.SetCurrentLayer(QStringLiteral("0"));
        dbc.AddLine(QString(), -5, -5, 105, 105);
    }
};

// The plan painted as the plan's redraw paints it: every layer hidden, then shown one by one with a
// pass each; in a group or not.
void paintLayerByLayer(DrawingControl& dbc, const QString& path, bool grouped) {
    dbc.ClearView(2);
    std::optional<DrawingControl::RedrawGroup> group;
    if (grouped) {
        group.emplace(dbc);
    }
    dbc.OpenDrawingDb(path);
    for (const char* layer : Layers) {
        dbc.HideLayer(QLatin1String(layer));
    }
    for (const char* layer : Layers) {
        dbc.ShowLayer(QLatin1String(layer));
        dbc.Redraw();
    }
    dbc.OpenDrawingDb(QString());
    if (group) {
        group->end();
    }
}

// Without sameKeys, passes made apart from the view (for output), whose keys are not the view's.
void expectSamePasses(const std::vector<ShapeList>& grouped, const std::vector<ShapeList>& plain,
                      bool sameKeys = true) {
    ASSERT_EQ(grouped.size(), plain.size());
    for (std::size_t p = 0; p < plain.size(); ++p) {
        EXPECT_TRUE(grouped[p] == plain[p]) << "pass " << p;
        ASSERT_EQ(grouped[p].sources.size(), plain[p].sources.size()) << "pass " << p;
        for (std::size_t s = 0; s < plain[p].sources.size(); ++s) {
            if (sameKeys) {
                EXPECT_EQ(grouped[p].sources[s].key, plain[p].sources[s].key)
                    << "pass " << p << " source " << s;
            }
            EXPECT_EQ(grouped[p].sources[s].rec, plain[p].sources[s].rec) << "pass " << p << " source " << s;
            EXPECT_EQ(grouped[p].sources[s].visibility, plain[p].sources[s].visibility);
        }
        EXPECT_EQ(grouped[p].bounds, plain[p].bounds) << "pass " << p;
    }
}

// The plan above in a database of its own, closed, and a second control that paints it without groups.
class RepaintTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        plan.path = JobFiles::drawingBasePath(folder.path(), QStringLiteral("Piano"));
        dbc.CreateDrawingDb(plan.path);
        plan.make(dbc);
        dbc.OpenDrawingDb(QString());
    }
    Plan plan;
    DrawingControl plain;
};

} // namespace

// A group of Redraws leaves exactly what the same Redraws make one by one: painting the plan afresh, or
// taking back the passes of the last painting with the records changed since painted again, whatever
// changed.
TEST_F(RepaintTest, ARepaintedPlanShowsWhatEveryRedrawWouldHaveMade) {

    struct Caso {
        const char* what;
        std::function<void(DrawingStore&)> change;
    };
    const auto field = [](DrawingStore& d, const QString& key, const char* name, const QString& value) {
        d.UseKeyOrder();
        d.Seek(key);
        ASSERT_TRUE(d.Found()) << qPrintable(key);
        d.SetField(QLatin1String(name), value);
    };
    const Caso casi[] = {
        {"nothing", [](DrawingStore&) {}},
        {"a wall moved", [&](DrawingStore& d) { field(d, "E" + plan.wall, "VY1", QStringLiteral("12")); }},
        {"a note's text",
         [&](DrawingStore& d) { field(d, "E" + plan.note, "TEXT", QStringLiteral("nuova")); }},
        {"a wall put on the notes' layer",
         [&](DrawingStore& d) {
             d.UseKeyOrder();
             d.Seek("E" + plan.note);
             const QString layer = d.GetField(QStringLiteral("LAYER"));
             field(d, "E" + plan.wall, "LAYER", layer);
         }},
        {"a symbol moved (painted without the hidden member)",
         [&](DrawingStore& d) { field(d, "E" + plan.symbol, "VX1", QStringLiteral("33")); }},
        {"lines added on two layers",
         [](DrawingStore& d) {
             d.SetCurrentLayer(QStringLiteral("NOTE"));
             d.AddLine(QString(), 1, 1, 2, 2);
             d.SetCurrentLayer(QStringLiteral("MURI"));
             d.AddLine(QString(), 3, 3, 4, 4);
         }},
        {"a vertex of the zone moved",
         [&](DrawingStore& d) { field(d, "P" + plan.zone, "VX1", QStringLiteral("25")); }},
        {"a member of the block changed",
         [&](DrawingStore& d) { field(d, "B" + plan.block, "VX2", QStringLiteral("3")); }},
        {"a step rolled back",
         [&](DrawingStore&) {
             const auto table = DrawingTableCache::instance().open(plan.path);
             const std::size_t mark = table->beginUndo();
             DrawingStore d;
             d.OpenDrawingDb(plan.path);
             field(d, "E" + plan.note, "VX1", QStringLiteral("77"));
             d.SetCurrentLayer(QStringLiteral("MURI"));
             d.AddLine(QString(), 5, 5, 6, 6);
             table->rollBack(mark);
             d.OpenDrawingDb(QString());
         }},
        {"a wall deleted",
         [&](DrawingStore& d) {
             d.UseKeyOrder();
             d.Seek("E" + plan.wall);
             d.DeleteRecord();
         }},
        {"records packed away",
         [](DrawingStore& d) {
             d.UseKeyOrder();
             d.Seek(QStringLiteral("E"));
             d.DeleteRecord();
             d.Pack();
         }},
    };
    // The changes add up, each group starting from the passes the one before made.
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.what);
        paintLayerByLayer(dbc, plan.path, true);
        paintLayerByLayer(plain, plan.path, false);
        expectSamePasses(dbc.passes(), plain.passes());
        {
            DrawingStore d;
            d.OpenDrawingDb(plan.path);
            c.change(d);
            d.OpenDrawingDb(QString());
        }
        paintLayerByLayer(dbc, plan.path, true);
        paintLayerByLayer(plain, plan.path, false);
        expectSamePasses(dbc.passes(), plain.passes());
    }
}

// The passes read while the group still runs (a window told of each pass) are those the Redraws made so
// far, and the group goes on from them to the same end.
TEST_F(RepaintTest, PassesReadDuringAGroupAreTheOnesMadeSoFar) {
    paintLayerByLayer(dbc, plan.path, true);
    paintLayerByLayer(plain, plan.path, false);
    const auto reading = [](DrawingControl& c) {
        auto counts = std::make_shared<std::vector<std::size_t>>();
        QObject::connect(&c, &DrawingControl::sceneChanged, &c, [&c, counts] {
            if (c.passes().size() > counts->size()) {
                counts->push_back(c.passes().back().shapes.size());
            }
        });
        return counts;
    };
    const auto grouped = reading(dbc);
    const auto one = reading(plain);
    paintLayerByLayer(dbc, plan.path, true);
    paintLayerByLayer(plain, plan.path, false);
    EXPECT_EQ(*grouped, *one);
    EXPECT_EQ(grouped->size(), std::size(Layers));
    expectSamePasses(dbc.passes(), plain.passes());
}

namespace {

// Fields of the plan's zone polygon rewritten in its drawing.
void rewriteZone(const Plan& plan, const std::vector<std::pair<QString, QString>>& fields) {
    DrawingStore d;
    d.OpenDrawingDb(plan.path);
    d.UseKeyOrder();
    d.Seek("E" + plan.zone);
    ASSERT_TRUE(d.Found());
    for (const auto& [field, value] : fields) {
        d.SetField(field, value);
    }
    d.OpenDrawingDb(QString());
}

// The plan's Redraws as paintForOutput takes them.
std::vector<DrawingControl::OutputRedraw> layerByLayer(const QString& path) {
    std::vector<DrawingControl::OutputRedraw> redraws;
    DrawingControl::OutputRedraw redraw{path, {}, {}};
    for (const char* layer : Layers) {
        redraw.hidden << QLatin1String(layer);
    }
    for (const char* layer : Layers) {
        redraw.shown << QLatin1String(layer);
        redraws.push_back(redraw);
    }
    return redraws;
}

} // namespace

// A picture painted for output is the one the view's Redraws paint, with the outlined polygons as a
// polygon coded as an outline in its layer's line is painted; and the view, the drawing and its layers
// stay as they were, even with other layers shown at the time.
TEST_F(RepaintTest, APicturePaintedForOutputIsTheViewsWithoutTouchingIt) {
    // A zone drawn in a line of its own, which its outline does not keep.
    rewriteZone(plan, {{QStringLiteral("ELINE"), QStringLiteral("3")}});
    paintLayerByLayer(dbc, plan.path, true);
    // The view as the user left it: only the walls and the zones shown.
    dbc.OpenDrawingDb(plan.path);
    for (const char* layer : {"0", "SIMBOLI", "NOTE"}) {
        dbc.HideLayer(QLatin1String(layer));
    }
    const std::vector<bool> shown = PlanShapeBuilder::layersShown(*dbc.table());
    const std::uint64_t content = dbc.table()->contentVersion();
    dbc.OpenDrawingDb(QString());
    const std::vector<ShapeList> view = dbc.passes();
    const DrawingControl::SceneStamp stamp = dbc.sceneStamp();
    int changes = 0;
    QObject::connect(&dbc, &DrawingControl::sceneChanged, &dbc, [&] { ++changes; });

    Progress progress;
    const std::vector<ShapeList> printed =
        dbc.paintForOutput(layerByLayer(plan.path), {}, QString(), progress);
    const std::vector<ShapeList> outlined =
        dbc.paintForOutput(layerByLayer(plan.path), {plan.zone.toUtf8()}, QString(), progress);

    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(dbc.sceneStamp() == stamp);
    expectSamePasses(dbc.passes(), view);
    DrawingStore reader;
    reader.OpenDrawingDbForReading(plan.path);
    EXPECT_EQ(PlanShapeBuilder::layersShown(*reader.table()), shown);
    EXPECT_EQ(reader.table()->contentVersion(), content);
    reader.OpenDrawingDb(QString());

    paintLayerByLayer(plain, plan.path, false);
    expectSamePasses(printed, plain.passes(), false);
    // The zone as the plan's zone codes rewrite it for an outline.
    rewriteZone(plan, {{QStringLiteral("DESCR"), QStringLiteral("POLYGON   7")},
                       {QStringLiteral("ELINE"), QStringLiteral("256")}});
    paintLayerByLayer(plain, plan.path, false);
    expectSamePasses(outlined, plain.passes(), false);
    EXPECT_FALSE(printed == outlined) << "the zone is filled in one and an outline in the other";
}

namespace {

// Paint events a widget receives.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

void settleEvents() {
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
    }
}

} // namespace

// After a command the plan is cleared and painted again: the canvas paints only when the picture
// differs from the one it shows, and what lay above the plan goes with the clearing all the same.
TEST_F(RepaintTest, APlanPaintedAgainAsItWasIsNotRepainted) {
    paintLayerByLayer(dbc, plan.path, true);
    DrawingCanvas canvas(&dbc);
    canvas.resize(200, 200);
    canvas.show();
    for (int i = 0; i < 200 && !(canvas.windowHandle() && canvas.windowHandle()->isExposed()); ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    settleEvents();
    PaintCounter counter;
    canvas.installEventFilter(&counter);
    const int base = canvas.basePaints();
    ASSERT_GE(base, 1);

    paintLayerByLayer(dbc, plan.path, true);
    settleEvents();
    EXPECT_EQ(counter.paints, 0) << "nothing changed";
    EXPECT_EQ(canvas.basePaints(), base);

    dbc.OpenDrawingDb(plan.path);
    dbc.HighlightEntity(plan.wall, 1);
    dbc.OpenDrawingDb(QString());
    ASSERT_EQ(dbc.overlay().size(), 1u);
    settleEvents();
    const int highlighted = counter.paints;
    EXPECT_GE(highlighted, 1);
    paintLayerByLayer(dbc, plan.path, true);
    settleEvents();
    EXPECT_GT(counter.paints, highlighted) << "the highlight goes";
    EXPECT_EQ(canvas.basePaints(), base) << "the plan under it is the same";

    {
        DrawingStore d;
        d.OpenDrawingDb(plan.path);
        d.UseKeyOrder();
        d.Seek("E" + plan.wall);
        d.SetField(QStringLiteral("VY1"), QStringLiteral("12"));
        d.OpenDrawingDb(QString());
    }
    paintLayerByLayer(dbc, plan.path, true);
    settleEvents();
    EXPECT_EQ(canvas.basePaints(), base + 1) << "a wall moved";
    const int moved = counter.paints;

    // A change of the view's own settings is a new picture too, and painted at once when asked.
    dbc.SetPaletteColor(3, 1, 2, 3);
    canvas.repaint();
    EXPECT_EQ(canvas.basePaints(), base + 2);
    EXPECT_GT(counter.paints, moved);
}
