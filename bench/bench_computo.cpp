/*
 * Times the writing of commercial reports from a job database filled with synthetic rows. Both
 * benchmarks insert their rows in one transaction before the timed loop, so only the report is
 * measured. A pass of the loop creates a document on a fixed path, joins it to the host and the
 * database in a Relazione, runs the take-offs with their tables and closes the file. The first
 * benchmark also reads the sample catalogue under the build directory and changes the shared
 * settings while it runs.
 */
#ifdef VENTILARI_BENCH_REPORTS
#include "../tests/support/PlainReportHost.h"
#include "BenchApplication.h"
#include "LavoroRelazione.h"
#include "core/Database.h"
#include "core/Impostazioni.h"
#include "core/cRTF.h"
#include "reports/Relazione.h"
#include "reports/StampaDatiCommerciali.h"
#include "selection/Catalogo.h"

#include <benchmark/benchmark.h>

// The bill of quantities of a large job on the sample catalogue: 1,000 unit-heater groups of both series
// with 2,000 drawn units, and 1,000 door units; the take-offs, the work table and the five tables written
// to an RTF file. Under 1 s of CPU, so the bill never makes the user wait.
static void ComputoMilleGruppi(benchmark::State& state) {
    application();
    const QString catalogo = QStringLiteral(VENTILARI_BUILD_DIR "/archivi/ArchVentilari.dat");
    // A full copy, taken before the catalogue path is changed and put back after the loop, so that
    // benchmarks run later in the same process don't inherit this path.
    const Impostazioni salvate = modGenerale::impostazioni();
    modGenerale::impostazioniModificabili().PercorsoArchivioComponenti = catalogo;

    std::vector<QString> tarvo, quilmen;
    std::vector<int> grandezze;
    std::vector<int> usp;
    {
        catalogo::Catalogo c(catalogo);
        for (const auto& m : c.ModelliTarvo()) {
            tarvo.push_back(m.modello);
        }
        for (const auto& m : c.ModelliQuilmen()) {
            quilmen.push_back(m.modello);
            // Filled in step with quilmen, so one index gives a model and its size.
            grandezze.push_back(m.grandezza);
        }
        for (const auto& p : c.PrezziUSP(0)) {
            usp.push_back(p.idModello);
        }
    }

    LavoroRelazione lavoro;
    PlainReportHost host;
    host.db = lavoro.db;
    host.diffusore = 2;
    {
        Transaction t(*host.db);
        for (int g = 0; g < 1000; ++g) {
            const bool prima = g % 2 == 0;
            const auto& nomi = prima ? tarvo : quilmen;
            // Even groups take a Tarvo model and odd ones a Quilmen model, starting over at the
            // end of the list: with five Quilmen models, g = 7 takes index 2. The list size is the
            // divisor, so the catalogue must hold at least one model of each series.
            const size_t m = static_cast<size_t>(g) % nomi.size();
            const qint64 id = host.db->insert(
                QStringLiteral("INSERT INTO DatiVentilari (id_zona, Serie, Posizione, DescrizioneModello, "
                               "NumeroVentilari, Grandezza) VALUES (?, ?, ?, ?, ?, ?)"),
                {g + 1, prima ? QStringLiteral("Tarvo") : QStringLiteral("Quilmen"),
                 g % 3 == 0 ? QStringLiteral("a parete") : QStringLiteral("a soffitto"), nomi[m], 2,
                 prima ? 0 : grandezze[m]});
            // Two rows, to agree with the NumeroVentilari of 2 stored for the group; the key
            // returned by the insert ties them to it.
            for (int u = 0; u < 2; ++u) {
                host.db->exec(
                    QStringLiteral("INSERT INTO DatiGraficiVentilari (ID_Ventilaro, ID_Zona) VALUES (?, ?)"),
                    {id, g + 1});
            }
        }
        for (int u = 0; u < 1000; ++u) {
            // The door units fall on zones 1 to 50, twenty to a zone, and every third one has
            // TipoTubi 2.
            const int modello = usp[static_cast<size_t>(u) % usp.size()];
            host.db->exec(QStringLiteral("INSERT INTO DatiUSP (ID_Zona, IDVentilaro, NomeVentilaro, "
                                         "TipoTubi) VALUES (?, ?, ?, ?)"),
                          {u % 50 + 1, modello, QStringLiteral("USP %1").arg(modello), u % 3 == 0 ? 2 : 1});
        }
        t.commit();
    }

    const QString path = lavoro.file("computo.rtf");
    // Discounts are passed as text, with the decimal comma of the Italian locale given to the
    // report.
    const ScontiComputo sconti{QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("2,5")};
    for (auto _ : state) {
        cRTF rtf;
        scriviSopra(rtf, path);
        Relazione relazione(rtf, host, host.db, QLocale(QLocale::Italian, QLocale::Italy));
        StampaDatiCommerciali(relazione, sconti);
        // Closing stays inside the loop, so its cost counts as part of the report.
        rtf.CloseRTF();
    }
    modGenerale::impostazioniModificabili() = salvate;
}
BENCHMARK(ComputoMilleGruppi)->Unit(benchmark::kMillisecond);

