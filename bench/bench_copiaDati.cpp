#ifdef VENTILARI_BENCH_ZONEDATA_UI

#include "BenchApplication.h"
#include "core/Database.h"
#include "core/JobDatabase.h"
#include "zonedata/CopiaDati.h"
#include "zonedata/RowBinding.h"
#include "zonedata/ui/mCopiaVentilaro.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A job of 2,000 zones, each with its group, the second zone holding 200 building-element rows.
struct LavoroDaCopiare {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("PrjVentilari.dat"));
    std::shared_ptr<Database> db;
    QList<qint64> zone, gruppi;

    LavoroDaCopiare() {
        JobDatabase::createFromSchema(path);
        db = JobDatabase::open(path);
        Transaction t(db);
        for (int i = 1; i <= 2000; ++i) {
            const qint64 zona = db->insert(
                QStringLiteral("INSERT INTO DatiZone (Zona, Descrizione, Sup_pianta, LatoX, LatoY, "
                               "\"Altezza Locale\", Temperatura, VolumeZona, Fabbisogno) "
                               "VALUES (?, ?, ?, 10, 10, ?, 16, 600, 20000)"),
                {i, QStringLiteral("Zona %1").arg(i), 100 + i % 50, 4 + i % 5});
            zone << zona;
            gruppi << db->insert(QStringLiteral("INSERT INTO DatiVentilari (id_zona, Posizione, Serie, "
                                                "AltezzaPosa, DescrizioneModello) VALUES (?, 'a parete', "
                                                "'Tarvo', 4, ?)"),
                                 {zona, QStringLiteral("MOD %1").arg(i)});
        }
        for (int k = 0; k < 200; ++k) {
            db->exec(
                QStringLiteral("INSERT INTO ZoneCalcSemplificato (IDZona, Struttura, Trasmittanza, "
                               "CoefEsposizione, Sup, DT, Fabbisogno) VALUES (?, ?, 0.8, 'N', ?, 16, ?)"),
                {zone[1], QStringLiteral("Parete %1").arg(k), 10 + k, 128 + k});
        }
        t.commit();
    }
};

} // namespace

// Opening the copy dialog on the groups of a job of 2,000 zones: the list read whole into its grid,
// the first row made current. Budget: 50 ms.
static void CopyDialogOpenGroups2000Zones(benchmark::State& state) {
    application();
    LavoroDaCopiare lavoro;
    RowBinding gruppo(lavoro.db, QStringLiteral("DatiVentilari"));
    gruppo.seek(lavoro.gruppi[1000]);
    mCopiaVentilaro dialogo;
    dialogo.setNomeProgetto(lavoro.path);
    dialogo.setIdSRC(lavoro.gruppi[1000]);
    dialogo.setModo(CopiaDati::ModoVentilari);
    dialogo.SetDataControl(&gruppo);
    for (auto _ : state) {
        dialogo.show();
        dialogo.hide();
    }
}
BENCHMARK(CopyDialogOpenGroups2000Zones)->Unit(benchmark::kMillisecond);

// Copying a zone with 200 building elements over another in that job: the fields, the volume and the
// elements replaced, in one transaction. Budget: 50 ms.
static void CopyZoneWith200Elements(benchmark::State& state) {
    application();
    LavoroDaCopiare lavoro;
    RowBinding zona(lavoro.db, QStringLiteral("DatiZone"));
    zona.seek(lavoro.zone[0]);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            CopiaDati::CopiaRiga(zona, CopiaDati::ModoZona, lavoro.zone[0], lavoro.zone[1]));
    }
}
BENCHMARK(CopyZoneWith200Elements)->Unit(benchmark::kMillisecond);

#endif
