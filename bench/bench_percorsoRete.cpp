// The network analysis from drawn pipes. Budgets: in memory, the walk of both networks, their shaping,
// sizing and balancing on 10,000 segments under 10 ms, and 10,000 segments under 7 times 2,000; the whole
// "Analizza rete" on a job folder of that network (its rows, node numbers and saved trees written) under
// 1.5 s of CPU time.
//
// The argument of the in-memory benchmarks is the segments each of the two walks builds: 10000 is
// 10,000 segments in each network (20,000 in all), 5000 is 10,000 in all; the ratios are 10000 over 2000
// and 5000 over 1000.
#include "BenchApplication.h"
#include "TubiCampione.h"
#include "core/JobDatabase.h"
#include "core/JobFiles.h"
#include "drawing/PlanStep.h"
#include "network/AnalizzaReti.h"
#include "network/RigheCalcolo.h"
#include "network/core/PercorsoRete.h"
#include "platform/cad/DrawingControl.h"
#include "support/network/LavoroDisegnato.h"
#include "support/network/RetiDisegnate.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The sizes every in-memory benchmark runs at (segments per network).
void dimensioni(benchmark::internal::Benchmark* b) {
    for (const int n : {1000, 2000, 5000, 10000}) {
        b->Arg(n);
    }
    b->Unit(benchmark::kMillisecond);
}

template <ReteDisegnata::Forma forma> void BM_AnalisiInMemoria(benchmark::State& state) {
    const std::vector<TuboCatalogo>* tubi = tubiCampione(state);
    if (!tubi) {
        return;
    }
    const ReteDisegnata rete = GeneraReteDisegnata(forma, std::int32_t(state.range(0)), 7);
    const LineeInMemoria linee(rete.linee);
    const TerminaliInMemoria unita = rete.terminali();
    std::int64_t segmenti = 0;
    for (auto _ : state) {
        const PercorsoRete percorso(linee, unita, rete.u);
        std::int32_t prossimo = 1;
        std::unique_ptr<TrattiDalNodo> reti[2] = {std::make_unique<TrattiDalNodo>(),
                                                  std::make_unique<TrattiDalNodo>()};
        for (int r = 0; r < 2; ++r) {
            percorso.CostruisciRamo(0, 0, std::int16_t(2 + r), prossimo, *reti[r], nullptr);
            std::int32_t nodo = 2;
            for (TrattoRete& t : *reti[r]) {
                t.CompattaDiramazione();
                t.AssegnaNumerazioneEstremi(1, nodo);
            }
            reti[r]->AzzeraCalcoliPrecedenti(true);
            if (!reti[r]->Bilanciati(*tubi, 10)) {
                state.SkipWithError("the network could not be sized");
                return;
            }
        }
        segmenti = prossimo - 1;
        // The trees are released outside the timing: the window keeps them until the next analysis.
        state.PauseTiming();
        for (auto& r : reti) {
            r.reset();
        }
        state.ResumeTiming();
    }
    state.counters["segments"] = double(segmenti);
}
BENCHMARK(BM_AnalisiInMemoria<ReteDisegnata::Forma::Pettine>)
    ->Name("BM_AnalisiInMemoria/comb")
    ->Apply(dimensioni);
BENCHMARK(BM_AnalisiInMemoria<ReteDisegnata::Forma::Binaria>)
    ->Name("BM_AnalisiInMemoria/binary")
    ->Apply(dimensioni);
BENCHMARK(BM_AnalisiInMemoria<ReteDisegnata::Forma::Catena>)
    ->Name("BM_AnalisiInMemoria/chain")
    ->Apply(dimensioni);

// The walk of both networks alone, the sources in memory and the index built.
template <ReteDisegnata::Forma forma> void BM_PercorsoSolo(benchmark::State& state) {
    const ReteDisegnata rete = GeneraReteDisegnata(forma, std::int32_t(state.range(0)), 7);
    const LineeInMemoria linee(rete.linee);
    const TerminaliInMemoria unita = rete.terminali();
    for (auto _ : state) {
        const PercorsoRete percorso(linee, unita, rete.u);
        std::int32_t prossimo = 1;
        std::unique_ptr<TrattiDalNodo> reti[2] = {std::make_unique<TrattiDalNodo>(),
                                                  std::make_unique<TrattiDalNodo>()};
        for (int r = 0; r < 2; ++r) {
            percorso.CostruisciRamo(0, 0, std::int16_t(2 + r), prossimo, *reti[r], nullptr);
        }
        state.PauseTiming();
        for (auto& r : reti) {
            r.reset();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PercorsoSolo<ReteDisegnata::Forma::Pettine>)->Name("BM_PercorsoSolo/comb")->Apply(dimensioni);
BENCHMARK(BM_PercorsoSolo<ReteDisegnata::Forma::Binaria>)->Name("BM_PercorsoSolo/binary")->Apply(dimensioni);
BENCHMARK(BM_PercorsoSolo<ReteDisegnata::Forma::Catena>)->Name("BM_PercorsoSolo/chain")->Apply(dimensioni);

// The window's steps without a window: the analysis is one plan step as the window's (the drawing
// written once, at its commit); the redraw clears the view (and the walk's highlights) as the window's
// does; the grid and the views are not measured.
class FinestraMuta : public AnalisiDisegno::FinestraAnalisi {
public:
    FinestraMuta(DrawingControl& dbc, std::shared_ptr<Database> lavoro, const QString& main)
        : dbc_(dbc), lavoro_(std::move(lavoro)), main_(main) {}
    void EseguiPasso(const std::function<void()>& corpo) override {
        PlanStep passo(lavoro_, {main_});
        corpo();
        passo.commit();
    }
    void MostraRete(int) override {}
    void AggiornaGriglia() override {}
    void RidisegnaTutto() override { dbc_.ClearView(0); }

private:
    DrawingControl& dbc_;
    std::shared_ptr<Database> lavoro_;
    QString main_;
};

void BM_AnalizzaRetiLavoro(benchmark::State& state) {
    application();
    QTemporaryDir cartella;
    const QString percorso = JobFiles::jobDatabasePath(cartella.path());
    JobDatabase::createFromSchema(percorso);
    std::shared_ptr<Database> lavoro = JobDatabase::open(percorso);
    const QString main = JobFiles::drawingBasePath(cartella.path(), QStringLiteral("DBCMain"));
    DrawingControl dbc;
    ReteDisegnata rete = GeneraReteDisegnata(ReteDisegnata::Forma::Pettine, 10000, 7);
    ScriviReteDisegnata(rete, dbc, main, *lavoro);
    FinestraMuta finestra(dbc, lavoro, main);
    RigheCalcolo::RadiciRete radici;
    RigheCalcolo::NuoveRadici(radici);
    AnalisiDisegno::ContestoAnalisi c{dbc, main, *lavoro, rete.u, 0.2, finestra};
    for (auto _ : state) {
        // The messages take the default button of the program's built-in answerer.
        AnalisiDisegno::AnalizzaReti(c, radici);
    }
    state.counters["segments"] = double(radici[0]->Count() > 0 ? 10000 : 0);
}
BENCHMARK(BM_AnalizzaRetiLavoro)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
