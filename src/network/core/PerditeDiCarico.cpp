// Pipe sizing and the pressure drops of one segment.

#include "network/core/PotenzeTubi.h"
#include "network/core/TrattoRete.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>

namespace {

// Distributed drop per metre, in daPa/m, for an inner diameter D (mm) and a flow W (kg/h): k D^a W^b.
struct FormulaDp {
    double k, a, b;
};

// The formula of a pipe's material, by its number; any other number, an empty field included, has no
// distributed drop.
FormulaDp formula(int numero) {
    if (numero == 1) {
        return {501, -5.01, 1.87};
    }
    if (numero == 2 || numero == 3) {
        return {394, -4.75, 1.75};
    }
    return {0, 0, 0};
}

const TuboCatalogo* tuboPerId(std::span<const TuboCatalogo> catalogo, std::int32_t idTubo) {
    for (const TuboCatalogo& tubo : catalogo) {
        if (tubo.idTubo == idTubo) {
            return &tubo;
        }
    }
    return nullptr;
}

void prendiTubo(TrattoRete& tratto, const TuboCatalogo& tubo) {
    tratto.NomeTubo = tubo.descrizione;
    tratto.DNTubo = tubo.dNom;
    tratto.DITubo = float(tubo.dInt);
    tratto.DETubo = float(tubo.dExt);
}

// Formula 1 gives `dpLineare` daPa/m for the flow whose W^1.87 is `wB` at the bore q^(1 / -5.01).
double quoziente(double wB, double dpLineare) {
    return dpLineare / (501 * wB);
}
constexpr double esponenteDiametro = 1 / -5.01;

// The bore asked, q^e with e < 0, falls as q grows: a bore D is above it exactly when q is above
// D^(1/e). With q a relative 1e-9 clear of that threshold the exact power is some 2e-10 clear of D,
// and the power worked out (within a unit in the last place, 2e-16) lies on the same side of D too;
// nearer, the bore asked is worked out as before.
constexpr double margineScorciatoia = 1e-9;

// The automatic sizing's pipe: the smallest inner diameter strictly above the one asked, the first of
// equal ones. A bore that is not a number, or the infinite one, is never taken.
const TuboCatalogo* primoSopra(std::span<const TuboCatalogo> catalogo, double richiesto) {
    const TuboCatalogo* tubo = nullptr;
    double migliore = 1e10;
    for (const TuboCatalogo& candidato : catalogo) {
        const double scarto = candidato.dInt - richiesto;
        if (scarto > 0 && scarto < migliore) {
            migliore = scarto;
            tubo = &candidato;
        }
    }
    return tubo;
}

// The powers of a pipe's inner diameter and the automatic choice, worked out when asked: for a segment
// sized alone.
struct PotenzeAlVolo {
    std::span<const TuboCatalogo> catalogo;
    PotenzeTubi::Potenze operator[](std::size_t i) const {
        const double d = catalogo[i].dInt;
        return {std::pow(d, formula(1).a), std::pow(d, formula(catalogo[i].formulaDp).a), std::pow(d, -2),
                std::pow(d, -4)};
    }
    PotenzeTubi::Scelta sceltaAutomatica(double w, double dpLineare) const {
        const double wB = std::pow(w, 1.87); // f.b: the same power serves the bore asked and the drop
        return {wB, primoSopra(catalogo, std::pow(quoziente(wB, dpLineare), esponenteDiametro))};
    }
};

// Sizes `t` and computes its drops, the powers of the diameters taken from `potenze`.
template <class Potenze>
bool dimensiona(TrattoRete& t, std::span<const TuboCatalogo> catalogo, Potenze&& potenze, double dpLineare) {
    // A negative flow comes only from damaged data: it is no flow, never a root of a negative number.
    const double w = t.PortataAValle > 0 ? t.PortataAValle : 0;
    const TuboCatalogo* tubo = nullptr;
    double dA = 0; // D^a of the formula used
    double wB = 0; // W^b of the formula used
    FormulaDp f{};
    if (t.TuboImposto || t.GiaAssegnato) {
        t.GiaAssegnato = true;
        tubo = tuboPerId(catalogo, t.IDTuboScelto);
        if (!tubo || !(tubo->dInt > 0)) {
            return false; // a pipe with no bore counts as missing: its drops would be infinite
        }
        f = formula(tubo->formulaDp);
        dA = potenze[std::size_t(tubo - catalogo.data())].formulaPropria;
        wB = std::pow(w, f.b);
    } else {
        // Automatic sizing always uses formula 1, whatever the material of the pipe it then chooses.
        f = formula(1);
        if (!(dpLineare > 0) || !std::isfinite(dpLineare)) {
            t.IDTuboScelto = 0;
            return false;
        }
        if (w == 0) {
            // No flow asks for no bore (the formula would divide by zero): the smallest pipe, no drops.
            for (const TuboCatalogo& candidato : catalogo) {
                if (candidato.dInt > 0 && (!tubo || candidato.dInt < tubo->dInt)) {
                    tubo = &candidato;
                }
            }
            wB = std::pow(w, f.b);
        } else {
            const PotenzeTubi::Scelta scelta = potenze.sceltaAutomatica(w, dpLineare);
            wB = scelta.wB;
            tubo = scelta.tubo;
        }
        if (!tubo) {
            t.IDTuboScelto = 0;
            return false;
        }
        t.IDTuboScelto = tubo->idTubo;
        dA = potenze[std::size_t(tubo - catalogo.data())].formulaUno;
    }
    prendiTubo(t, *tubo);
    const PotenzeTubi::Potenze& p = potenze[std::size_t(tubo - catalogo.data())];
    t.DPTubo = f.k * dA * wB * (t.Lunghezza + t.CorrezLunghezza);
    t.Velocita = 0.36 * w * p.menoDue;
    t.DPTubo = t.DPTubo + 6.332 * w * w * p.menoQuattro * (t.Curve + t.AltreCurve);
    return true;
}

} // namespace

