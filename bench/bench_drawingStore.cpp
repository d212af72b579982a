/*
 * Measures loading, reopening, seeking in and saving the drawing databases behind the plan. Test
 * plans are generated on first use in one temporary folder and shared by the benchmarks that ask
 * for the same size, while the two mouse-move benchmarks build small working databases of their
 * own. A DrawingStore opens a database by its base path and closes it when given an empty one, and
 * a changed table is written at that close unless its writes are deferred in the shared
 * DrawingTableCache. What a benchmark leaves out of its figure is done before the loop or with the
 * timer paused.
 */
#include "core/JobFiles.h"
#include "platform/cad/DbaseFile.h"
#include "platform/cad/DrawingStore.h"
#include "platform/cad/DrawingTable.h"
#include "platform/cad/DrawingTableCache.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/time.h>

// The store must keep up with the plan editor, which opens and closes the working database on every
// mouse move, and with plans of many thousand records.
namespace {

// Created at the first call and kept for the whole process, so generated plans outlive the
// benchmark that made them; the folder is removed when the static is destroyed at exit.
QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

// A plan of `count` records: layers, pipes of several lines sharing an id, zone polygons with vertices.
QString plan(int count) {
    const QString base = JobFiles::drawingBasePath(folder().path(), QStringLiteral("Plan%1").arg(count));
    // The count is part of the name, so a file found here was generated earlier in this run at the
    // same size. Google Benchmark may call a function several times while it settles the number of
    // iterations, and this keeps the plan from being rebuilt at each call.
    if (QFile::exists(JobFiles::dbfPath(base))) {
        return base;
    }
    DrawingStore dbc;
    dbc.CreateDrawingDb(base);
    for (const char* layer : {"LOCALE", "MODIFICA", "PILASTRO", "ZONA", "VESTIZIONE", "ANDATARITORNO"}) {
        dbc.DefineLayer(QLatin1String(layer), 7, 0);
    }
    // The loop stops on the number of records, not on i, because one turn adds several. The total
    // can therefore end slightly above count.
    for (int i = 0; dbc.RecordCount() < count; ++i) {
        if (i % 10 == 0) {
            dbc.SetCurrentLayer(QStringLiteral("ZONA"));
            dbc.BeginPolygon(QString(), 1, QString());
            dbc.AddVertex(i, i);
            dbc.AddVertex(i, i + 5.5);
            dbc.AddVertex(i + 3.25, i + 5.5);
            dbc.AddVertex(i + 3.25, i);
        } else {
            dbc.SetCurrentLayer(QStringLiteral("ANDATARITORNO"));
            dbc.AddLine(QString(), i * 0.5, i * 0.25, i * 0.5 + 12.125, i * 0.25);
            // The first line is added without an id, so the store assigns one; passing it to the
            // second line makes both one pipe. For i = 4 the pipe goes from (2, 1) to (14.125, 1)
            // and then up to (14.125, 8).
            const QString pipe = dbc.CurrentId();
            dbc.AddLine(pipe, i * 0.5 + 12.125, i * 0.25, i * 0.5 + 12.125, i * 0.25 + 7);
        }
    }
    dbc.OpenDrawingDb(QString());
    return base;
}

// Given a null time, utimes sets the file's times to now and leaves its contents alone.
void touch(const QString& path) {
    ::utimes(QFile::encodeName(path).constData(), nullptr); // a new modification time: no longer "unchanged"
}

} // namespace

// Cold parse of the .dbf and .ndx pair.
static void DrawingLoadCold(benchmark::State& state) {
    const QString base = plan(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A new table for each pass, loaded without going through a store, so no parsed records
        // are reused. The system may still serve the file from its own cache.
        DrawingTable table;
        DbaseFile::load(base, table);
        benchmark::DoNotOptimize(table.size());
    }
}
BENCHMARK(DrawingLoadCold)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same through a control, the file changed on disk since it was loaded.
static void DrawingOpenChangedFile(benchmark::State& state) {
    const QString base = plan(static_cast<int>(state.range(0)));
    DrawingStore dbc;
    for (auto _ : state) {
        state.PauseTiming();
        // Repeated before each open, since after one pass the loaded table would again match the
        // file; the timer is paused so the call itself isn't counted.
        touch(JobFiles::dbfPath(base));
        state.ResumeTiming();
        dbc.OpenDrawingDb(base);
        dbc.OpenDrawingDb(QString());
    }
}
BENCHMARK(DrawingOpenChangedFile)->Arg(100000)->Unit(benchmark::kMillisecond);

