// The automatic layout drawn into a job's real unit-heater database (its blocks and text style as a
// new job makes them) and rendered: saved next to the test program for a look (layout-*.png).
#include "core/modLingua.h"
#include "drawing/DisegnaApparecchiNellaZona.h"
#include "support/PlanFixture.h"
#include "support/TestFolders.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// The plan of a new job with one zone, 10 x 12.
class PiantaApparecchi : public ::testing::Test, protected PlanFixture {
protected:
    PiantaApparecchi() : PlanFixture(Lavoro::Schema) {}

    void SetUp() override {
        ctx.DimTestoTermo = 0.25;
        dbc.OpenDrawingDb(ctx.NomeDBGraficoMAIN);
        dbc.SetCurrentLayer(QStringLiteral("ZONA"));
        dbc.BeginPolygon(QString(), 1, QString());
        zona = dbc.CurrentId().trimmed();
        for (auto [x, y] : {std::pair{0.0, 0.0}, {0.0, 12.0}, {10.0, 12.0}, {10.0, 0.0}}) {
            dbc.AddVertex(x, y);
        }
        dbc.OpenDrawingDb(QString());
        // Plan editing defines the zone's layer in the unit-heater database when it draws the zone.
        dbc.OpenDrawingDb(ctx.NomeDBGraficoTERMO);
        dbc.DefineLayer(zona, 7, 2);
        dbc.OpenDrawingDb(QString());
    }

    bool disegna(int posizione, std::int16_t file, std::int16_t n, const QString& serie) {
        return Apparecchi::DisegnaApparecchiNellaZona(
            ctx, ctx.NomeDBGraficoMAIN, ctx.NomeDBGraficoTERMO, modLingua::TestoInLingua(posizione, 0), zona,
            1, file, n, QStringLiteral("TQ 45"), a1, a2, app, testo, 0, numeri, etichette, 2, 1, serie);
    }

    // Both databases drawn as the plan shows them, fitted to a 500 x 600 view.
    QImage pianta() {
        dbc.setViewportSize(QSize(500, 600));
        for (const QString& path : {ctx.NomeDBGraficoMAIN, ctx.NomeDBGraficoTERMO}) {
            dbc.OpenDrawingDb(path);
            dbc.Redraw();
        }
        dbc.Zoom(0);
        dbc.OpenDrawingDb(QString());
        return dbc.renderImage();
    }

    // Pixels that are neither white nor black: the coloured symbols and attachments.
    static int colorati(const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                count += c != Qt::white && c != Qt::black;
            }
        }
        return count;
    }

    PlanContext& ctx = piano.contesto();
    QString zona;
    std::vector<QString> a1, a2, app, testo, etichette;
    std::vector<std::int16_t> numeri;
};

} // namespace

TEST_F(PiantaApparecchi, CeilingUnitsInTwoVerticalRowsOfAZone10By12) {
    ASSERT_TRUE(disegna(103, 2, 5, QStringLiteral("Tarvo")));
    EXPECT_EQ(etichette, (std::vector<QString>{"2,1", "2,2", "2,3", "2,4", "2,5"}));
    const QImage image = pianta();
    ASSERT_FALSE(image.isNull());
    image.save(buildDir() + "/layout-ceiling.png");
    EXPECT_GT(colorati(image), 100);
}

TEST_F(PiantaApparecchi, WallUnitsInTwoVerticalRowsOfAZone10By12) {
    ASSERT_TRUE(disegna(104, 2, 6, QStringLiteral("Quilmen")));
    const QImage image = pianta();
    ASSERT_FALSE(image.isNull());
    image.save(buildDir() + "/layout-wall.png");
    EXPECT_GT(colorati(image), 100);
}
