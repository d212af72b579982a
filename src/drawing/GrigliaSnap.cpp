#include "drawing/GrigliaSnap.h"

#include "core/AppError.h"
#include "core/ErrorCodes.h"
#include "core/Rounding.h"
#include "core/modGenerale.h"
#include "drawing/ImpostazioniDisegno.h"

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
    const double distanza = nodo * u - origine;
    double f = modGenerale::ParteDecimale(std::abs(distanza), u * passo);
    // Before the origin the grid line through the node that comes first after the origin lies the
    // complement of the fraction on: mirroring the node about the origin would move the grid off it.
    if (distanza < 0 && f > 0) {
        f = 1 - f;
    }
    return origine + f * passo * u;
}

double PrimoNodoSnap(double u, double nodo, double origine, double passo) {
    richiediPasso(u, passo);
    const double a = nodo * u;
    // 64 bits: a node far from the origin with a fine step (330 m at 0.01 m) needs more than 16.
    const std::int64_t n = CLngLng(std::abs(a - origine) / (passo * u) + 0.5);
    return a - passo * u * static_cast<double>(n);
}

void PrimiNodiGriglia(ImpostazioniDisegno& d) {
    d.PrimoNodoGrigliaX = PrimoNodoGriglia(d.UnitaDisegno, d.PosizioneXNodo, d.StartX, d.PassoHGrid);
    d.PrimoNodoGrigliaY = PrimoNodoGriglia(d.UnitaDisegno, d.PosizioneYNodo, d.StartY, d.PassoVGrid);
}

void PrimiNodiSnap(ImpostazioniDisegno& d) {
    d.PrimoNodoSnapX = PrimoNodoSnap(d.UnitaDisegno, d.PosizioneXNodo, d.StartX, d.PassoHSnap);
    d.PrimoNodoSnapY = PrimoNodoSnap(d.UnitaDisegno, d.PosizioneYNodo, d.StartY, d.PassoVSnap);
}

} // namespace GrigliaSnap
