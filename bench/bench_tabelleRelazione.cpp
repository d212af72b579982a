/*
 * Times the writing of RTF reports from a job database, first one long table and then the whole
 * technical report. Each benchmark fills the job once in a single transaction, outside the timed
 * loop. Each pass then builds a new writer and a new report over the same path and closes the
 * file, so reading the rows, formatting them and finishing the file are all measured. The seeding
 * and the report share one connection, which the stub host hands on in place of a project window.
 */
#ifdef VENTILARI_BENCH_REPORTS
#include "BenchApplication.h"
#include "LavoroRelazione.h"
#include "core/Database.h"
#include "core/cRTF.h"
#include "reports/Relazione.h"
#include "reports/ReportHost.h"
#include "reports/StampaDatiTecnici.h"
#include "reports/TabelleRelazione.h"

#include <QImage>
#include <benchmark/benchmark.h>

namespace {

// Just enough of a project window for a table: the job's connection.
struct HostTabella : ReportHost {
    // Null until the benchmark assigns the job's connection, which must happen before the host is
    // given to a report. Being shared, it keeps the database object alive as long as the host.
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
    // A null image: no plan is rendered for the report.
    QImage VistaDisegno() const override { return {}; }
    void ZonePrimaRiga() override {}
};

} // namespace

// A job table of 10,000 rows read whole and written through the table protocol, six columns with value
// rules and a pattern: under 150 ms, so the largest job's report tables never make the user wait.
static void TabellaDiecimilaRighe(benchmark::State& state) {
    application();
    LavoroRelazione lavoro;
    HostTabella host;
    host.db = lavoro.db;
    {
        Transaction t(*host.db);
        // The numbers change from row to row, so the cells are not one repeated text: row 1 has an
        // area of 121.5 and a load of 12501.25, row 10,000 has 10120.5 and 22500.25. The accented
        // letter puts a non-ASCII character in every description.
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
    // Each column has a heading, a width and a value rule; the widths add up to 10 + 38 + 15 + 10
    // + 12 + 15 = 100. The rules name fields as the query below returns them, so a field renamed
    // in one place must be renamed in the other. "Altezza Locale" contains a space and therefore
    // needs quotes in the SQL, but not here.
    zone.colonne = {{QStringLiteral("Zona"), 10, valoreCampo(QStringLiteral("Zona"))},
                    {QStringLiteral("Descrizione"), 38, valoreCampo(QStringLiteral("Descrizione"))},
                    {QStringLiteral("Sup. pianta"), 15, valoreCampo(QStringLiteral("Sup_pianta"))},
                    {QStringLiteral("Altezza"), 10, valoreCampo(QStringLiteral("Altezza Locale"))},
                    {QStringLiteral("T amb."), 12, valoreCampo(QStringLiteral("Temperatura"))},
                    {QStringLiteral("Fabbisogno"), 15, valoreFormato(QStringLiteral("Fabbisogno"), 0)}};
    const QString path = lavoro.file("tabella.rtf");
    for (auto _ : state) {
        cRTF rtf;
        // The path is the same in every pass, so from the second one on the file of the previous
        // pass is already there.
        scriviSopra(rtf, path);
        // The locale is fixed, so the number formatting does not depend on the settings of the
        // machine that runs the benchmark.
        Relazione relazione(rtf, host, host.db, QLocale(QLocale::Italian, QLocale::Italy));
        // The query runs inside the loop, so reading 10,000 rows is part of the figure. Ordering
        // by rowid gives the rows in the order they were inserted.
        relazione.CreaTabella(
            zone, SorgenteRighe::leggi(
                      *host.db, QStringLiteral("SELECT Zona, Descrizione, Sup_pianta, \"Altezza Locale\", "
                                               "Temperatura, Fabbisogno FROM DatiZone ORDER BY rowid")));
        rtf.CloseRTF();
    }
}
BENCHMARK(TabellaDiecimilaRighe)->Unit(benchmark::kMillisecond);

// The whole technical report of a large job: 1,000 zones, each with a rated group of the first series,
// three structures of the simplified calculation and a door unit, and 5,000 calculated segments on the
// two networks. The RTF file is written; opening it is not measured. Budget: under 1 s.
static void RelazioneTecnicaMilleZone(benchmark::State& state) {
    application();
    LavoroRelazione lavoro;
    HostTabella host;
    host.db = lavoro.db;
    {
        Database& db = *host.db;
        Transaction t(db);
        // An UPDATE without a WHERE clause changes existing rows and adds none, so the general
        // data row must already be in the new job.
        db.exec(QStringLiteral(
            "UPDATE DatiGenerali SET Fluido = 0, TMandata = 85, DT = 10, PortataPompa = 50000, "
            "PrevalenzaPompa_A = 1200, PrevalenzaPompa_R = 900, PosizioneInstallazione = 1"));
        for (int i = 1; i <= 1000; ++i) {
            // The returned key, not the zone number i, links the group, the structures and the
            // door unit below to their zone. The figures agree with each other: 20 x 10 gives the
            // area of 200, and the group's two units of 6000 give the 12000 the zone needs.
            const qint64 id = db.insert(
                QStringLiteral(
                    "INSERT INTO DatiZone (Zona, Descrizione, Sup_pianta, LatoX, LatoY, \"Altezza Locale\", "
                    "Temperatura, Fabbisogno, TipoDiCalcolo, SPiantaZonaCS, AltezzaZonaCS, RicambiZonaCS, "
                    "DTZonaCS, QTotaleZonaCS) VALUES (?, ?, 200, 20, 10, 6, 15, 12000, 4, 200, 6, 0.5, 20, "
                    "11800)"),
                {i, QStringLiteral("Zona città %1").arg(i)});
            db.exec(
                QStringLiteral(
                    "INSERT INTO DatiVentilari (id_zona, Serie, Posizione, DescrizioneModello, "
                    "Grandezza, Ranghi, PolaritaMotore, NumeroVentilari, PortataAria, ResaVtl, ResaTotale, "
                    "TAriaUscita, Lancio, PortataAcqua, \"DP Ventilaro\") VALUES (?, 'Tarvo', 'a parete', "
                    "'T-40', 3, 2, 4, 2, 3000, 6000, 12000, 40.4, 12.6, 516.2, 1200.5)"),
                {id});
            // Three rows a zone, 3,000 in all. The INSERT lists no columns, so its seven values go
            // in by position and a change in the table's columns would break it.
            for (const char* s : {"Muro", "Tetto", "Pavimento"}) {
                db.exec(QStringLiteral(
                            "INSERT INTO ZoneCalcSemplificato VALUES (?, ?, 0.5, '1.1', 100, 20, 1000)"),
                        {id, QLatin1String(s)});
            }
            db.exec(QStringLiteral(
                        "INSERT INTO DatiUSP (ID_Zona, IDVentilaro, NomeVentilaro, TipoTubi, ResaUSP, "
                        "PortataUSP, DpUSP, ContH2O, PortataAriaUSP) VALUES (?, 1, 'U-10', 2, 10000, 860, "
                        "740, 2.6, 1930)"),
                    {id});
        }
        for (int i = 0; i < 5000; ++i) {
            // Even segments go to network 2 and odd ones to network 3, 2,500 each. Segment 0 is
            // "0-1" on network 2 and segment 1 is "1-2" on network 3, so within one network the
            // node pairs do not join up: 0-1, 2-3, 4-5.
            db.exec(QStringLiteral(
                        "INSERT INTO DatiTubiCalcolo (TipoDiRete, Nodi, LunghezzaTot, CorrLunghezza, "
                        "CurveCalcolate, AltreCurve, DNTubo, NomeTubo, Portata, Velocita, DPBil, DPTermo, "
                        "DPTubo, DPValle, DITubo) VALUES (?, ?, 12.5, 0, 2, 1, 'DN 20', 'Acciaio 3/4', 860, "
                        "0.61, 10, 740, 120, 30, 21.7)"),
                    {i % 2 ? 3 : 2, QStringLiteral("%1-%2").arg(i).arg(i + 1)});
        }
        t.commit();
    }
    const QString path = lavoro.file("tecnica.rtf");
    for (auto _ : state) {
        cRTF rtf;
        scriviSopra(rtf, path);
        Relazione relazione(rtf, host, host.db, QLocale(QLocale::Italian, QLocale::Italy));
        // The report object is the only argument: the host, the connection and the writer reach
        // the printing code through it.
        StampaDatiTecnici(relazione);
        // Closing belongs to the timed pass, so the cost of completing the file is included.
        rtf.CloseRTF();
    }
}
BENCHMARK(RelazioneTecnicaMilleZone)->Unit(benchmark::kMillisecond);
#endif