PotenzeTubi::PotenzeTubi(std::span<const TuboCatalogo> catalogo, double dpLineare)
    : catalogo_(catalogo), dpLineare_(dpLineare) {
    potenze_.reserve(catalogo.size());
    for (std::size_t i = 0; i < catalogo.size(); ++i) {
        potenze_.push_back(PotenzeAlVolo{catalogo}[i]);
        if (!std::isnan(catalogo[i].dInt)) {
            posizioni_.push_back(std::uint32_t(i));
        }
    }
    std::stable_sort(posizioni_.begin(), posizioni_.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return catalogo[a].dInt < catalogo[b].dInt; });
    diametri_.reserve(posizioni_.size());
    for (const std::uint32_t i : posizioni_) {
        diametri_.push_back(catalogo[i].dInt);
    }
    // The shortcut needs the bores clearly apart, so that their differences from any bore asked are
    // ordered as the bores themselves, and all below 1e9, far below the largest difference the choice
    // takes (1e10). A bore of 0 or less is never above the one asked, which is positive.
    scorciatoia_ = true;
    for (std::size_t k = 0; k < diametri_.size(); ++k) {
        const double d = diametri_[k];
        if (!(d > 0)) {
            continue;
        }
        if (!(d < 1e9)) {
            scorciatoia_ = false;
            break;
        }
        if (!soglie_.empty() && d == diametri_[k - 1]) {
            soglie_.back().primo = std::min(soglie_.back().primo, posizioni_[k]);
            continue;
        }
        if (!soglie_.empty() && !(d > diametri_[k - 1] * (1 + 1e-9))) {
            scorciatoia_ = false;
            break;
        }
        const double soglia = std::pow(d, 1 / esponenteDiametro);
        soglie_.push_back(
            {soglia * (1 + margineScorciatoia), soglia * (1 - margineScorciatoia), posizioni_[k]});
    }
}

