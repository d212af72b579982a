#include "BenchApplication.h"
#include "core/Database.h"
#include "drawing/PlanZones.h"
#include "support/PlanFixture.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Zones = 1000;
constexpr int PipeRowsPerZone = 10; // 10,000 DatiTubi rows in all

// A large job on the plan of a new one (PlanFixture): 1,000 zones of 10 × 10 in rows of 40, each with a
// unit-heater group of two drawn units and four pipes of 3, 3, 2 and 2 lines on their four attachments.
struct BigJob : ConApplicazione, PlanFixture {
    PlanContext& ctx = piano.contesto();
    std::shared_ptr<Database> db = piano.database();

    BigJob() : PlanFixture(Lavoro::Schema) {
        dbc.OpenDrawingDb(ctx.NomeDBGraficoMAIN);
        Transaction transaction(*db);
        for (int k = 0; k < Zones; ++k) {
            addZone(k);
        }
        transaction.commit();
        dbc.OpenDrawingDb(QString());
    }

    static double left(int k) { return (k % 40) * 10.0; }
    static double bottom(int k) { return (k / 40) * 10.0; }

    // The zone's rectangle, rows, units and pipes; the main database must be open.
    void addZone(int k) {
        const QString z = QStringLiteral("Z%1").arg(k);
        dbc.SetCurrentLayer(QStringLiteral("ZONA"));
        dbc.BeginPolygon(z, 1, QString());
        dbc.AddVertex(left(k), bottom(k));
        dbc.AddVertex(left(k), bottom(k) + 10);
        dbc.AddVertex(left(k) + 10, bottom(k) + 10);
        dbc.AddVertex(left(k) + 10, bottom(k));
        db->exec(QStringLiteral("INSERT INTO DatiZone (id_grafico) VALUES (?)"), {z});
        const qint64 group =
            db->insert(QStringLiteral("INSERT INTO DatiVentilari (id_grafico) VALUES (?)"), {z});
        dbc.SetCurrentLayer(QStringLiteral("ANDATARITORNO"));
        int lines[] = {3, 3, 2, 2};
        for (int unit = 0; unit < 2; ++unit) {
            const QString a1 = QStringLiteral("A%1_%2_1").arg(k).arg(unit);
            const QString a2 = QStringLiteral("A%1_%2_2").arg(k).arg(unit);
            db->exec(QStringLiteral("INSERT INTO DatiGraficiVentilari (ID_Ventilaro, id_graficoAttacco1, "
                                    "id_graficoAttacco2) VALUES (?, ?, ?)"),
                     {group, a1, a2});
            for (int end = 0; end < 2; ++end) {
                const QString pipe = QStringLiteral("T%1_%2_%3").arg(k).arg(unit).arg(end);
                for (int i = 0; i < lines[unit * 2 + end]; ++i) {
                    dbc.AddLine(pipe, left(k) + i, bottom(k), left(k) + i + 1, bottom(k));
                    db->exec(
                        QStringLiteral("INSERT INTO DatiTubi (id_grafico, id_graficoNodoI, DBGraficoNodoI, "
                                       "id_graficoNodoF, DBGraficoNodoF) VALUES (?, 'N', 'DBCMain', ?, "
                                       "'DBCTermo')"),
                        {pipe, end == 0 ? a1 : a2});
                }
            }
        }
    }
};
static_assert(3 + 3 + 2 + 2 == PipeRowsPerZone);

} // namespace

// The zone command reads every zone at each click: on a plan of 1,000 zones it must stay under 20 ms.
static void LeggiZoneOnThousandZones(benchmark::State& state) {
    BigJob job;
    for (auto _ : state) {
        const auto zones = PlanZones::LeggiZone(job.ctx, job.ctx.NomeDBGraficoMAIN);
        benchmark::DoNotOptimize(zones.data());
    }
}
BENCHMARK(LeggiZoneOnThousandZones)->Unit(benchmark::kMillisecond);

// Deleting one zone with its two units and four pipes in a job of 1,000 zones and 10,000 pipe rows:
// under 100 ms. The zone is put back, untimed, after each deletion.
static void CancellaZonaInABigJob(benchmark::State& state) {
    BigJob job;
    int k = 0;
    for (auto _ : state) {
        QString id;
        const bool deleted = PlanZones::CancellaZona(job.ctx, job.ctx.NomeDBGraficoMAIN, BigJob::left(k) + 5,
                                                     BigJob::bottom(k) + 5, id);
        state.PauseTiming();
        if (!deleted) {
            state.SkipWithError("no zone under the point");
            break;
        }
        job.dbc.OpenDrawingDb(job.ctx.NomeDBGraficoMAIN);
        job.addZone(k);
        job.dbc.OpenDrawingDb(QString());
        k = (k + 37) % Zones;
        state.ResumeTiming();
    }
}
BENCHMARK(CancellaZonaInABigJob)->Unit(benchmark::kMillisecond);
