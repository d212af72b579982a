#ifdef VENTILARI_BENCH_DRAWING
#include "BenchApplication.h"
#include "core/modLingua.h"
#include "drawing/DisegnaApparecchiNellaZona.h"
#include "drawing/PosizioniApparecchi.h"
#include "support/PlanFixture.h"

#include <benchmark/benchmark.h>

// Laying out and drawing a large group must feel immediate: 200 units in well under 20 ms, the
// unit-heater database written to its files included.
namespace {

// The plan of a new job (PlanFixture) with one zone in the main drawing.
struct Lavoro : ConApplicazione, PlanFixture {
    QString zona;

    Lavoro() : PlanFixture(PlanFixture::Lavoro::Schema) {
        dbc.OpenDrawingDb(piano.percorsi().NomeDBGraficoMAIN);
        dbc.SetCurrentLayer(QStringLiteral("ZONA"));
        dbc.BeginPolygon(QString(), 1, QString());
        zona = dbc.CurrentId().trimmed();
        for (auto [x, y] : {std::pair{0.0, 0.0}, {0.0, 60.0}, {80.0, 60.0}, {80.0, 0.0}}) {
            dbc.AddVertex(x, y);
        }
        dbc.OpenDrawingDb(QString());
    }

    // The unit-heater database as a new job has it: the blocks and the label style, nothing drawn.
    void nuovoTermo() { DatabaseGrafici::CreaDatabaseTermo(dbc, piano.percorsi().NomeDBGraficoTERMO); }
};

void BM_DisegnaApparecchiNellaZona200(benchmark::State& state) {
    Lavoro lavoro;
    PlanContext& ctx = lavoro.piano.contesto();
    const QString posizione = modLingua::TestoInLingua(state.range(0) ? 103 : 104, 0);
    std::vector<QString> a1, a2, app, testo, etichette;
    std::vector<std::int16_t> numeri;
    for (auto _ : state) {
        state.PauseTiming();
        lavoro.nuovoTermo();
        state.ResumeTiming();
        const bool ok = Apparecchi::DisegnaApparecchiNellaZona(
            ctx, ctx.NomeDBGraficoMAIN, ctx.NomeDBGraficoTERMO, posizione, lavoro.zona, 1, 4, 200,
            QStringLiteral("TQ 45"), a1, a2, app, testo, 0, numeri, etichette, 12, 100,
            QStringLiteral("Tarvo"));
        if (!ok) {
            state.SkipWithError("nothing drawn");
            break;
        }
    }
}
// 1: ceiling grid, 0: wall rows.
BENCHMARK(BM_DisegnaApparecchiNellaZona200)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_DisponiApparecchi200(benchmark::State& state) {
    PosizioniApparecchi::Disposizione d;
    d.zona = {0, 8000, 0, 6000};
    d.installazione = PosizioniApparecchi::Installazione::Parete;
    d.Allineamento = 1;
    d.NumeroFile = 4;
    d.NumeroApparecchi = 200;
    d.UnitaDisegno = 100;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PosizioniApparecchi::Disponi(d));
    }
}
BENCHMARK(BM_DisponiApparecchi200)->Unit(benchmark::kMicrosecond);

} // namespace
#endif
