#include "network/core/ContenutoAcqua.h"

#include <cmath>

namespace ContenutoAcqua {

namespace {

// The value of π the water content has always been computed with.
constexpr double PiGreco = 3.14159265358979;

double valore(std::optional<double> v) {
    return v && std::isfinite(*v) ? *v : 0;
}

} // namespace

double CalcolaContH2O(std::optional<double> unitaVentilari, std::optional<double> unitaUSP,
                      std::span<const GruppoTubi> tubi) {
    double v = valore(unitaVentilari);
    for (const GruppoTubi& g : tubi) {
        if (g.lunghezza && g.diametro) {
            const double d = valore(g.diametro) / 100;
            v += valore(g.lunghezza) * 10 * PiGreco * d * d / 4;
        }
    }
    return v + valore(unitaUSP);
}

} // namespace ContenutoAcqua
