// Filling the quick-selection results grid: the listing stored into RisultatiSelezioneRapida and the
// grid refreshed over it, as a calculation does. Expected well under 200 ms for 1,000 rows.
#ifdef VENTILARI_BENCH_SELECTION_UI

#include "BenchApplication.h"
#include "core/Database.h"
#include "core/JobDatabase.h"
#include "platform/grid/DataGrid.h"
#include "selection/SelezioneRapida.h"

#include <QSqlQueryModel>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// One transaction covers the clearing call and all n inserts, so a pass pays for a single commit
// instead of one per row. Row i gets its own model and output: i = 0 stores "TV0-2R 6P" with 3000,
// i = 999 stores "TV999-2R 6P" with 3999.
void scriviRighe(Database& lavoro, int n) {
    Transaction t(lavoro);
    SelezioneRapida::SvuotaRisultati(lavoro);
    for (int i = 0; i < n; ++i) {
        lavoro.exec(QStringLiteral(
                        "INSERT INTO RisultatiSelezioneRapida (Serie, Modello, NPoli, ResaVentilaro, TAria, "
                        "LivelloSonoro, Grandezza, PortataAria, Ranghi, VelocitaInt) "
                        "VALUES ('Tarvo', ?, 6, ?, 35.9, 51.5, ?, 2000, 2, 1)"),
                    {QStringLiteral("TV%1-2R 6P").arg(i), 3000 + i, i});
    }
    t.commit();
}

} // namespace

static void SelezioneRapidaRiempiGriglia(benchmark::State& state) {
    application();
    const int righe = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("PrjVentilari.dat"));
    JobDatabase::createFromSchema(path);
    std::shared_ptr<Database> lavoro = JobDatabase::open(path);
    // Declared before the grid, so it is destroyed after the view that points at it.
    QSqlQueryModel model;
    grid::DataGrid grid;
    grid.bind(&model);
    grid.setColonne({{"Serie", "Serie"},
                     {"Grandezza", "Grandezza"},
                     {"NPoli", "Poli"},
                     {"ResaVentilaro", "Resa [W]"},
                     {"TAria", "T Aria [C]"},
                     {"LivelloSonoro", "Livello sonoro:"}});
    grid.resize(640, 400);
    grid.show();
    for (auto _ : state) {
        {
            // The guard lives only in this inner block: it ends before the events are processed
            // below.
            grid::DataGrid::SospendiDisegno sospeso(grid);
            scriviRighe(*lavoro, righe);
            model.setQuery(SelezioneRapida::SqlRisultati(), lavoro->connection());
            // QSqlQueryModel may fetch a long result in batches, so the loading comes before the
            // columns are measured.
            grid.caricaTutto();
            grid.resizeColumnsToContents();
        }
        // Pending events run inside the timed pass, so the repaint they bring is counted.
        QApplication::processEvents();
        benchmark::DoNotOptimize(grid.righe());
    }
    // The grid lets go of the model first; the model then drops its query while the connection is
    // still open.
    grid.bind(nullptr);
    model.clear();
    state.SetItemsProcessed(state.iterations() * righe);
}
BENCHMARK(SelezioneRapidaRiempiGriglia)->Arg(1000)->Unit(benchmark::kMillisecond);

#endif
