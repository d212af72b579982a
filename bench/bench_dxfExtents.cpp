// Reading the extents of a large DXF background, as the drawing-area dialog does when the user picks
// a vector background: a control of its own opens the file, asks its extents and closes it.
#include "BenchApplication.h"
#include "platform/cad/DrawingControl.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <benchmark/benchmark.h>

namespace {

// A DXF of `n` lines spread over 1000 x 500 drawing units.
QString scriviDxfGrande(const QString& path, int n) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) {
        return QString();
    }
    QTextStream out(&f);
    out << "0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < n; ++i) {
        const double x = (i % 1000) * 1.0;
        const double y = (i / 1000 % 500) * 1.0;
        out << "0\nLINE\n8\nMURI\n10\n"
            << x << "\n20\n"
            << y << "\n30\n0\n11\n"
            << x + 0.75 << "\n21\n"
            << y + 0.5 << "\n31\n0\n";
    }
    out << "0\nENDSEC\n0\nEOF\n";
    return path;
}

void DxfExtents(benchmark::State& state) {
    application();
    QTemporaryDir dir;
    const QString file = scriviDxfGrande(dir.filePath(QStringLiteral("sfondo.dxf")), int(state.range(0)));
    for (auto _ : state) {
        DrawingControl appoggio;
        appoggio.SelectWorkArea(1);
        const int h = appoggio.OpenExternalDrawing(file);
        double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
        if (h >= 0) {
            appoggio.GetExternalExtMin(h, xmin, ymin);
            appoggio.GetExternalExtMax(h, xmax, ymax);
            appoggio.CloseExternalDrawing(h);
        }
        if (h < 0 || xmax - xmin <= 0) {
            state.SkipWithError("the DXF was not read");
            break;
        }
        benchmark::DoNotOptimize(xmax);
    }
}
// One iteration: the control keeps the drawing of a file it read (by name, time and size), so only the
// first read is what a user waits for.
BENCHMARK(DxfExtents)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
