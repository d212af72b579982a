// Shaping an analysed network: merging chains, numbering the nodes and writing the numbers, as the
// analysis does once per network. Budget: under 10 ms at 10,000 segments, and growing about linearly
// (10,000 segments under 7 times 2,000).
#include "network/core/TrattoRete.h"
#include "support/network/NetworkTrees.h"

#include <benchmark/benchmark.h>
#include <optional>
#include <vector>

namespace {

// Counts the numbers instead of drawing them: the plan's own cost is the drawing store's benchmark.
struct ContaNumeri : UscitaNumeriRete {
    std::int64_t numeri = 0;
    void ScriviNumero(double, double, double, const QString& testo) override { numeri += testo.size(); }
};

// Generates a tree untimed, then times its shaping. From memory: the caches are emptied first by writing a
// buffer larger than the processor's last-level cache, so that no part of the tree is still held there.
template <GeneratedNetwork (*genera)(std::int32_t, std::uint32_t), bool daMemoria>
void formaRete(benchmark::State& state) {
    const auto tratti = std::int32_t(state.range(0));
    std::vector<char> scarto(daMemoria ? std::size_t(96) << 20 : 0);
    char giro = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<GeneratedNetwork> rete = genera(tratti, 11);
        ContaNumeri uscita;
        if (daMemoria) {
            ++giro;
            for (std::size_t i = 0; i < scarto.size(); i += 64) {
                scarto[i] = giro;
            }
            benchmark::ClobberMemory();
        }
        state.ResumeTiming();
        TrattoRete& primo = rete->primo();
        primo.CompattaDiramazione();
        std::int32_t prossimo = 2;
        primo.AssegnaNumerazioneEstremi(1, prossimo);
        primo.VisualizzaNumerazioneEstremi(true, 0.2, 0.3, uscita);
        benchmark::DoNotOptimize(uscita.numeri);
        // The whole generated network goes untimed: its table of drawn lines too, not the tree alone.
        state.PauseTiming();
        rete.reset();
        state.ResumeTiming();
    }
}

template <GeneratedNetwork (*genera)(std::int32_t, std::uint32_t)>
void BM_FormaRete(benchmark::State& state) {
    formaRete<genera, false>(state);
}

// A chain merges once per pipe: the worst case of the merges.
BENCHMARK(BM_FormaRete<makeChain>)
    ->Name("BM_FormaRete/chain")
    ->Arg(2000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
// A main with a unit every few metres: the usual shape of a job.
BENCHMARK(BM_FormaRete<makeComb>)
    ->Name("BM_FormaRete/comb")
    ->Arg(2000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormaRete<makeBinaryTree>)
    ->Name("BM_FormaRete/binary")
    ->Arg(2000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

// The same shaping on a tree that no cache holds any more, as after the reads of a large job: at every
// size each segment then comes from memory, so the 10,000/2,000 ratio shows how the work grows, apart
// from the small tree still sitting in the core's cache from being generated in the benchmark above.
template <GeneratedNetwork (*genera)(std::int32_t, std::uint32_t)>
void BM_FormaReteDaMemoria(benchmark::State& state) {
    formaRete<genera, true>(state);
}
BENCHMARK(BM_FormaReteDaMemoria<makeChain>)
    ->Name("BM_FormaReteDaMemoria/chain")
    ->Arg(2000)
    ->Arg(10000)
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormaReteDaMemoria<makeComb>)
    ->Name("BM_FormaReteDaMemoria/comb")
    ->Arg(2000)
    ->Arg(10000)
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormaReteDaMemoria<makeBinaryTree>)
    ->Name("BM_FormaReteDaMemoria/binary")
    ->Arg(2000)
    ->Arg(10000)
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

// Releasing a network of any shape without recursion.
void BM_RilasciaCatena(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<GeneratedNetwork> rete = makeChain(std::int32_t(state.range(0)), 3);
        state.ResumeTiming();
        rete->radice.reset();
        state.PauseTiming();
        rete.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RilasciaCatena)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
