/*
 * Times the filling of a data grid from a table of 10,000 rows, and the moving of the highlight
 * from one zone of a plan to the next. The grid benchmark binds a table model on a temporary job
 * database and reloads it on each pass. The other two each draw their own copy of one large plan,
 * then time the highlight change and the repainting separately.
 */
#include "BenchApplication.h"
#include "core/Database.h"
#include "core/JobDatabase.h"
#include "core/JobFiles.h"
#include "drawing/RiempimentoZone.h"
#include "platform/cad/DrawingControl.h"
#include "platform/grid/DataGrid.h"
#include "project/GriglieDati.h"

#include <QSqlTableModel>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Filling the pipe grid of a network of 10,000 segments: reading every row, laying out the columns and
// painting the first screenful with its styles and formats.
void BM_GrigliaTubiRiempita(benchmark::State& state) {
    application();
    QTemporaryDir dir;
    const QString path = JobFiles::jobDatabasePath(dir.path());
    JobDatabase::createFromSchema(path);
    auto db = JobDatabase::open(path);
    {
        Transaction transaction(*db);
        // Every seventh row has TuboImposto at 1 (7, 14, up to 9996: 1,428 rows), so the fill
        // meets both values.
        for (int i = 1; i <= 10000; ++i) {
            db->exec("INSERT INTO DatiTubiCalcolo (ID_Tratto, Nodi, LunghezzaTot, CorrLunghezza, AltreCurve, "
                     "NomeTubo, DNTubo, Portata, Velocita, DPBil, DPTermo, DPTubo, DPValle, TuboImposto) "
                     "VALUES (?, ?, ?, 0, 2, 'Acciaio', '25', 0.5, 0.8, 100, 2000, 300, 5000, ?)",
                     {i, QStringLiteral("%1-%2").arg(i).arg(i + 1), i * 0.137, i % 7 == 0 ? 1 : 0});
        }
        transaction.commit();
    }
    QSqlTableModel model(nullptr, db->connection());
    model.setTable(QStringLiteral("DatiTubiCalcolo"));
    model.setEditStrategy(QSqlTableModel::OnManualSubmit);
    grid::DataGrid griglia;
    griglia.resize(1000, 300);
    griglia.bind(&model);
    griglia.setColonne(GriglieDati::Colonne(GriglieDati::ColonneTubi()));
    GriglieDati::DefinisciStiliTubi(griglia);
    griglia.setStileCelle(GriglieDati::StileCelleTubi(griglia));
    for (auto _ : state) {
        model.select();
        // QSqlTableModel may fetch a result in batches, so select() alone need not bring in every
        // row; the rest is loaded before grab() paints the visible part.
        griglia.caricaTutto();
        benchmark::DoNotOptimize(griglia.viewport()->grab());
    }
    state.counters["rows"] = griglia.righe();
}
BENCHMARK(BM_GrigliaTubiRiempita)->Unit(benchmark::kMillisecond);

// A plan of 1,000 zones and 10,000 pipe lines.
struct PianoGrande {
    // Declared first: path is built from it, and members are destroyed in reverse order, so the
    // folder outlives the control that uses its files.
    QTemporaryDir dir;
    DrawingControl dbc;
    QString path = JobFiles::drawingBasePath(dir.path(), QStringLiteral("DBCMain"));

    PianoGrande() {
        dbc.CreateDrawingDb(path);
        dbc.DefineLayer(QStringLiteral("ZONA"), 3, 0);
        dbc.DefineLayer(QStringLiteral("ANDATA"), 1, 0);
        for (int k = 0; k < 1000; ++k) {
            // Zones stand 40 to a row, 9 wide at a step of 10: k = 41 starts at (10, 10). Its ten
            // lines run from y = 11 to 18 at x = 10 to 14.5, inside the outline.
            const double x = (k % 40) * 10.0;
            const double y = (k / 40) * 10.0;
            dbc.SetCurrentLayer(QStringLiteral("ZONA"));
            dbc.BeginPolygon(QStringLiteral("Z%1").arg(k), 1, QString());
            dbc.AddVertex(x, y);
            dbc.AddVertex(x, y + 9);
            dbc.AddVertex(x + 9, y + 9);
            dbc.AddVertex(x + 9, y);
            dbc.SetCurrentLayer(QStringLiteral("ANDATA"));
            for (int l = 0; l < 10; ++l) {
                dbc.AddLine(QStringLiteral("L%1_%2").arg(k).arg(l), x + l * 0.5, y + 1, x + l * 0.5, y + 8);
            }
        }
        dbc.OpenDrawingDb(QString());
    }
};

// A zone-grid row change: the zone before back to its outline, the new zone filled, one write.
void BM_CambioRigaZona(benchmark::State& state) {
    application();
    PianoGrande piano;
    int k = 0;
    for (auto _ : state) {
        // Each pass starts from the zone the last one filled: Z0 to Z1, Z1 to Z2, and from Z999
        // back to Z0.
        RiempimentoZone::EvidenziaZona(piano.dbc, piano.path, QStringLiteral("Z%1").arg(k),
                                       QStringLiteral("Z%1").arg((k + 1) % 1000));
        k = (k + 1) % 1000;
    }
}
BENCHMARK(BM_CambioRigaZona)->Unit(benchmark::kMillisecond);

// The redraw that follows the row change, apart: the plan's layers painted again.
void BM_CambioRigaZonaRidisegno(benchmark::State& state) {
    application();
    PianoGrande piano;
    piano.dbc.setViewportSize(QSize(1200, 800));
    for (auto _ : state) {
        piano.dbc.ClearView(0);
        piano.dbc.SelectWorkArea(1);
        // The plan is opened anew on each pass, so the opening is timed with the redraw.
        piano.dbc.OpenDrawingDb(piano.path);
        piano.dbc.Redraw();
        piano.dbc.OpenDrawingDb(QString());
        benchmark::DoNotOptimize(piano.dbc.renderImage());
    }
}
BENCHMARK(BM_CambioRigaZonaRidisegno)->Unit(benchmark::kMillisecond);

} // namespace
