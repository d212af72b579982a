// Snapping a new pipe onto the foot of a perpendicular on an existing pipe splits that pipe: one walk of
// the plan, the pipe's rows read and replaced by bound id, one MAX for the new pipe numbers, and the
// main drawing database written by each of the nested steps that close it. Budget: 100 ms on a plan of
// 10,000 two-line pipes (20,000 lines and as many rows).
#include "BenchApplication.h"
#include "ReticoloTubi.h"
#include "core/Database.h"
#include "drawing/PipeConnection.h"
#include "support/PlanFixture.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Pipes = 10000;

// The plan of a new job (PlanFixture; its database kept open, as the project window keeps it) at 100
// drawing units a metre.
struct PipePlan : ConApplicazione, PlanFixture {
    std::shared_ptr<Database> job = piano.database();
    PlanContext& ctx = piano.contesto();

    // Pipe k runs from (x, y) along x for 3 m, then 3 m along y, in centimetres; its rows as stored.
    PipePlan() : PlanFixture(Lavoro::Schema) {
        ctx.UnitaDisegno = 100;
        dbc.OpenDrawingDb(ctx.NomeDBGraficoMAIN);
        dbc.SetCurrentLayer(QStringLiteral("ANDATA"));
        Transaction transaction(*job);
        ReticoloTubi reticolo(dbc, *job);
        for (int k = 0; k < Pipes; ++k) {
            reticolo.tubo(k, 2, {QStringLiteral("C1"), QStringLiteral("DBCMain"), 4},
                          {QStringLiteral("-1"), QStringLiteral("*"), 1});
        }
        transaction.commit();
        dbc.OpenDrawingDb(QString());
    }
};

// Each iteration splits another pipe, from the last drawn back, at the middle of its first line.
void BM_AgganciaTuboFootSplit10000Pipes(benchmark::State& state) {
    PipePlan plan;
    int k = Pipes - 1;
    for (auto _ : state) {
        double x = (k % 100) * 500.0 + 150, y = (k / 100) * 500.0 + 10;
        const PipeConnection::AggancioTubo r =
            PipeConnection::AgganciaTubo(plan.ctx, plan.ctx.NomeDBGraficoMAIN, 100, QStringLiteral("ANDATA"),
                                         plan.ctx.NomeFileLavoro, x, y, true, true);
        if (r.idNuovo.isEmpty()) {
            state.SkipWithError("no split");
            break;
        }
        --k;
    }
}
BENCHMARK(BM_AgganciaTuboFootSplit10000Pipes)->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace
