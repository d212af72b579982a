// Switching the project window's plan pages on a job whose plan holds 2,000 unit heaters and 12,139
// pipe lines: the pipe-drawing page and the unit-heater page shown in turn, each switch timed; and the
// first switch after the job opens. The plan is read when the job opens and kept; a switch shows it
// again. Budget 50 ms CPU, the first switch included.
#ifdef VENTILARI_BENCH_PROJECT
#include "FinestraSuMaster.h"
#include "drawing/DrawingCursor.h"
#include "platform/cad/DrawingControl.h"
#include "platform/cad/DrawingTableCache.h"
#include "project/PagineFinestra.h"

#include <QFile>
#include <QImage>
#include <QTextStream>
#include <benchmark/benchmark.h>
#include <optional>

namespace {

// A DXF of 100,000 short lines over the 100 x 100 m area, in centimetres.
QString scriviSfondoVettoriale(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) {
        return QString();
    }
    QTextStream out(&f);
    out << "0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < 100000; ++i) {
        const double x = (i % 400) * 25.0, y = (i / 400) * 40.0;
        out << "0\nLINE\n8\nMURI\n10\n"
            << x << "\n20\n"
            << y << "\n30\n0\n11\n"
            << x + 20 << "\n21\n"
            << y + 30 << "\n31\n0\n";
    }
    out << "0\nENDSEC\n0\nEOF\n";
    return file;
}

// A scanned plan of 4,000 x 4,000 pixels.
QString scriviSfondoRaster(const QString& file) {
    QImage picture(4000, 4000, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int y = 0; y < 4000; y += 40) {
        for (int x = 0; x < 4000; ++x) {
            picture.setPixel(x, y, qRgb(0, 0, 0));
        }
    }
    return picture.save(file, "PNG") ? file : QString();
}

// A 100 x 100 m area in centimetres, the units on a lattice of 2 m, the pipes on both networks; the
// background none (1), a picture (2) or a vector drawing (3).
void disegnaLavoro(mProgetto& w, std::int16_t sfondo = 1, const QString& file = QString()) {
    w.piano().NuovaArea({100, sfondo, file, 10000, 10000, 0, 0});
    DrawingControl& dbc = *w.DBC();
    DrawingCursor::OpenDatabase termo(dbc, w.piano().percorsi().NomeDBGraficoTERMO);
    dbc.SetCurrentLayer(QStringLiteral("0"));
    for (int i = 0; i < 2000; ++i) {
        dbc.InsertBlock(QString(), QStringLiteral("VENTILAROP"), (i % 50) * 200.0, (i / 50) * 200.0, 100, 100,
                        (i % 4) * 90.0, QString());
    }
    termo.close();
    DrawingCursor::OpenDatabase main(dbc, w.piano().percorsi().NomeDBGraficoMAIN);
    for (int i = 0; i < 12139; ++i) {
        dbc.SetCurrentLayer(QLatin1String(i % 2 ? "ANDATA" : "RITORNO"));
        const double x = (i % 110) * 90.0, y = (i / 110) * 90.0 + (i % 2) * 20.0;
        dbc.AddLine(QString(), x, y, x + 80, y);
    }
    main.close();
}

// The pipe-drawing page (side-bar button 5) and the unit-heater page (button 3).
constexpr int PaginaTubi = 5;
constexpr int PaginaVentilari = 3;

// The job drawn with that background on a new window; both pages shown once, then switched in turn,
// each switch timed. Whether the plan and the background are shown at the end.
bool alterna(benchmark::State& state, std::int16_t sfondo) {
    FinestraSuMaster lavoro;
    mProgetto* w = lavoro.finestra.get();
    QString file;
    if (sfondo == 2) {
        file = scriviSfondoRaster(lavoro.dir.filePath(QStringLiteral("pianta.png")));
    } else if (sfondo == 3) {
        file = scriviSfondoVettoriale(lavoro.dir.filePath(QStringLiteral("pianta.dxf")));
    }
    disegnaLavoro(*w, sfondo, file);
    w->piano().Disegno().MostraSfondo = true;
    PagineFinestra& pagine = w->pagineFinestra();
    pagine.sdOptions_BtnClick(PaginaTubi);
    pagine.sdOptions_BtnClick(PaginaVentilari);
    bool tubi = false;
    for (auto _ : state) {
        tubi = !tubi;
        pagine.sdOptions_BtnClick(tubi ? PaginaTubi : PaginaVentilari);
    }
    return !w->DBC()->passes().empty() && w->piano().Disegno().OpzioneSfondo == sfondo;
}

void CambioPaginaDisegno(benchmark::State& state) {
    if (!alterna(state, 1)) {
        state.SkipWithError("the plan is not shown");
    }
}
BENCHMARK(CambioPaginaDisegno)->Unit(benchmark::kMillisecond);

// The same with the area's background a picture (2) or a vector drawing (3) shown: the file is
// unchanged between the switches.
void CambioPaginaDisegnoSfondo(benchmark::State& state) {
    if (!alterna(state, std::int16_t(state.range(0)))) {
        state.SkipWithError("the plan or its background is not shown");
    }
}
BENCHMARK(CambioPaginaDisegnoSfondo)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// Each iteration opens a window on a new copy of the job folder (none of its drawings read yet), as
// opening the job does, outside the timing; only the first page switch is timed.
void PrimoCambioPaginaDisegno(benchmark::State& state) {
    std::optional<FinestraSuMaster> origine(std::in_place);
    disegnaLavoro(*origine->finestra);
    origine->finestra.reset();
    TabellaProgetti::instance().Azzera();
    bool mostrato = true;
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<FinestraSuMaster> lavoro(std::in_place, origine->cartella);
        mProgetto* w = lavoro->finestra.get();
        state.ResumeTiming();
        w->pagineFinestra().sdOptions_BtnClick(PaginaTubi);
        state.PauseTiming();
        mostrato = mostrato && !w->DBC()->passes().empty();
        const QString cartella = lavoro->cartella + QLatin1Char('/');
        lavoro.reset();
        // The copy's drawings leave the process's loaded tables with it.
        for (const char* disegno : {"DBCMain", "DBCTermo", "DBCGrid", "DBCAppoggio"}) {
            DrawingTableCache::instance().discard(cartella + QLatin1String(disegno));
        }
        state.ResumeTiming();
    }
    if (!mostrato) {
        state.SkipWithError("the plan is not shown");
    }
}
BENCHMARK(PrimoCambioPaginaDisegno)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
#endif
