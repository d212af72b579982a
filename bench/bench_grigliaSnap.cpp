// The OK of the grid dialog on a project window: the grid database made anew, the lines written, the
// plan redrawn with the grid shown, the ten settings stored. Expected under 200 ms for the densest grid
// the dialog allows over 1000 x 1000 m (1.01 m: 1,982 lines). A denser one (0.01 m, a hundred million
// nodes) is refused with a message, answered OK, and the dialog cancelled: that refusal is timed too.
#ifdef VENTILARI_BENCH_PROJECT

#include "FinestraSuMaster.h"
#include "RispostaFissa.h"
#include "drawing/ui/mPassiGrigliaESnap.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cmath>

static void SettaggioGrigliaChiuso(benchmark::State& state) {
    const double passo = static_cast<double>(state.range(0)) / 100.0;
    FinestraSuMaster lavoro;
    const RisposteFisse ok(MsgBox::Ok);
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
            // A refused grid leaves the dialog open.
            if (!d.ChiusoConOK()) {
                d.cmdAnnulla->click();
            }
        });
        w->mnImpostaGriglia_Click();
        if (d.ChiusoConOK() != (state.range(0) == 101)) {
            state.SkipWithError("the grid was not taken or refused as expected");
            break;
        }
        benchmark::DoNotOptimize(w->piano().Disegno().PrimoNodoGrigliaX);
    }
    if (state.range(0) == 101) {
        state.counters["lines"] = 2 * (std::floor(1000 / passo) + 1);
    }
}
// 101: the 1.01 m grid drawn; 1: the 0.01 m grid refused.
BENCHMARK(SettaggioGrigliaChiuso)->Arg(101)->Arg(1)->Unit(benchmark::kMillisecond);

#endif
