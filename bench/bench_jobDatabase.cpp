#include "BenchApplication.h"
#include "core/Database.h"
#include "core/JobDatabase.h"
#include "core/JobFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// A new job: the master copied into the job folder, then opened as every job is opened (version
// record read, schema checked). The user waits for this when creating a job: it must stay well under
// 50 ms.
static void NewJobFromMasterAndOpen(benchmark::State& state) {
    application();
    QTemporaryDir dir;
    const QString master = dir.filePath(QStringLiteral("Master.dat"));
    JobDatabase::createFromSchema(master);
    int n = 0;
    for (auto _ : state) {
        const QString folder = dir.filePath(QStringLiteral("Lavoro%1").arg(++n));
        QDir().mkpath(folder);
        const QString job = JobFiles::jobDatabasePath(folder);
        QFile::copy(master, job);
        auto db = JobDatabase::open(job);
        const auto version = JobDatabase::versionInfo(*db);
        JobDatabase::checkSchema(*db);
        benchmark::DoNotOptimize(version.isCurrent());
    }
}
BENCHMARK(NewJobFromMasterAndOpen)->Unit(benchmark::kMillisecond);

// A lookup by a drawing id, the commonest statement on the plan.
static void LookupByDrawingId(benchmark::State& state) {
    application();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("PrjVentilari.dat"));
    JobDatabase::createFromSchema(path);
    auto db = JobDatabase::open(path);
    {
        Transaction transaction(db);
        for (int i = 0; i < 2000; ++i) {
            db->exec(QStringLiteral(
                         "INSERT INTO DatiTubi (id_grafico, OrdineTubo, OrdineSegmento) VALUES (?, ?, 1)"),
                     {QStringLiteral("%1A").arg(i, 0, 16), i});
        }
        transaction.commit();
    }
    int i = 0;
    for (auto _ : state) {
        Query q = db->query(QStringLiteral("SELECT * FROM DatiTubi WHERE id_grafico = ?"),
                            {QStringLiteral("%1A").arg(++i % 2000, 0, 16)});
        benchmark::DoNotOptimize(q.next());
    }
}
BENCHMARK(LookupByDrawingId)->Unit(benchmark::kMicrosecond);

// Emptying a job's plan rows when its drawing area changes: 1,000 zones with their groups and 10,000
// pipe rows, under 100 ms. The rows are put back outside the timing.
static void ClearPlanRows1000Zones10000Pipes(benchmark::State& state) {
    application();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("PrjVentilari.dat"));
    JobDatabase::createFromSchema(path);
    auto db = JobDatabase::open(path);
    auto riempi = [&] {
        Transaction t(db);
        for (int i = 1; i <= 1000; ++i) {
            db->exec(QStringLiteral("INSERT INTO DatiZone (Zona) VALUES (?)"), {i});
            db->exec(QStringLiteral("INSERT INTO DatiVentilari (id_zona) VALUES (?)"), {i});
        }
        for (int i = 0; i < 10000; ++i) {
            db->exec(QStringLiteral("INSERT INTO DatiTubi DEFAULT VALUES"));
        }
        t.commit();
    };
    for (auto _ : state) {
        state.PauseTiming();
        riempi();
        state.ResumeTiming();
        JobDatabase::clearPlanRows(*db);
    }
}
BENCHMARK(ClearPlanRows1000Zones10000Pipes)->Unit(benchmark::kMillisecond);
