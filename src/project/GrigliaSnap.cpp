/*
 * Works out, one axis at a time, the node a lattice starts from, after refusing a step that is not
 * above zero once scaled by u.
 */
#include "project/GrigliaSnap.h"

#include "core/AppError.h"
#include "core/ErrorCodes.h"
#include "core/Rounding.h"
#include "core/modGenerale.h"

#include <cmath>

namespace GrigliaSnap {
namespace {

void richiediPasso(double u, double passo) {
    // NaN fails this test too.
    if (!(passo * u > 0)) {
        throw AppError(ErrorCodes::InvalidArgument,
                       QStringLiteral("Il passo della griglia o dello snap deve essere maggiore di zero"));
    }
}

} // namespace

double PrimoNodoGriglia(double u, double nodo, double origine, double passo) {
    richiediPasso(u, passo);
    const double f = modGenerale::ParteDecimale(std::abs(nodo * u - origine), u * passo);
    return origine + f * passo * u;
}

double PrimoNodoSnap(double u, double nodo, double origine, double passo) {
    richiediPasso(u, passo);
    const double a = nodo * u;
    const std::int16_t n = CInt(std::abs(a - origine) / (passo * u) + 0.5);
    // With u 1, node 37, origin 5 and step 10, n is CInt(3.7), so 4, and the result -3 lies before
    // the origin.
    return a - passo * u * n;
}

} // namespace GrigliaSnap
