#include "core/JobFiles.h"
#include "drawing/DatabaseGrafici.h"
#include "drawing/Griglia.h"
#include "drawing/ImpostazioniDisegno.h"
#include "platform/cad/DrawingStore.h"
#include "platform/cad/PlanPalette.h"

#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

namespace {

struct Riga {
    double x1, y1, x2, y2;
    bool operator==(const Riga&) const = default;
};

// The grid's lines in the order they were added (record order), as numbers.
std::vector<Riga> lineeGriglia(const QString& path) {
    DrawingStore reader;
    reader.OpenDrawingDb(path);
    std::vector<Riga> result;
    for (reader.UseRecordOrder(); !reader.Eof(); reader.Skip(1)) {
        if (reader.GetField(QStringLiteral("SECTION")) == QLatin1String("E")) {
            result.push_back({reader.GetField(QStringLiteral("VX1")).toDouble(),
                              reader.GetField(QStringLiteral("VY1")).toDouble(),
                              reader.GetField(QStringLiteral("VX2")).toDouble(),
                              reader.GetField(QStringLiteral("VY2")).toDouble()});
        }
    }
    return result;
}

// The settings the grid reads: first node, area origin and size, steps in metres, units per metre.
ImpostazioniDisegno area(double firstX, double firstY, double startX, double startY, double width,
                         double height, double stepX, double stepY, double u) {
    ImpostazioniDisegno d;
    d.PrimoNodoGrigliaX = firstX;
    d.PrimoNodoGrigliaY = firstY;
    d.StartX = startX;
    d.StartY = startY;
    d.DimensioneDisegnoH = width;
    d.DimensioneDisegnoV = height;
    d.PassoHGrid = stepX;
    d.PassoVGrid = stepY;
    d.UnitaDisegno = u;
    return d;
}

// An empty grid database in a private folder.
class DisegnaGrigliaTest : public ::testing::Test {
protected:
    void SetUp() override {
        dbc.CreateDrawingDb(path);
        dbc.OpenDrawingDb(QString());
    }
    QTemporaryDir folder;
    const QString path = JobFiles::drawingBasePath(folder.path(), QStringLiteral("DBCGrid"));
    DrawingStore dbc;
};

} // namespace

TEST_F(DisegnaGrigliaTest, DrawsEveryHorizontalLineThenEveryVerticalOneOverTheWholeArea) {

    Griglia::DisegnaGriglia(dbc, path, area(0, 0, 0, 0, 10, 6, 2, 2, 1));
    EXPECT_FALSE(dbc.isOpen());
    const std::vector<Riga> expected{{0, 0, 10, 0}, {0, 2, 10, 2}, {0, 4, 10, 4}, {0, 6, 10, 6},
                                     {0, 0, 0, 6},  {2, 0, 2, 6},  {4, 0, 4, 6},  {6, 0, 6, 6},
                                     {8, 0, 8, 6},  {10, 0, 10, 6}};
    EXPECT_EQ(lineeGriglia(path), expected);

    // Every line has an id of its own, on the layer GRIGLIA.
    dbc.OpenDrawingDb(path);
    QStringList ids;
    for (dbc.Seek(QStringLiteral("E")); !dbc.Eof() && dbc.GetField(QStringLiteral("SECTION")) == "E";
         dbc.Skip(1)) {
        ids << dbc.CurrentId();
    }
    ids.removeDuplicates();
    EXPECT_EQ(ids.size(), 10);
    dbc.Seek(QStringLiteral("L"));
    dbc.Skip(1);
    EXPECT_EQ(dbc.GetField(QStringLiteral("DESCR")), QStringLiteral("GRIGLIA"));
}

TEST_F(DisegnaGrigliaTest, StepsInMetresAreScaledAndAnOffsetFirstNodeStartsTheLines) {

    // 100 drawing units per metre, a 0.5 m step, the area 200 × 100 from (50, 20), first node at 70, 40.
    Griglia::DisegnaGriglia(dbc, path, area(70, 40, 50, 20, 200, 100, 0.5, 0.5, 100));
    const std::vector<Riga> expected{{50, 40, 250, 40},   {50, 90, 250, 90},   {70, 20, 70, 120},
                                     {120, 20, 120, 120}, {170, 20, 170, 120}, {220, 20, 220, 120}};
    EXPECT_EQ(lineeGriglia(path), expected);
}

TEST_F(DisegnaGrigliaTest, AStepThatIsNotPositiveDrawsNoLinesInItsDirection) {

    Griglia::DisegnaGriglia(dbc, path, area(0, 0, 0, 0, 4, 4, 0, 2, 1));
    EXPECT_EQ(lineeGriglia(path), (std::vector<Riga>{{0, 0, 4, 0}, {0, 2, 4, 2}, {0, 4, 4, 4}}));
    Griglia::DisegnaGriglia(dbc, path, area(0, 0, 0, 0, 4, 4, 2, -1, 1));
    EXPECT_EQ(lineeGriglia(path).size(), 6u);
}