// Opening a plan whose file hasn't changed. The open and close before the loop load the table, so
// the timed passes don't include that first parse.
static void DrawingReopenUnchanged(benchmark::State& state) {
    const QString base = plan(static_cast<int>(state.range(0)));
    DrawingStore dbc;
    dbc.OpenDrawingDb(base);
    dbc.OpenDrawingDb(QString());
    for (auto _ : state) {
        dbc.SelectWorkArea(1);
        dbc.OpenDrawingDb(base);
        dbc.OpenDrawingDb(QString());
    }
}
BENCHMARK(DrawingReopenUnchanged)->Arg(100000)->Unit(benchmark::kMicrosecond);

// What the plan editor does on a mouse move: open the working database, move the rubber line and the
// crosshair, close it (which writes it).
static void DrawingWorkingDatabaseMouseMove(benchmark::State& state) {
    const QString base = JobFiles::drawingBasePath(folder().path(), QStringLiteral("DBCAppoggio"));
    {
        DrawingStore dbc;
        dbc.CreateDrawingDb(base);
        dbc.DefineLayer(QStringLiteral("LINEA"), 1, 0);
        dbc.DefineLayer(QStringLiteral("CROCE"), 3, 0);
        dbc.DefineLayer(QStringLiteral("LineeVentilari"), 7, 1);
        dbc.BeginBlock(QStringLiteral("CENTRALE"));
        for (int i = 0; i < 4; ++i) {
            dbc.AddLine(QString(), -1, -1, 1, -1);
        }
        dbc.EndBlock();
        dbc.SetCurrentLayer(QStringLiteral("LINEA"));
        // The three lines get fixed ids so that the loop can find them again: the search key is
        // the letter E followed by the id, "Ea" for this one.
        dbc.AddLine(QStringLiteral("a"), 0, 0, 1, 1);
        dbc.SetCurrentLayer(QStringLiteral("CROCE"));
        dbc.AddLine(QStringLiteral("z"), 0, 0, 100, 0);
        dbc.AddLine(QStringLiteral("w"), 0, 0, 0, 100);
        dbc.OpenDrawingDb(QString());
    }
    DrawingStore dbc;
    double x = 0;
    for (auto _ : state) {
        // Moves on at each pass so that the edits carry new values. On the third pass x is 1.5:
        // line a ends at 1.5 across, the horizontal z lies at height 1.5 and the vertical w stands
        // at 1.5 across.
        x += 0.5;
        dbc.SelectWorkArea(1);
        dbc.OpenDrawingDb(base);
        dbc.Seek(QStringLiteral("Ea"));
        dbc.SetField(QStringLiteral("VX2"), QString::number(x));
        dbc.Seek(QStringLiteral("Ez"));
        dbc.SetField(QStringLiteral("VY1"), QString::number(x));
        dbc.SetField(QStringLiteral("VY2"), QString::number(x));
        dbc.Seek(QStringLiteral("Ew"));
        dbc.SetField(QStringLiteral("VX1"), QString::number(x));
        dbc.SetField(QStringLiteral("VX2"), QString::number(x));
        dbc.OpenDrawingDb(QString());
    }
}
BENCHMARK(DrawingWorkingDatabaseMouseMove)->Unit(benchmark::kMicrosecond);

