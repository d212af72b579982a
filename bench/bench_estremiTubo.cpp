// The end click of a return pipe on a large plan: the paired-attachment search meets the unit's return
// attachment (a silent refusal that passes on), the walks of the supply-and-return and return pipe lines
// find nothing, then the return attachment is taken and asked whether a pipe ends on it. Budget: 20 ms
// a click on a plan of 20,000 pipe lines (10,000 stored two-line pipes) and 4,000 attachments.
#ifdef VENTILARI_BENCH_NETWORK
#include "BenchApplication.h"
#include "ReticoloTubi.h"
#include "core/Database.h"
#include "network/EstremiTubo.h"
#include "support/PlanFixture.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Pipes = 10000;
constexpr int Units = 2000;

// The plan of a new job (PlanFixture; its database kept open, as the project window keeps it) at 100
// drawing units a metre.
struct PlanWithPipesAndUnits : ConApplicazione, PlanFixture {
    std::shared_ptr<Database> job = piano.database();
    PlanContext& ctx = piano.contesto();
    QPointF lastReturn;

    // Pipes in a 100 x 100 lattice 5 m apart (centimetres), each 3 m along x then 3 m along y, on the
    // three pipe layers in turn; the units' attachments in a row above them.
    PlanWithPipesAndUnits() : PlanFixture(Lavoro::Schema) {
        ctx.UnitaDisegno = 100;

        static const char* const layers[] = {"ANDATARITORNO", "ANDATA", "RITORNO"};
        dbc.OpenDrawingDb(ctx.NomeDBGraficoMAIN);
        Transaction transaction(*job);
        ReticoloTubi reticolo(dbc, *job);
        for (int k = 0; k < Pipes; ++k) {
            dbc.SetCurrentLayer(QLatin1String(layers[k % 3]));
            reticolo.tubo(k, k % 3 + 1, {QString::number(k), QStringLiteral("DBCMain"), 7},
                          {QStringLiteral("-1"), QStringLiteral("*"), 1});
        }
        dbc.OpenDrawingDb(ctx.NomeDBGraficoTERMO);
        for (int u = 0; u < Units; ++u) {
            const double x = u * 100.0, y = 60000;
            dbc.InsertBlock(QString(), QStringLiteral("ATTACCO"), x, y, 100, 100, 0, QStringLiteral("R"));
            const QString ritorno = dbc.CurrentId().trimmed();
            dbc.InsertBlock(QString(), QStringLiteral("ATTACCO"), x + 50, y, 100, 100, 0,
                            QStringLiteral("A"));
            job->exec(
                QStringLiteral("INSERT INTO DatiGraficiVentilari (id_graficoAttacco1, id_graficoAttacco2, "
                               "NumeroVentilaro) VALUES (?, ?, ?)"),
                {ritorno, dbc.CurrentId().trimmed(), u + 1});
            lastReturn = QPointF(x, y);
        }
        transaction.commit();
        dbc.OpenDrawingDb(QString());
    }
};

// The same end click each time: nothing is written, so every iteration walks the same plan.
void BM_AgganciaEstremoTuboReturnEnd20000Lines4000Attachments(benchmark::State& state) {
    PlanWithPipesAndUnits plan;
    NodoTubo inizio;
    inizio.IdGraficoNodo = QStringLiteral("1");
    inizio.DBGraficoNodo = QStringLiteral("DBCMain");
    inizio.TipoNodo = CodiceTipoNodo::SuTuboRitorno;
    const TuboInCorso tubo{{CircuitoTubo::Ritorno, FaseTubo::Fine}, {inizio, NodoTubo{}}, 1, std::nullopt};
    for (auto _ : state) {
        double x = plan.lastReturn.x() + 5, y = plan.lastReturn.y() + 5;
        const EstremiTubo::Aggancio a = EstremiTubo::AgganciaEstremoTubo(plan.ctx, *plan.job, tubo, x, y);
        if (!a.agganciato || a.nodo.TipoNodo != CodiceTipoNodo::AttaccoVentilaro) {
            state.SkipWithError("the return attachment was not taken");
            break;
        }
    }
}
BENCHMARK(BM_AgganciaEstremoTuboReturnEnd20000Lines4000Attachments)->Unit(benchmark::kMillisecond);

} // namespace
#endif
