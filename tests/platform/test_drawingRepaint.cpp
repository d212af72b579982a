#include "ViewFixture.h"
#include "platform/cad/DrawingTableCache.h"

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

void expectSamePasses(const std::vector<ShapeList>& grouped, const std::vector<ShapeList>& plain) {
    ASSERT_EQ(grouped.size(), plain.size());
    for (std::size_t p = 0; p < plain.size(); ++p) {
        EXPECT_TRUE(grouped[p] == plain[p]) << "pass " << p;
        ASSERT_EQ(grouped[p].sources.size(), plain[p].sources.size()) << "pass " << p;
        for (std::size_t s = 0; s < plain[p].sources.size(); ++s) {
            EXPECT_EQ(grouped[p].sources[s].key, plain[p].sources[s].key) << "pass " << p << " source " << s;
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