// A grid too fine for its area would black the plan out and write a file of tens of megabytes: past
// a million nodes none of it is drawn.
TEST_F(DisegnaGrigliaTest, AGridOfMoreThanAMillionNodesIsNotDrawn) {
    // 100 m by 100 m at 100 units a metre: a 0.10 m step gives 1001 × 1001 nodes, 0.11 m 910 × 910.
    Griglia::DisegnaGriglia(dbc, path, area(0, 0, 0, 0, 10000, 10000, 0.10, 0.10, 100));
    EXPECT_TRUE(lineeGriglia(path).empty());
    Griglia::DisegnaGriglia(dbc, path, area(0, 0, 0, 0, 10000, 10000, 0.11, 0.11, 100));
    EXPECT_EQ(lineeGriglia(path).size(), 910u + 910u);
}

TEST(NodiGriglia, CountsALineAtEachEndAndGivesTheSmallestStepWithinTheCap) {
    // Width, height, steps -> nodes.
    const struct {
        double larghezza, altezza, passoH, passoV, nodi;
    } conteggi[] = {
        {10, 6, 2, 2, 6 * 4},
        {10, 6, 3, 4, 4 * 2},
        {0, 0, 1, 1, 1},
        {100, 100, 0.5, 0.25, 201 * 401},
    };
    for (const auto& c : conteggi) {
        EXPECT_EQ(Griglia::NodiGriglia(c.larghezza, c.altezza, c.passoH, c.passoV), c.nodi) << c.passoH;
    }
    EXPECT_TRUE(std::isinf(Griglia::NodiGriglia(10, 10, 0, 1)));

    // Area -> smallest step allowed: within the cap, and one hundredth less is not.
    const struct {
        double larghezza, altezza, passo;
    } minimi[] = {{100, 100, 0.11}, {1000, 1000, 1.01}, {10, 10, 0.02}, {0.5, 0.5, 0.01}, {2000, 10, 0.15}};
    for (const auto& m : minimi) {
        const double passo = Griglia::PassoMinimo(m.larghezza, m.altezza);
        EXPECT_DOUBLE_EQ(passo, m.passo) << m.larghezza << " x " << m.altezza;
        EXPECT_LE(Griglia::NodiGriglia(m.larghezza, m.altezza, passo, passo), Griglia::MassimoNodi);
        if (passo > 0.01) {
            EXPECT_GT(Griglia::NodiGriglia(m.larghezza, m.altezza, passo - 0.01, passo - 0.01),
                      Griglia::MassimoNodi);
        }
    }
}

// The grid is lighter than any line of the plan: its layer's colour is lighter than every layer colour
// of the main and unit-heater databases, and its lines take their layer's colour.
TEST_F(DisegnaGrigliaTest, TheGridIsDrawnLighterThanEveryLayerOfThePlan) {
    Griglia::DisegnaGriglia(dbc, path, area(0, 0, 0, 0, 10, 6, 2, 2, 1));
    const auto chiarezza = [](int colore) { return PlanPalette().color(colore).lightnessF(); };
    const auto colori = [&](const QString& p) {
        std::map<QString, int> c;
        dbc.OpenDrawingDb(p);
        for (const DrawingStore::LayerInfo& l : dbc.layers()) {
            c[l.name] = l.colour;
        }
        dbc.OpenDrawingDb(QString());
        return c;
    };
    const int griglia = colori(path).at(QStringLiteral("GRIGLIA"));
    dbc.SetCurrentColor(3); // a colour left current by an earlier drawing does not reach the grid
    Griglia::DisegnaGriglia(dbc, path, area(0, 0, 0, 0, 10, 6, 2, 2, 1));
    dbc.OpenDrawingDb(path);
    for (dbc.Seek(QStringLiteral("E")); !dbc.Eof() && dbc.GetField(QStringLiteral("SECTION")) == "E";
         dbc.Skip(1)) {
        EXPECT_EQ(dbc.GetField(QStringLiteral("ECOLOR")).trimmed().toInt(), PlanPalette::ByLayer);
    }
    dbc.OpenDrawingDb(QString());
    const QString main = JobFiles::drawingBasePath(folder.path(), QStringLiteral("DBCMain"));
    const QString termo = JobFiles::drawingBasePath(folder.path(), QStringLiteral("DBCTermo"));
    DatabaseGrafici::CreaDatabaseMain(dbc, main);
    DatabaseGrafici::CreaDatabaseTermo(dbc, termo);
    for (const QString& p : {main, termo}) {
        for (const auto& [nome, colore] : colori(p)) {
            EXPECT_GT(chiarezza(griglia), chiarezza(colore) + 0.05) << nome.toStdString();
        }
    }
}
