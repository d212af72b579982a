// Saving and loading the analysed networks of a job: two networks of 10,000 segments each. Budget,
// in CPU time: the save under 1 s (every row written in one transaction), the load under 300 ms.
#include "core/Database.h"
#include "core/JobDatabase.h"
#include "network/AnalisiReti.h"
#include "support/network/NetworkTrees.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Members are built in this order and destroyed in reverse: the path needs the folder, and this
// hold on the database is released before the folder goes. The third root stays empty, so two
// trees fill the three places the save and the load take.
struct Lavoro {
    QTemporaryDir dir;
    QString percorso = dir.filePath(QStringLiteral("PrjVentilari.dat"));
    std::shared_ptr<Database> db;
    GeneratedNetwork andata = makeComb(10000, 1);
    GeneratedNetwork ritorno = makeRandomTree(10000, 2, 3);
    TrattiDalNodo terza;
    Lavoro() {
        JobDatabase::createFromSchema(percorso);
        db = JobDatabase::open(percorso);
        // The return tree takes network number 3, as the second network does in bench_calcoloReti.
        ritorno.setNetwork(3);
    }
    std::array<const TrattiDalNodo*, 3> radici() const {
        return {andata.radice.get(), ritorno.radice.get(), &terza};
    }
};

void BM_SalvaAnalisiReti(benchmark::State& state) {
    Lavoro lavoro;
    for (auto _ : state) {
        AnalisiReti::Salva(*lavoro.db, lavoro.radici());
    }
    state.counters["segments"] = lavoro.andata.tratti + lavoro.ritorno.tratti;
}
BENCHMARK(BM_SalvaAnalisiReti)->Unit(benchmark::kMillisecond);

void BM_CaricaAnalisiReti(benchmark::State& state) {
    Lavoro lavoro;
    AnalisiReti::Salva(*lavoro.db, lavoro.radici());
    for (auto _ : state) {
        std::array<TrattiDalNodo, 3> lette;
        AnalisiReti::Carica(*lavoro.db, {&lette[0], &lette[1], &lette[2]});
        benchmark::DoNotOptimize(lette[0].Count());
        state.PauseTiming();
        // The trees are emptied while the clock is stopped, last segment first (Remove counts from
        // 1), so that destroying the roots at the end of the iteration, which is timed, finds them
        // empty.
        for (auto& radice : lette) {
            while (radice.Count()) {
                radice.Remove(radice.Count());
            }
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CaricaAnalisiReti)->Unit(benchmark::kMillisecond);

} // namespace
