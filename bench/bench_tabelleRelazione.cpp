#ifdef VENTILARI_BENCH_REPORTS
#include "BenchApplication.h"
#include "core/Database.h"
#include "core/JobDatabase.h"
#include "core/cRTF.h"
#include "reports/Relazione.h"
#include "reports/ReportHost.h"
#include "reports/TabelleRelazione.h"

#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Just enough of a project window for a table: the job's connection.
struct HostTabella : ReportHost {
    std::shared_ptr<Database> db;
    QString Caption() const override { return QStringLiteral("Capannone"); }
    QString NomeDirLavoro() const override { return {}; }
    QString NomeFileLavoro() const override { return {}; }
    QString NomeDBGraficoMAIN() const override { return {}; }
    QString NomeDBGraficoTERMO() const override { return {}; }
    std::shared_ptr<Database> database() const override { return db; }
    bool ImpostaEvidenziaZona(bool) override { return false; }
    std::int16_t GetOpzioneSfondo() const override { return 1; }
    QString GetNomeFileSfondo() const override { return {}; }
    int IndiceParete() const override { return 0; }
    int IndiceSoffitto() const override { return 0; }
    int IndiceTipoDiffusore() const override { return 0; }
    QString IDBloccoTermostriscia() const override { return {}; }
    QString IDBloccoVentorSoffitto() const override { return {}; }
    QString IDBloccoVentorSoffittoTarvo() const override { return {}; }
    QString IDBloccoVentorParete() const override { return {}; }
    QString IDBloccoAttacco() const override { return {}; }
    QString IDBloccoPilastro() const override { return {}; }
    QString IDBloccoCentrale() const override { return {}; }
    QString IDBloccoVentorUSP() const override { return {}; }
    QImage VistaDisegno() const override { return {}; }
    void ZonePrimaRiga() override {}
};

} // namespace

// A job table of 10,000 rows read whole and written through the table protocol, six columns with value
// rules and a pattern: under 150 ms, so the largest job's report tables never make the user wait.
static void TabellaDiecimilaRighe(benchmark::State& state) {
    application();
    QTemporaryDir dir;
    const QString lavoro = dir.filePath(QStringLiteral("PrjVentilari.dat"));
    JobDatabase::createFromSchema(lavoro);
    HostTabella host;
    host.db = JobDatabase::open(lavoro);
    {
        Transaction t(*host.db);
        for (int i = 1; i <= 10000; ++i) {
            host.db->exec(
                QStringLiteral("INSERT INTO DatiZone (Zona, Descrizione, Sup_pianta, \"Altezza Locale\", "
                               "Temperatura, Fabbisogno) VALUES (?, ?, ?, ?, ?, ?)"),
                {i, QStringLiteral("Zona città %1").arg(i), 120.5 + i, 6.5, 18, 12500.25 + i});
        }
        t.commit();
    }
    DefinizioneTabella zone;
    zone.tipo = TipoTabella::Zone;
    zone.colonne = {{QStringLiteral("Zona"), 10, valoreCampo(QStringLiteral("Zona"))},
                    {QStringLiteral("Descrizione"), 38, valoreCampo(QStringLiteral("Descrizione"))},
                    {QStringLiteral("Sup. pianta"), 15, valoreCampo(QStringLiteral("Sup_pianta"))},
                    {QStringLiteral("Altezza"), 10, valoreCampo(QStringLiteral("Altezza Locale"))},
                    {QStringLiteral("T amb."), 12, valoreCampo(QStringLiteral("Temperatura"))},
                    {QStringLiteral("Fabbisogno"), 15, valoreFormato(QStringLiteral("Fabbisogno"), 0)}};
    const QString path = dir.filePath(QStringLiteral("tabella.rtf"));
    for (auto _ : state) {
        cRTF rtf;
        rtf.AutoOpen = false;
        rtf.OverWrite = true;
        rtf.setFileName(path);
        Relazione relazione(rtf, host, host.db, QLocale(QLocale::Italian, QLocale::Italy));
        relazione.CreaTabella(
            zone, SorgenteRighe::leggi(
                      *host.db, QStringLiteral("SELECT Zona, Descrizione, Sup_pianta, \"Altezza Locale\", "
                                               "Temperatura, Fabbisogno FROM DatiZone ORDER BY rowid")));
        rtf.CloseRTF();
    }
}
BENCHMARK(TabellaDiecimilaRighe)->Unit(benchmark::kMillisecond);
#endif