// The same with the working database's writes deferred, as the project window marks it: the closes
// leave the changes in the loaded table, and the window's unload writes them.
static void DrawingWorkingDatabaseMouseMoveDeferred(benchmark::State& state) {
    const QString base = JobFiles::drawingBasePath(folder().path(), QStringLiteral("DBCAppoggioDiffuso"));
    {
        DrawingStore dbc;
        dbc.CreateDrawingDb(base);
        dbc.DefineLayer(QStringLiteral("LINEA"), 1, 0);
        dbc.DefineLayer(QStringLiteral("CROCE"), 3, 0);
        dbc.SetCurrentLayer(QStringLiteral("LINEA"));
        dbc.AddLine(QStringLiteral("a"), 0, 0, 1, 1);
        dbc.SetCurrentLayer(QStringLiteral("CROCE"));
        dbc.AddLine(QStringLiteral("z"), 0, 0, 100, 0);
        dbc.AddLine(QStringLiteral("w"), 0, 0, 0, 100);
        dbc.OpenDrawingDb(QString());
    }
    // Set only after the set-up has closed the database, so the starting records are already on
    // disk. The base path differs from the previous benchmark's, which keeps the deferral away
    // from it.
    DrawingTableCache::instance().setWriteDeferred(base, true);
    DrawingStore dbc;
    double x = 0;
    for (auto _ : state) {
        x += 0.5;
        dbc.SelectWorkArea(1);
        dbc.OpenDrawingDb(base);
        dbc.Seek(QStringLiteral("Ea"));
        dbc.SetField(QStringLiteral("VX2"), QString::number(x));
        dbc.Seek(QStringLiteral("Ez"));
        dbc.SetField(QStringLiteral("VY1"), QString::number(x));
        dbc.SetField(QStringLiteral("VY2"), QString::number(x));
        dbc.Seek(QStringLiteral("Ew"));
        dbc.SetField(QStringLiteral("VX1"), QString::number(x));
        dbc.SetField(QStringLiteral("VX2"), QString::number(x));
        dbc.OpenDrawingDb(QString());
    }
    // The pending changes are written outside the timing, and then the mark is lifted, because the
    // cache is shared by the process and a repeated call of this function must have its set-up
    // written normally.
    DrawingTableCache::instance().write(base);
    DrawingTableCache::instance().setWriteDeferred(base, false);
}
BENCHMARK(DrawingWorkingDatabaseMouseMoveDeferred)->Unit(benchmark::kMicrosecond);

// Seek by id: logarithmic in the number of records.
static void DrawingSeek(benchmark::State& state) {
    const QString base = plan(static_cast<int>(state.range(0)));
    DrawingStore dbc;
    dbc.OpenDrawingDb(base);
    const long count = dbc.RecordCount();
    long i = 0;
    for (auto _ : state) {
        // A stride of 7919, a prime, scatters the searches over the table instead of walking it in
        // order. With 1000 records i goes 919, 838, 757, and the first key is E0000000920. A
        // number that no id bears is simply a miss, timed like the rest.
        i = (i + 7919) % count;
        dbc.Seek(QStringLiteral("E%1").arg(i + 1, 10, 10, QLatin1Char('0')));
        benchmark::DoNotOptimize(dbc.Found());
    }
    dbc.OpenDrawingDb(QString());
}
// Sizes ten times apart show the growth: a logarithmic search gains a roughly constant amount per
// step, a linear one would take ten times as long.
BENCHMARK(DrawingSeek)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Times only the close that saves a large plan: opening it and editing a text happen while the
// timer is paused. The edit stays in the shared plan, but it changes neither the ids nor the
// number of records that the other benchmarks use.
static void DrawingCloseWithWrite(benchmark::State& state) {
    const QString base = plan(static_cast<int>(state.range(0)));
    DrawingStore dbc;
    for (auto _ : state) {
        state.PauseTiming();
        dbc.OpenDrawingDb(base);
        dbc.Seek(QStringLiteral("E"));
        dbc.SetField(QStringLiteral("TEXT"), QStringLiteral("changed"));
        state.ResumeTiming();
        dbc.OpenDrawingDb(QString());
    }
}
BENCHMARK(DrawingCloseWithWrite)->Arg(100000)->Unit(benchmark::kMillisecond);
