#include "../tests/support/CatalogueFixture.h"
#include "BenchApplication.h"
#include "core/Database.h"
#include "core/Impostazioni.h"
#include "core/JobDatabase.h"
#include "core/modLingua.h"
#include "selection/CalcolaSceltaAutomatica.h"
#include "selection/IstantaneaCatalogo.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Mode 0 for one wall zone whose demand every model can meet, so every model examined is rated
// and written: the worst case of a listing.
void sceltaAutomatica(Database& lavoro, std::int16_t poli) {
    modCalcoli::CalcolaSceltaAutomatica(lavoro, {.fluido = 0,
                                                 .posizione = modLingua::TestoInLingua(104, 0),
                                                 .tMandataOSaturazione = 80,
                                                 .dt = 10,
                                                 .volume = 3000,
                                                 .ta = 18,
                                                 .fabbisogno = 40000,
                                                 .altezza = 5,
                                                 .modello = {},
                                                 .serie = modCalcoli::SeriePrima,
                                                 .poli = poli,
                                                 .nMin = 2,
                                                 .numero = 0,
                                                 .ranghi = 2,
                                                 .allineamento = modLingua::TestoInLingua(60, 0),
                                                 .lx = 40,
                                                 .ly = 25,
                                                 .diffusore = QStringLiteral("0")});
}

} // namespace

// Mode 0 over a generated catalogue of N first-series models, each with its own technical row:
// the cost must grow linearly with N (technical rows are read once per call and found by size).
static void SceltaAutomaticaCatalogoGenerato(benchmark::State& state) {
    application();
    const int modelli = static_cast<int>(state.range(0));
    CatalogueFixture catalogo;
    catalogo.tabellaVapore();
    {
        Transaction transazione(*catalogo.db);
        for (int g = 1; g <= modelli; ++g) {
            catalogo.modelloTarvo(QStringLiteral("T-%1").arg(g), QStringLiteral("6P"), 2, 1, g);
            catalogo.tecnicaTarvo(QStringLiteral("6P"), 2, g, 4000 + g, 2500 + g);
        }
        transazione.commit();
    }
    QTemporaryDir dir;
    const QString job = dir.filePath(QStringLiteral("PrjVentilari.dat"));
    JobDatabase::createFromSchema(job);
    auto lavoro = JobDatabase::open(job);
    modGenerale::impostazioniModificabili().PercorsoArchivioComponenti = catalogo.path;
    for (auto _ : state) {
        sceltaAutomatica(*lavoro, 6);
    }
    state.SetComplexityN(modelli);
}
BENCHMARK(SceltaAutomaticaCatalogoGenerato)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2500)
    ->Arg(5000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// Mode 0 for one zone over the sample catalogue of the build (6 poles, 2 coil rows).
static void SceltaAutomaticaCatalogoCampione(benchmark::State& state) {
    application();
    const QString campione =
        QCoreApplication::applicationDirPath() + QStringLiteral("/archivi/ArchVentilari.dat");
    if (!QFileInfo::exists(campione)) {
        state.SkipWithError("the sample catalogue has not been built");
        return;
    }
    QTemporaryDir dir;
    const QString job = dir.filePath(QStringLiteral("PrjVentilari.dat"));
    JobDatabase::createFromSchema(job);
    auto lavoro = JobDatabase::open(job);
    modGenerale::impostazioniModificabili().PercorsoArchivioComponenti = campione;
    for (auto _ : state) {
        sceltaAutomatica(*lavoro, 6);
    }
}
BENCHMARK(SceltaAutomaticaCatalogoCampione)->Unit(benchmark::kMillisecond);

namespace {

// The sample catalogue of the build, or the reason a benchmark cannot run.
QString catalogoCampione(benchmark::State& state) {
    const QString campione =
        QCoreApplication::applicationDirPath() + QStringLiteral("/archivi/ArchVentilari.dat");
    if (!QFileInfo::exists(campione)) {
        state.SkipWithError("the sample catalogue has not been built");
        return {};
    }
    return campione;
}

// A ceiling zone of the first series (6 poles, 2 coil rows) whose demand grows with i, so that
// successive zones need different counts.
modCalcoli::DatiGruppo zona(int i) {
    modCalcoli::DatiGruppo d;
    d.condizioni = {modCalcoli::FluidoAcqua, 80, 10, 18};
    d.posizione = modCalcoli::Posizione::Soffitto;
    d.volume = 3000 + 10 * (i % 50);
    d.fabbisogno = 20000 + 500 * (i % 80);
    d.altezza = 5;
    d.serie = modCalcoli::SeriePrima;
    d.poli = 6;
    d.nMin = 2;
    d.ranghi = 2;
    d.lx = 40;
    d.ly = 25;
    return d;
}

} // namespace

// Reading the sample catalogue's unit-heater and steam tables into a snapshot (opening included).
static void IstantaneaCatalogoCampione(benchmark::State& state) {
    application();
    const QString campione = catalogoCampione(state);
    if (campione.isEmpty()) {
        return;
    }
    for (auto _ : state) {
        auto db = Database::open(campione, Database::Access::ReadOnly);
        catalogo::IstantaneaCatalogo istantanea(*db);
        benchmark::DoNotOptimize(istantanea);
    }
}
BENCHMARK(IstantaneaCatalogoCampione)->Unit(benchmark::kMillisecond);

// Mode 0 for one zone with the snapshot loaded: the check that the file is unchanged, the group's
// candidates and technical rows, and the listing (the job's table is not written).
static void SceltaAutomaticaIstantanea(benchmark::State& state) {
    application();
    const QString campione = catalogoCampione(state);
    if (campione.isEmpty()) {
        return;
    }
    catalogo::IstantaneaCatalogo::di(campione);
    const modCalcoli::DatiGruppo d = zona(0);
    for (auto _ : state) {
        auto esito =
            modCalcoli::SceltaAutomatica(d, QStringLiteral("0"), *catalogo::IstantaneaCatalogo::di(campione));
        benchmark::DoNotOptimize(esito);
    }
}
BENCHMARK(SceltaAutomaticaIstantanea)->Unit(benchmark::kMicrosecond);

// N zones rated one after another with one snapshot: the cost must grow linearly with N.
static void SceltaAutomaticaZone(benchmark::State& state) {
    application();
    const QString campione = catalogoCampione(state);
    if (campione.isEmpty()) {
        return;
    }
    const int zone = static_cast<int>(state.range(0));
    catalogo::IstantaneaCatalogo::di(campione);
    for (auto _ : state) {
        for (int i = 0; i < zone; ++i) {
            auto esito = modCalcoli::SceltaAutomatica(zona(i), QStringLiteral("0"),
                                                      *catalogo::IstantaneaCatalogo::di(campione));
            benchmark::DoNotOptimize(esito);
        }
    }
    state.SetComplexityN(zone);
}
BENCHMARK(SceltaAutomaticaZone)
    ->Arg(100)
    ->Arg(1000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
