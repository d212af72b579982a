// A right click on the plan picks the object under the cursor by walking the drawing database: it must
// feel instant (well under 20 ms) on a large plan. Each picker opens and closes its database as the
// click handling does, so the figures include that.
#include "BenchApplication.h"
#include "drawing/PlanPicking.h"
#include "support/PlanFixture.h"

#include <benchmark/benchmark.h>

namespace {

// The plan of a new job (PlanFixture) at 100 drawing units a metre, whose drawing databases each
// benchmark makes anew with what the pickers read.
struct Plans : ConApplicazione, PlanFixture {
    PlanContext& ctx = piano.contesto();

    Plans() : PlanFixture(Lavoro::Schema) { ctx.UnitaDisegno = 100; }

    void block(const char* name) {
        dbc.SetCurrentLayer(QStringLiteral("0"));
        dbc.BeginBlock(QLatin1String(name));
        dbc.AddLine(QString(), -0.5, -0.5, 0.5, 0.5);
        dbc.EndBlock();
    }

    // 5,000 units as the layout draws them: the symbol, two attachments and a label each (20,000
    // entities), 8 m apart in centimetres.
    void termo() {
        dbc.CreateDrawingDb(ctx.NomeDBGraficoTERMO);
        dbc.DefineLayer(QStringLiteral("NUMERITERMOSTRISCE"), 7, 0);
        dbc.DefineLayer(QStringLiteral("LineeVentilari"), 7, 0);
        for (const char* name : {"VENTILAROSC", "VENTILAROP", "VENTILAROSA", "VENTILAROSBP", "ATTACCO"}) {
            block(name);
        }
        dbc.DefineLayer(QStringLiteral("Z1"), 7, 2);
        dbc.SetCurrentLayer(QStringLiteral("Z1"));
        const char* kinds[] = {"VENTILAROSC", "VENTILAROP", "VENTILAROSA"};
        for (int k = 0; k < 5000; ++k) {
            const double x = (k % 100) * 800.0, y = (k / 100) * 800.0;
            dbc.InsertBlock(QString(), QLatin1String(kinds[k % 3]), x, y, 100, 100, (k % 4) * 90.0,
                            QString());
            dbc.InsertBlock(QString(), QStringLiteral("ATTACCO"), x - 20, y + 60, 100, 100, 0,
                            QStringLiteral("R"));
            dbc.InsertBlock(QString(), QStringLiteral("ATTACCO"), x + 20, y + 60, 100, 100, 0,
                            QStringLiteral("A"));
            dbc.AddText(QString(), x, y - 80, QStringLiteral("C"), 20, 0, 0,
                        QStringLiteral("1,%1 - (M)").arg(k));
        }
        dbc.OpenDrawingDb(QString());
    }

    // 20,000 pipe lines, or 2,500 free lines and 2,500 rectangles, on a main database with its layers.
    void main(bool pipes) {
        dbc.CreateDrawingDb(ctx.NomeDBGraficoMAIN);
        for (const char* layer : {"LOCALE", "MODIFICA", "PILASTRO", "ZONA", "VESTIZIONE", "ANDATARITORNO",
                                  "ANDATA", "RITORNO", "ABBINATI"}) {
            dbc.DefineLayer(QLatin1String(layer), 7, 0);
        }
        if (pipes) {
            const char* layers[] = {"ANDATARITORNO", "ANDATA", "RITORNO", "ABBINATI"};
            for (int k = 0; k < 20000; ++k) {
                dbc.SetCurrentLayer(QLatin1String(layers[k % 4]));
                const double x = (k % 200) * 500.0, y = (k / 200) * 500.0;
                dbc.AddLine(QString(), x, y, x + 300, y + (k % 2) * 300);
            }
        } else {
            dbc.SetCurrentLayer(QStringLiteral("VESTIZIONE"));
            for (int k = 0; k < 5000; ++k) {
                const double x = (k % 100) * 500.0, y = (k / 100) * 500.0;
                if (k % 2 == 0) {
                    dbc.AddLine(QString(), x, y, x + 300, y);
                } else {
                    dbc.BeginPolygon(QString(), 7, QString());
                    dbc.AddVertex(x, y);
                    dbc.AddVertex(x + 300, y);
                    dbc.AddVertex(x + 300, y + 200);
                    dbc.AddVertex(x, y + 200);
                }
            }
        }
        dbc.OpenDrawingDb(QString());
    }
};

// Clicks beside every object: the whole database is walked.
void BM_TrovaApparecchio5000Units(benchmark::State& state) {
    Plans plans;
    plans.termo();
    for (auto _ : state) {
        QString id, block;
        PlanPicking::TrovaApparecchio(plans.ctx, plans.ctx.NomeDBGraficoTERMO, -1000, -1000, id, block, 100);
        benchmark::DoNotOptimize(id);
    }
}
BENCHMARK(BM_TrovaApparecchio5000Units)->Unit(benchmark::kMillisecond);

void BM_TrovaTubo20000Lines(benchmark::State& state) {
    Plans plans;
    plans.main(true);
    for (auto _ : state) {
        double x = -1000, y = -1000;
        QString id;
        PlanPicking::TrovaTubo(plans.ctx, plans.ctx.NomeDBGraficoMAIN, x, y, 100, id);
        benchmark::DoNotOptimize(id);
    }
}
BENCHMARK(BM_TrovaTubo20000Lines)->Unit(benchmark::kMillisecond);

void BM_TrovaVestizione5000LinesAndRectangles(benchmark::State& state) {
    Plans plans;
    plans.main(false);
    for (auto _ : state) {
        double x = -1000, y = -1000;
        QString id;
        bool polygon = false;
        PlanPicking::TrovaVestizione(plans.ctx, plans.ctx.NomeDBGraficoMAIN, x, y, 100, id, polygon);
        benchmark::DoNotOptimize(id);
    }
}
BENCHMARK(BM_TrovaVestizione5000LinesAndRectangles)->Unit(benchmark::kMillisecond);

} // namespace
