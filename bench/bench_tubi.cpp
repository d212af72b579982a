// The job side of the pipe network on a job of 10,000 stored two-line pipes: storing a drawn pipe, a pipe
// end following a moved unit while an analysed tree of about 10,000 segments is held, and writing the
// calculation rows of such a tree. Budgets in CPU time (a commit's flush to disk adds about 19 ms of
// wall time): SalvaTubo and AggiornaTubiCollegati under 5 ms, CreaTrattiCalcolo under 300 ms.
#ifdef VENTILARI_BENCH_NETWORK
#include "BenchApplication.h"
#include "ReticoloTubi.h"
#include "core/Database.h"
#include "network/RigheCalcolo.h"
#include "network/TubiCollegati.h"
#include "network/TubiDisegnati.h"
#include "network/core/TrattoRete.h"
#include "support/PlanFixture.h"
#include "support/network/NetworkTrees.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Pipes = 10000;
constexpr int Segments = 10000;

// The plan of a new job (PlanFixture). Pipe k runs from a free point along x for 3 m, then 3 m along y
// to the attachment "t<k>", in centimetres; the analysed supply tree holds about 10,000 segments, the
// first of which holds pipe 0.
struct PipeJob : ConApplicazione, PlanFixture {
    QString mainPath = piano.percorsi().NomeDBGraficoMAIN;
    std::shared_ptr<Database> job = piano.database();
    RigheCalcolo::RadiciRete radici;
    QString primoTubo;

    PipeJob() : PlanFixture(Lavoro::Schema) {
        dbc.OpenDrawingDb(mainPath);
        dbc.SetCurrentLayer(QStringLiteral("ANDATA"));
        Transaction transaction(*job);
        ReticoloTubi reticolo(dbc, *job);
        for (int k = 0; k < Pipes; ++k) {
            const QString id = reticolo.tubo(k, 2, {QStringLiteral("-1"), QStringLiteral("*"), 1},
                                             {QStringLiteral("t%1").arg(k), QStringLiteral("DBCTermo"), 3});
            if (k == 0) {
                primoTubo = id;
            }
        }
        transaction.commit();

        RigheCalcolo::NuoveRadici(radici);
        GeneratedNetwork rete = makeComb(Segments, 5);
        rete.primo().AddIDGrafico(primoTubo);
        radici[0] = std::move(rete.radice);
        RigheCalcolo::CreaTrattiCalcolo(*job, *radici[0]);
    }
};

void BM_SalvaTubo3Lines(benchmark::State& state) {
    PipeJob lavoro;
    NodoTubo inizio, fine;
    inizio.IdGraficoNodo = QStringLiteral("-1");
    inizio.DBGraficoNodo = QStringLiteral("*");
    inizio.TipoNodo = CodiceTipoNodo::PuntoLibero;
    fine.IdGraficoNodo = QStringLiteral("c1");
    fine.DBGraficoNodo = QStringLiteral("DBCMain");
    fine.TipoNodo = CodiceTipoNodo::Centrale;
    lavoro.dbc.OpenDrawingDb(lavoro.mainPath);
    int k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double y = -1000.0 * (++k);
        lavoro.dbc.AddLine(QString(), 0, y, 100, y);
        const QString id = lavoro.dbc.CurrentId().trimmed();
        lavoro.dbc.AddLine(id, 100, y, 100, y + 50);
        lavoro.dbc.AddLine(id, 100, y + 50, 200, y + 50);
        state.ResumeTiming();
        const int rows =
            TubiDisegnati::SalvaTubo(lavoro.dbc, lavoro.mainPath, *lavoro.job, id, 2, inizio, fine);
        if (rows != 3) {
            state.SkipWithError("not stored");
            break;
        }
    }
}
BENCHMARK(BM_SalvaTubo3Lines)->Unit(benchmark::kMillisecond)->Iterations(50);

// Each iteration moves the end of pipe 0 (on the attachment "t0") 10 cm and back again on the next.
void BM_AggiornaTubiCollegati10000Pipes(benchmark::State& state) {
    PipeJob lavoro;
    double y = 300;
    for (auto _ : state) {
        const double nuovo = y == 300 ? 310 : 300;
        const bool moved = TubiCollegati::AggiornaTubiCollegati(
            lavoro.dbc, lavoro.mainPath, *lavoro.job, lavoro.radici, 100,
            {QStringLiteral("t0"), QStringLiteral("DBCTermo"), 300, y, 300, nuovo});
        if (!moved) {
            state.SkipWithError("nothing moved");
            break;
        }
        y = nuovo;
    }
}
BENCHMARK(BM_AggiornaTubiCollegati10000Pipes)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_CreaTrattiCalcolo10000Segments(benchmark::State& state) {
    PipeJob lavoro;
    for (auto _ : state) {
        state.PauseTiming();
        lavoro.job->exec(QStringLiteral("DELETE FROM DatiTubiCalcolo"));
        lavoro.job->exec(QStringLiteral("DELETE FROM DatiIDGraficiTubi"));
        GeneratedNetwork rete = makeComb(Segments, 9);
        state.ResumeTiming();
        RigheCalcolo::CreaTrattiCalcolo(*lavoro.job, *rete.radice);
        state.PauseTiming();
        rete.radice.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreaTrattiCalcolo10000Segments)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
#endif
