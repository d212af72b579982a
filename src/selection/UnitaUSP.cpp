/*
 * Rates door units on hot water and builds their display names. The overload taking a path opens
 * the catalogue and hands over to the one that does the work. Unusable figures and standard
 * exceptions alike end as an empty result, so callers have one failure case to test.
 */
#include "selection/UnitaUSP.h"

#include "core/Rounding.h"
#include "selection/Catalogo.h"
#include "selection/modCalcoli.h"

#include <cmath>
#include <exception>

namespace modCalcoli {

namespace {

// Rounded as the format "0" rounds; a step that is not a finite number ends the rating.
bool arrotonda(double valore, double& risultato) {
    if (!std::isfinite(valore)) {
        return false;
    }
    risultato = formatRound(valore, 0);
    return std::isfinite(risultato);
}

} // namespace

std::optional<RatingUSP> CalcolaPortataDpUSP(catalogo::Catalogo& catalogo, int USPId, double TMandata,
                                             double DT, double TAmbZona) {
    // Any failure is a failed rating: the callers show their own message (or write nothing).
    try {
        const auto dati = catalogo.DatiTecniciUSPPerModello(USPId);
        if (!dati) {
            return std::nullopt;
        }
        RatingUSP r;
        // Rounding precedes the test, so an output of 0.4 W becomes 0 and is refused.
        if (!arrotonda(FattoreResa(FluidoAcqua, TMandata, DT, TAmbZona) * dati->resaAcqua1, r.Resa) ||
            r.Resa <= 0) {
            return std::nullopt;
        }
        // The left side runs first and fills r.Portata, which the pressure drop then uses already
        // rounded: 5000 W at a drop of 10 gives 430 kg/h. A DT of 0 makes dividi throw, caught
        // below.
        if (!arrotonda(dividi(r.Resa * 0.86, DT), r.Portata) ||
            !arrotonda(PerditaCaricoBatteria(dati->kae, dati->esp, r.Portata), r.DP)) {
            return std::nullopt;
        }
        r.ContH2O = dati->contenutoAcqua;
        r.PortAria = dati->portataAria;
        return r;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<RatingUSP> CalcolaPortataDpUSP(const QString& percorsoCatalogo, int USPId, double TMandata,
                                             double DT, double TAmbZona) {
    try {
        // Opened inside the try so that a failure to open also gives an empty result.
        catalogo::Catalogo catalogo(percorsoCatalogo);
        return CalcolaPortataDpUSP(catalogo, USPId, TMandata, DT, TAmbZona);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QString FormattaNomeUSP(const QString& NomeTermo, int TipoAlette) {
    // Stays empty for kinds other than 1 and 2; "U-40" with kind 1 becomes "U-40 KT".
    QString suffisso;
    if (TipoAlette == 1) {
        suffisso = QStringLiteral("KT");
    } else if (TipoAlette == 2) {
        suffisso = QStringLiteral("KR");
    }
    return NomeTermo + QLatin1Char(' ') + suffisso;
}

} // namespace modCalcoli
