#include "../tests/selection/CatalogoProva.h"
#include "core/Database.h"
#include "core/Impostazioni.h"
#include "core/JobDatabase.h"
#include "core/modLingua.h"
#include "selection/CalcolaSceltaAutomatica.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The SQL driver is a plugin, loaded through the application object.
void ensureApplication() {
    static int argc = 1;
    static char name[] = "ventilari_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
}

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
                                                 .serie = modCalcoli::SeriePrima,
                                                 .poli = poli,
                                                 .nMin = 2,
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
    ensureApplication();
    const int modelli = static_cast<int>(state.range(0));
    CatalogoProva catalogo;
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
    ensureApplication();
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