bool PotenzeTubi::sceltaChiara(double q, std::size_t k) const {
    // The bore k is clearly above the one asked and the one before it clearly not: every smaller bore
    // is below the one asked, every larger one above.
    return (k == soglie_.size() || q > soglie_[k].sopra) && (k == 0 || q < soglie_[k - 1].sotto);
}

bool PotenzeTubi::sceltaSenzaDiametro(double q, const TuboCatalogo*& tubo) {
    if (!scorciatoia_ || !(q > 0) || !std::isfinite(q)) {
        return false;
    }
    std::size_t k = ultimaSoglia_;
    if (!sceltaChiara(q, k)) {
        k = std::size_t(std::upper_bound(soglie_.begin(), soglie_.end(), q,
                                         [](double q, const Soglia& s) { return q > s.sopra; }) -
                        soglie_.begin());
        if (!sceltaChiara(q, k)) {
            return false;
        }
        ultimaSoglia_ = k;
    }
    tubo = k == soglie_.size() ? nullptr : &catalogo_[soglie_[k].primo];
    return true;
}

const TuboCatalogo* PotenzeTubi::primoSopra(double richiesto) const {
    // A bore above the one asked leaves a positive difference, and a larger bore never a smaller one
    // (rounding keeps the order): the smallest difference is the first bore above, or one of the few
    // next to it that round to the same difference, of which the catalogue's first is taken.
    if (std::isnan(richiesto)) {
        return nullptr;
    }
    const auto primo = std::upper_bound(diametri_.begin(), diametri_.end(), richiesto);
    if (primo == diametri_.end()) {
        return nullptr;
    }
    const double scarto = *primo - richiesto;
    if (!(scarto > 0 && scarto < 1e10)) {
        return nullptr;
    }
    std::uint32_t scelto = posizioni_[std::size_t(primo - diametri_.begin())];
    for (auto d = primo + 1; d != diametri_.end() && *d - richiesto == scarto; ++d) {
        scelto = std::min(scelto, posizioni_[std::size_t(d - diametri_.begin())]);
    }
    return &catalogo_[scelto];
}

PotenzeTubi::Scelta PotenzeTubi::scegli(double w, double dpLineare) {
    const double wB = std::pow(w, 1.87); // f.b: the same power serves the bore asked and the drop
    const double q = quoziente(wB, dpLineare);
    const TuboCatalogo* tubo = nullptr;
    if (!sceltaSenzaDiametro(q, tubo)) {
        tubo = primoSopra(std::pow(q, esponenteDiametro));
    }
    return {wB, tubo};
}

PotenzeTubi::Scelta PotenzeTubi::sceltaAutomatica(double w, double dpLineare) {
    if (dpLineare != dpLineare_) {
        return scegli(w, dpLineare);
    }
    Ricordo& r = ricordi_[(std::bit_cast<std::uint64_t>(w) * 0x9E3779B97F4A7C15u) >> 58];
    if (r.w != w) {
        r = {w, scegli(w, dpLineare)};
    }
    return r.scelta;
}

bool TrattoRete::CalcolaPerditeDiCarico(std::span<const TuboCatalogo> catalogo, double dpLineare) {
    return dimensiona(*this, catalogo, PotenzeAlVolo{catalogo}, dpLineare);
}

bool TrattoRete::calcolaPerdite(PotenzeTubi& potenze, double dpLineare) {
    return dimensiona(*this, potenze.catalogo(), potenze, dpLineare);
}

void TrattiDalNodo::CalcolaCollegamenti(std::span<const TuboCatalogo> catalogo, double dpLineare) {
    for (TrattoRete* tratto : tratti()) {
        tratto->CalcolaPerditeDiCarico(catalogo, dpLineare); // the results are not used
    }
}
