#ifdef VENTILARI_BENCH_ZONEDATA_UI

#include "BenchApplication.h"
#include "core/Database.h"
#include "core/Impostazioni.h"
#include "support/PlanFixture.h"
#include "zonedata/ui/mDatiVentilari.h"

#include <QApplication>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <benchmark/benchmark.h>

namespace {

// The plan of a job of 2,000 zones, each with its group of wall units (PlanFixture), and a catalogue of
// 5,000 models of each series in the job's folder.
struct LavoroVentilari : ConApplicazione, PlanFixture {
    QString archivio = cartella() + QStringLiteral("/ArchVentilari.dat");
    std::shared_ptr<Database> db = piano.database();

    LavoroVentilari() : PlanFixture(Lavoro::Schema) {
        db->exec(
            QStringLiteral("UPDATE DatiGenerali SET PosizioneInstallazione = 2, Fluido = 0, TMandata = 90, "
                           "DT = 20, SerieParete = 'Tarvo', SerieSoffitto = 'Quilmen', OffsetLingua = 0"));
        {
            Transaction t(db);
            for (int i = 1; i <= 2000; ++i) {
                const qint64 zona = db->insert(
                    QStringLiteral("INSERT INTO DatiZone (Zona, Descrizione, Sup_pianta, LatoX, LatoY, "
                                   "\"Altezza Locale\", Temperatura, VolumeZona, Fabbisogno) "
                                   "VALUES (?, ?, 100, 10, 10, 6, 16, 600, 20000)"),
                    {i, QStringLiteral("Zona %1").arg(i)});
                db->exec(
                    QStringLiteral("INSERT INTO DatiVentilari (id_zona, Posizione, Serie, PolaritaMotore, "
                                   "Ranghi, Grandezza, Velocita, VelocitaInt, AltezzaPosa, TipoCalcolo, "
                                   "Allineamento, DescrizioneModello) VALUES (?, ?, 'Tarvo', 6, 2, ?, "
                                   "'singola', 1, 4, 0, 'Orizzontale', ?)"),
                    {zona, i % 2 == 0 ? QStringLiteral("a parete") : QStringLiteral("a soffitto"), 1 + i % 9,
                     QStringLiteral("MOD %1").arg(i)});
            }
            t.commit();
        }
        auto cat = Database::create(archivio);
        cat->execScript(QStringLiteral(R"(
            CREATE TABLE modelliTarvo (ID INTEGER, modello TEXT, classe TEXT, rango INTEGER, velocita INTEGER,
                                       Grandezza INTEGER);
            CREATE TABLE modelliQuilmen (ID INTEGER, modello TEXT, classe TEXT, velocita INTEGER, Grandezza INTEGER);
            CREATE TABLE ComboPoli ("0" TEXT, "1000" TEXT, "2000" TEXT, "4000" TEXT, "9000" TEXT, Poli INTEGER);
            CREATE TABLE ComboRicircoli ("0" TEXT, "1000" TEXT, "2000" TEXT, "4000" TEXT, "9000" TEXT,
                                         Ricircoli REAL);
        )"));
        Transaction t(cat);
        for (int i = 0; i < 5000; ++i) {
            // The matches sit at the end of the tables, so every search walks them whole.
            const QString classe = i < 4990 ? QStringLiteral("4P") : QStringLiteral("6P");
            cat->exec(QStringLiteral("INSERT INTO modelliTarvo VALUES (?, ?, ?, ?, ?, ?)"),
                      {i + 1, QStringLiteral("T %1").arg(i), classe, 1 + i % 3, 1 + i % 4, i % 10});
            cat->exec(QStringLiteral("INSERT INTO modelliQuilmen VALUES (?, ?, ?, ?, ?)"),
                      {i + 1, QStringLiteral("Q %1").arg(i), classe, 1 + i % 4, i % 10});
        }
        t.commit();
    }
};

} // namespace

// The unit-heater form's Previous and Next in a job of 2,000 zones with a catalogue of 5,000 models a
// series: the caller's rows read again, the group and its zone, the wall set-up with its model check
// over the whole first series, and the defaults; under 50 ms a step.
static void MoveGroupIn2000Zones(benchmark::State& state) {
    LavoroVentilari lavoro;
    modGenerale::impostazioniModificabili().PercorsoArchivioComponenti = lavoro.archivio;
    QSqlQueryModel gruppi;
    gruppi.setQuery(QStringLiteral("SELECT DatiVentilari.*, DatiZone.Zona, DatiZone.Descrizione, "
                                   "DatiZone.Fabbisogno FROM DatiZone INNER JOIN DatiVentilari ON "
                                   "DatiZone.ID = DatiVentilari.id_zona ORDER BY DatiZone.rowid, "
                                   "DatiVentilari.rowid"),
                    lavoro.db->connection());
    while (gruppi.canFetchMore()) {
        gruppi.fetchMore();
    }
    mDatiVentilari form(lavoro.piano, gruppi.record(1000).value(QStringLiteral("ID")).toLongLong(),
                        {&gruppi, 1000});
    form.show();
    QApplication::processEvents();
    bool avanti = true;
    for (auto _ : state) {
        form.tlbOpzioni_BtnClick(avanti ? 2 : 1);
        avanti = !avanti;
    }
    form.close();
}
BENCHMARK(MoveGroupIn2000Zones)->Unit(benchmark::kMillisecond);

#endif
