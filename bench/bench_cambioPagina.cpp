// Switching the project window's plan pages on a job whose plan holds 2,000 unit heaters and 12,139
// pipe lines: the pipe-drawing page and the unit-heater page shown in turn, each switch timed. The plan
// is read when the job opens and kept; a switch shows it again. Budget 50 ms CPU.
#ifdef VENTILARI_BENCH_PROJECT
#include "FinestraSuMaster.h"
#include "drawing/DrawingCursor.h"
#include "platform/cad/DrawingControl.h"
#include "project/PagineFinestra.h"

#include <benchmark/benchmark.h>

static void CambioPaginaDisegno(benchmark::State& state) {
    FinestraSuMaster lavoro;
    mProgetto* w = lavoro.finestra.get();
    // A 100 x 100 m area in centimetres, the units on a lattice of 2 m, the pipes on both networks.
    w->piano().NuovaArea({100, 1, QString(), 10000, 10000, 0, 0});
    DrawingControl& dbc = *w->DBC();
    {
        DrawingCursor::OpenDatabase termo(dbc, w->piano().percorsi().NomeDBGraficoTERMO);
        dbc.SetCurrentLayer(QStringLiteral("0"));
        for (int i = 0; i < 2000; ++i) {
            dbc.InsertBlock(QString(), QStringLiteral("VENTILAROP"), (i % 50) * 200.0, (i / 50) * 200.0, 100,
                            100, (i % 4) * 90.0, QString());
        }
        termo.close();
        DrawingCursor::OpenDatabase main(dbc, w->piano().percorsi().NomeDBGraficoMAIN);
        for (int i = 0; i < 12139; ++i) {
            dbc.SetCurrentLayer(QLatin1String(i % 2 ? "ANDATA" : "RITORNO"));
            const double x = (i % 110) * 90.0, y = (i / 110) * 90.0 + (i % 2) * 20.0;
            dbc.AddLine(QString(), x, y, x + 80, y);
        }
        main.close();
    }
    // The pipe-drawing page (side-bar button 5) and the unit-heater page (button 3).
    PagineFinestra& pagine = w->pagineFinestra();
    pagine.sdOptions_BtnClick(5);
    pagine.sdOptions_BtnClick(3);
    bool tubi = false;
    for (auto _ : state) {
        tubi = !tubi;
        pagine.sdOptions_BtnClick(tubi ? 5 : 3);
    }
    if (dbc.passes().empty()) {
        state.SkipWithError("the plan is not shown");
    }
}
BENCHMARK(CambioPaginaDisegno)->Unit(benchmark::kMillisecond);
#endif
