#ifdef VENTILARI_BENCH_ZONEDATA_UI

#include "BenchApplication.h"
#include "core/Database.h"
#include "core/Impostazioni.h"
#include "core/JobDatabase.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/EditableRows.h"
#include "zonedata/DatiZona.h"
#include "zonedata/ui/mDatiZona.h"

#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A job of 2,000 zones, each loaded once before (VolumeZonaCB set), a third of them in the split.
struct LavoroGrande {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("PrjVentilari.dat"));
    std::shared_ptr<Database> db;

    LavoroGrande() {
        JobDatabase::createFromSchema(path);
        db = JobDatabase::open(path);
        Transaction t(db);
        for (int i = 1; i <= 2000; ++i) {
            db->exec(
                QStringLiteral("INSERT INTO DatiZone (Zona, Descrizione, Sup_pianta, LatoX, LatoY, "
                               "\"Altezza Locale\", Temperatura, TipoDiCalcolo, VolumeZonaCB, PercentualeCC, "
                               "Fabbisogno) VALUES (?, ?, ?, 10, 10, 6, 16, ?, ?, 0, 1000)"),
                {i, QStringLiteral("Zona %1").arg(i), 50.0 + i % 70, i % 3 == 0 ? 2 : 1, 300.0 + i % 70 * 6});
        }
        t.commit();
    }
};

} // namespace

// Entering a building total by volume rewrites the demand of every zone of the job: 2,000 zones under
// 100 ms.
static void SplitByVolume2000Zones(benchmark::State& state) {
    application();
    LavoroGrande lavoro;
    double totale = 1e6;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DatiZona::CalcolaFabbisognoPerVolume(*lavoro.db, totale));
        totale += 1;
    }
}
BENCHMARK(SplitByVolume2000Zones)->Unit(benchmark::kMillisecond);

// Moving the zone form to the next or previous zone and loading it in a job of 2,000 zones (commit of
// the zone left, the caller's grid read again, the zone's row, its elements, the options and the sums):
// under 30 ms.
static void LoadZoneIn2000Zones(benchmark::State& state) {
    application();
    LavoroGrande lavoro;
    modGenerale::impostazioniModificabili().PercorsoArchivioComponenti =
        QCoreApplication::applicationDirPath() + QStringLiteral("/archivi/ArchVentilari.dat");
    QSqlTableModel zone(nullptr, lavoro.db->connection());
    zone.setTable(QStringLiteral("DatiZone"));
    zone.setEditStrategy(QSqlTableModel::OnManualSubmit);
    zone.select();
    while (zone.canFetchMore()) {
        zone.fetchMore();
    }
    mDatiZona form;
    form.SetDataZone(&zone, 1000);
    form.setNomeProgetto(lavoro.path);
    form.setFabbisognoTotale(1e6);
    form.setIdZona(zone.record(1000).value(QStringLiteral("ID")).toLongLong());
    form.show();
    QApplication::processEvents();
    bool avanti = true;
    for (auto _ : state) {
        form.tlbOpzioni_BtnClick(avanti ? 2 : 1, QString());
        avanti = !avanti;
    }
    form.close();
}
BENCHMARK(LoadZoneIn2000Zones)->Unit(benchmark::kMillisecond);

namespace {

// A zone computed by the simplified method with 500 building elements, the form open on it.
struct ZonaConElementi {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("PrjVentilari.dat"));
    std::shared_ptr<Database> db;
    std::unique_ptr<QSqlTableModel> zone;
    std::unique_ptr<mDatiZona> form;
    qint64 id = 0;

    ZonaConElementi() {
        application(); // the form is a widget: a benchmark run alone has no application object yet
        JobDatabase::createFromSchema(path);
        db = JobDatabase::open(path);
        {
            Transaction t(db);
            id = db->insert(
                QStringLiteral("INSERT INTO DatiZone (Zona, Descrizione, Sup_pianta, LatoX, LatoY, "
                               "\"Altezza Locale\", Temperatura, TipoDiCalcolo, SPiantaZonaCS, "
                               "AltezzaZonaCS, RicambiZonaCS, DTZonaCS) "
                               "VALUES (1, 'Zona 1', 2000, 40, 50, 8, 16, 4, 2000, 8, 1, 20)"));
            for (int i = 0; i < 500; ++i) {
                db->exec(
                    QStringLiteral("INSERT INTO ZoneCalcSemplificato VALUES (?, ?, ?, 'Nord', ?, 20, ?)"),
                    {id, QStringLiteral("Elemento %1").arg(i), 0.3 + i % 7 * 0.1, 10 + i % 50, 100 + i});
            }
            t.commit();
        }
        modGenerale::impostazioniModificabili().PercorsoArchivioComponenti =
            QCoreApplication::applicationDirPath() + QStringLiteral("/archivi/ArchVentilari.dat");
        zone = std::make_unique<QSqlTableModel>(nullptr, db->connection());
        zone->setTable(QStringLiteral("DatiZone"));
        zone->setEditStrategy(QSqlTableModel::OnManualSubmit);
        zone->select();
        form = std::make_unique<mDatiZona>();
        form->SetDataZone(zone.get(), 0);
        form->setNomeProgetto(path);
        form->setIdZona(id);
        form->show();
        QApplication::processEvents();
    }
    ~ZonaConElementi() { form->close(); }
};

} // namespace

// "Calcola Fabbisogno" on a zone of 500 building elements: the ventilation share, the zone row, the sum
// of the rows and the caller's row written and read again: under 20 ms.
static void CalcolaFabbisogno500Elementi(benchmark::State& state) {
    ZonaConElementi z;
    for (auto _ : state) {
        z.form->cmdAggiornaSemplificato_Click();
    }
}
BENCHMARK(CalcolaFabbisogno500Elementi)->Unit(benchmark::kMillisecond);

// Loading a zone's 500 building elements into the element grid (read, laid out, columns fitted): under
// 50 ms.
static void CaricaGriglia500Elementi(benchmark::State& state) {
    ZonaConElementi z;
    for (auto _ : state) {
        z.form->dbCalcSemplificato()->select(z.id);
        z.form->grdCalcoloSemplificato->resizeColumnsToContents();
    }
}
BENCHMARK(CaricaGriglia500Elementi)->Unit(benchmark::kMillisecond);

#endif
