// Sizing and balancing a network and taking its calculation-row values, as the calculation run does
// for each network. Budget: under 10 ms at 10,000 segments, and growing about linearly (10,000
// segments under 7 times 2,000).
#include "TubiCampione.h"
#include "network/core/TrattoRete.h"
#include "support/network/NetworkTrees.h"

#include <benchmark/benchmark.h>

namespace {

template <GeneratedNetwork (*genera)(std::int32_t, std::uint32_t)>
void BM_Bilanciamento(benchmark::State& state) {
    const std::vector<TuboCatalogo>* tubi = tubiCampione(state);
    if (!tubi) {
        return;
    }
    GeneratedNetwork rete = genera(std::int32_t(state.range(0)), 5);
    // 40,000 kg/h in all, so the sample's largest pipe still carries the whole network.
    suddividiPortata(*rete.radice, 40000, rete.terminali);
    std::vector<RisultatiTratto> righe;
    righe.reserve(std::size_t(rete.tratti));
    for (auto _ : state) {
        righe.clear();
        rete.radice->AzzeraCalcoliPrecedenti(true);
        if (!rete.radice->Bilanciati(*tubi, 10)) {
            state.SkipWithError("the network could not be sized");
            return;
        }
        for (const TrattoRete& t : *rete.radice) {
            t.Salvadati(righe);
        }
        benchmark::DoNotOptimize(righe.data());
    }
}

BENCHMARK(BM_Bilanciamento<makeComb>)
    ->Name("BM_Bilanciamento/comb")
    ->Arg(2000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bilanciamento<makeBinaryTree>)
    ->Name("BM_Bilanciamento/binary")
    ->Arg(2000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bilanciamento<makeChain>)
    ->Name("BM_Bilanciamento/chain")
    ->Arg(2000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

} // namespace
