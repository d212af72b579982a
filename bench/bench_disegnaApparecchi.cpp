#ifdef VENTILARI_BENCH_DRAWING
#include "BenchApplication.h"
#include "core/JobFiles.h"
#include "core/modLingua.h"
#include "drawing/DisegnaApparecchiNellaZona.h"
#include "drawing/PlanContext.h"
#include "drawing/PosizioniApparecchi.h"
#include "platform/cad/DrawingControl.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// Laying out and drawing a large group must feel immediate: 200 units in well under 20 ms, the
// unit-heater database written to its files included.
namespace {

struct Lavoro {
    QTemporaryDir folder;
    QString main = JobFiles::drawingBasePath(folder.path(), QStringLiteral("DBCMain"));
    QString termo = JobFiles::drawingBasePath(folder.path(), QStringLiteral("DBCTermo"));
    QString zona;

    Lavoro() {
        DrawingStore dbc;
        dbc.CreateDrawingDb(main);
        dbc.SetCurrentLayer(QStringLiteral("ZONA"));
        dbc.BeginPolygon(QString(), 1, QString());
        zona = dbc.CurrentId().trimmed();
        for (auto [x, y] : {std::pair{0.0, 0.0}, {0.0, 60.0}, {80.0, 60.0}, {80.0, 0.0}}) {
            dbc.AddVertex(x, y);
        }
        dbc.OpenDrawingDb(QString());
    }

    // A unit-heater database as a new job has it: the blocks and the label style, nothing drawn.
    void nuovoTermo() {
        DrawingStore dbc;
        dbc.CreateDrawingDb(termo);
        for (const char* name : {"VENTILAROP", "VENTILAROSA", "VENTILAROSC", "ATTACCO"}) {
            dbc.BeginBlock(QLatin1String(name));
            dbc.AddCircle(QString(), 0, 0, 0.1);
            dbc.EndBlock();
        }
        dbc.DefineTextStyle(QStringLiteral("NUMERITERMO"), QStringLiteral("Arial"), 400, 0, 1);
        dbc.OpenDrawingDb(QString());
    }
};

void BM_DisegnaApparecchiNellaZona200(benchmark::State& state) {
    application();
    Lavoro lavoro;
    DrawingControl dbc;
    PlanContext ctx(dbc);
    const QString posizione = modLingua::TestoInLingua(state.range(0) ? 103 : 104, 0);
    std::vector<QString> a1, a2, app, testo, etichette;
    std::vector<std::int16_t> numeri;
    for (auto _ : state) {
        state.PauseTiming();
        lavoro.nuovoTermo();
        state.ResumeTiming();
        const bool ok = Apparecchi::DisegnaApparecchiNellaZona(
            ctx, lavoro.main, lavoro.termo, posizione, lavoro.zona, 1, 4, 200, QStringLiteral("TQ 45"), a1,
            a2, app, testo, 0, numeri, etichette, 12, 100, QStringLiteral("Tarvo"));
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
