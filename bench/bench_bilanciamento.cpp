// Sizing and balancing a network and taking its calculation-row values, as the calculation run does
// for each network. Budget: under 10 ms at 10,000 segments, growing about linearly (10,000 segments
// under 7 times 2,000), and within 2.5 times a bare pass over the same tree (BM_PassaggioNudo).
#include "TubiCampione.h"
#include "network/core/TrattoRete.h"
#include "support/network/NetworkTrees.h"

#include <benchmark/benchmark.h>

namespace {

// Every benchmark here runs at 2,000 and 10,000 segments.
void dimensioni(benchmark::internal::Benchmark* b) {
    b->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
}

// The tree a generator makes of that many segments, 40,000 kg/h in all (so the sample's largest pipe
// still carries the whole network): `dimensiona` runs on it at each iteration, then its calculation-row
// values are taken.
template <GeneratedNetwork (*genera)(std::int32_t, std::uint32_t), class Dimensiona>
void misura(benchmark::State& state, Dimensiona&& dimensiona) {
    GeneratedNetwork rete = genera(std::int32_t(state.range(0)), 5);
    suddividiPortata(*rete.radice, 40000, rete.terminali);
    std::vector<RisultatiTratto> righe;
    righe.reserve(std::size_t(rete.tratti));
    for (auto _ : state) {
        righe.clear();
        if (!dimensiona(*rete.radice)) {
            state.SkipWithError("the network could not be sized");
            return;
        }
        for (const TrattoRete& t : *rete.radice) {
            t.Salvadati(righe);
        }
        benchmark::DoNotOptimize(righe.data());
    }
}

template <GeneratedNetwork (*genera)(std::int32_t, std::uint32_t)>
void BM_Bilanciamento(benchmark::State& state) {
    const std::vector<TuboCatalogo>* tubi = tubiCampione(state);
    if (!tubi) {
        return;
    }
    misura<genera>(state, [tubi](TrattiDalNodo& radice) {
        radice.AzzeraCalcoliPrecedenti(true);
        return radice.Bilanciati(*tubi, 10);
    });
}

// The baseline the sizing is held against: one pass over the same tree doing the same per-segment
// reads and writes without the hydraulics (no catalogue search, no pressure-drop formula, no balancing
// across branches), then the same calculation-row values. Sizing and balancing stay within 2.5 times it.
template <GeneratedNetwork (*genera)(std::int32_t, std::uint32_t)>
void BM_PassaggioNudo(benchmark::State& state) {
    misura<genera>(state, [](TrattiDalNodo& radice) {
        visitaPreordine(radice, [](TrattoRete& t) {
            const double lunghezza = t.Lunghezza + t.CorrezLunghezza;
            t.Velocita = t.PortataAValle * 1e-4;
            t.DPTubo = lunghezza * 10 + (t.Curve + t.AltreCurve) * t.Velocita;
            t.DPAValle = t.TrattoTerminale ? t.DPTerminale : t.DPTubo;
            t.DPBilanciamento = 0;
            return PassoVisita::Scendi;
        });
        return true;
    });
}

BENCHMARK(BM_PassaggioNudo<makeComb>)->Name("BM_PassaggioNudo/comb")->Apply(dimensioni);
BENCHMARK(BM_PassaggioNudo<makeBinaryTree>)->Name("BM_PassaggioNudo/binary")->Apply(dimensioni);
BENCHMARK(BM_PassaggioNudo<makeChain>)->Name("BM_PassaggioNudo/chain")->Apply(dimensioni);

BENCHMARK(BM_Bilanciamento<makeComb>)->Name("BM_Bilanciamento/comb")->Apply(dimensioni);
BENCHMARK(BM_Bilanciamento<makeBinaryTree>)->Name("BM_Bilanciamento/binary")->Apply(dimensioni);
BENCHMARK(BM_Bilanciamento<makeChain>)->Name("BM_Bilanciamento/chain")->Apply(dimensioni);

} // namespace