// The pipes-and-valves block of a calculated job: 10,000 sized sections over two networks, 2,000 drawn
// units whose attachments end 4,000 of them, 1,000 balancing rows; the pipe and valve take-offs and the
// three tables written. Under 200 ms of CPU.
static void ComputoTubiDiecimilaTratti(benchmark::State& state) {
    application();
    LavoroRelazione lavoro;
    PlainReportHost host;
    host.db = lavoro.db;
    static const char* diametri[] = {"DN 15", "DN 20", "DN 25", "DN 32", "DN 40", "DN 50", "DN 65", "DN 80"};
    {
        Transaction t(*host.db);
        for (int g = 0; g < 500; ++g) {
            const qint64 id = host.db->insert(
                QStringLiteral(
                    "INSERT INTO DatiVentilari (id_zona, Serie, DescrizioneModello) VALUES (?, ?, ?)"),
                {g + 1, QStringLiteral("Tarvo"), QStringLiteral("TK %1").arg(g % 40)});
            for (int u = 0; u < 4; ++u) {
                // Runs from 0 to 1999 without repeats, so the attachment names R0 to R1999 and M0
                // to M1999 each belong to one unit.
                const int n = g * 4 + u;
                host.db->exec(
                    QStringLiteral("INSERT INTO DatiGraficiVentilari (ID_Ventilaro, id_graficoAttacco1, "
                                   "id_graficoAttacco2) VALUES (?, ?, ?)"),
                    {id, QStringLiteral("R%1").arg(n), QStringLiteral("M%1").arg(n)});
            }
        }
        // Prepared once and run 10,000 times with new values, which spares parsing the SQL for
        // each section.
        Statement tratto =
            host.db->prepare(QStringLiteral("INSERT INTO DatiTubiCalcolo (TipoDiRete, DNTubo, NomeTubo, "
                                            "LunghezzaTot, CorrLunghezza, IDEstremo) "
                                            "VALUES (?, ?, ?, ?, ?, ?)"));
        for (int s = 0; s < 10000; ++s) {
            const bool mandata = s % 2 == 0;
            // Two consecutive sections, one of each network, share a unit: s = 6 ends at M3 and s
            // = 7 at R3, both on the fourth unit of the first group. From s = 4000 on the number
            // reaches 2000, past the last unit, and the end is a single space that matches no
            // attachment.
            const int unita = s / 2;
            const QString estremo = unita < 2000
                                        ? (mandata ? QStringLiteral("M%1") : QStringLiteral("R%1")).arg(unita)
                                        : QStringLiteral(" ");
            // Because s % 8 keeps the parity of s, network 2 gets only DN 15, 25, 40 and 65, and
            // network 3 the other four sizes. Lengths run from 3.5 to 9.5, and the correction is
            // null except on every fifth row.
            tratto.exec({mandata ? 2 : 3, QString::fromLatin1(diametri[s % 8]),
                         s % 3 == 0 ? QStringLiteral("Tubo rame") : QStringLiteral("Tubo acciaio"),
                         3.5 + s % 7, s % 5 == 0 ? QVariant(0.5) : QVariant(), estremo});
        }
        for (int b = 0; b < 1000; ++b) {
            // No columns are named, so the three values must match the table's columns in number
            // and order.
            host.db->exec(QStringLiteral("INSERT INTO StampaDPBilanciamento VALUES (?, ?, ?)"),
                          {QStringLiteral("%1-%2").arg(b).arg(b + 1), 350.5 + b, 120.25 + b % 90});
        }
        t.commit();
    }
    const QString path = lavoro.file("tubi.rtf");
    for (auto _ : state) {
        cRTF rtf;
        scriviSopra(rtf, path);
        Relazione relazione(rtf, host, host.db, QLocale(QLocale::Italian, QLocale::Italy));
        ComputoCommerciale computo(relazione, {});
        // The valve take-off is tried only after the pipe one succeeds. The balancing table
        // depends on the pipe result alone, so it is still printed when the valve take-off returns
        // false.
        if (computo.CalcolaComputoTubazioni()) {
            computo.StampaComputoTubazioni();
            if (computo.CalcolaComputoValvoleAttacchi()) {
                computo.StampaComputoValvoleAttacchi();
            }
            computo.StampaComputoBilanciamento();
        }
        rtf.CloseRTF();
    }
}
BENCHMARK(ComputoTubiDiecimilaTratti)->Unit(benchmark::kMillisecond);
#endif
