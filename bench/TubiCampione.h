#pragma once

#include "BenchApplication.h"
#include "network/CatalogoTubi.h"
#include "selection/Catalogo.h"

#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <vector>

// The sample catalogue's pipes as the sizing reads them, read once; null, with the benchmark skipped,
// when the sample catalogue has not been built.
inline const std::vector<TuboCatalogo>* tubiCampione(benchmark::State& state) {
    static std::vector<TuboCatalogo> tubi;
    if (tubi.empty()) {
        application();
        const QString campione =
            QCoreApplication::applicationDirPath() + QStringLiteral("/archivi/ArchVentilari.dat");
        if (!QFileInfo::exists(campione)) {
            state.SkipWithError("the sample catalogue has not been built");
            return nullptr;
        }
        catalogo::Catalogo c(campione);
        tubi = TubiDelCatalogo(c, 0);
    }
    return &tubi;
}
