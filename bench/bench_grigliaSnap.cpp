// The OK of the grid dialog on a project window: the grid database made anew, the lines written, the
// plan redrawn with the grid shown, the ten settings stored. Expected under 200 ms for a 0.5 m grid over
// 1000 x 1000 m (4,002 lines); the 0.01 m grid (200,002 lines) is recorded for comparison.
#ifdef VENTILARI_BENCH_PROJECT

#include "FinestraSuMaster.h"
#include "drawing/ui/mPassiGrigliaESnap.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <benchmark/benchmark.h>

static void SettaggioGrigliaChiuso(benchmark::State& state) {
    const double passo = static_cast<double>(state.range(0)) / 100.0;
    FinestraSuMaster lavoro;
    mProgetto* w = lavoro.finestra.get();
    w->piano().Disegno().DimensioneDisegnoH = 1000;
    w->piano().Disegno().DimensioneDisegnoV = 1000;
    w->piano().Disegno().GrigliaAttiva = true;
    int giro = 0;
    for (auto _ : state) {
        // A node that moves each time, so that every OK draws the grid anew.
        const QString nodo = QString::number(0.1 * (1 + giro++ % 2));
        mPassiGrigliaESnap& d = w->dialogoGriglia();
        QTimer::singleShot(0, [&] {
            d.caselle[0]->setText(QString::number(passo));
            d.caselle[1]->setText(QString::number(passo));
            d.caselle[2]->setText(nodo);
            d.cmdOK->click();
        });
        w->mnImpostaGriglia_Click();
        benchmark::DoNotOptimize(w->piano().Disegno().PrimoNodoGrigliaX);
    }
    state.counters["lines"] = 2 * (1000 / passo + 1);
}
BENCHMARK(SettaggioGrigliaChiuso)->Arg(50)->Arg(1)->Unit(benchmark::kMillisecond);

#endif
