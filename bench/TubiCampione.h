#pragma once

#include "BenchApplication.h"
#include "network/CatalogoTubi.h"
#include "network/core/TrattoRete.h"
#include "selection/Catalogo.h"

#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <cstdint>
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

// Shares `totale` kg/h evenly among the `unita` terminal segments of a generated network, so that a
// benchmark can choose what its largest pipe carries.
inline void suddividiPortata(TrattiDalNodo& radice, double totale, std::int32_t unita) {
    visitaPreordine(radice, [&](TrattoRete& t) {
        if (t.TrattoTerminale) {
            t.PortataAValle = totale / unita;
        }
        return PassoVisita::Scendi;
    });
}
