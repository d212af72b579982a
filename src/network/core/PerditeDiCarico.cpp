// Pipe sizing and the pressure drops of one segment.

#include "network/core/TrattoRete.h"

#include <cmath>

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

} // namespace

bool TrattoRete::CalcolaPerditeDiCarico(std::span<const TuboCatalogo> catalogo, double dpLineare) {
    // A negative flow comes only from damaged data: it is no flow, never a root of a negative number.
    const double w = PortataAValle > 0 ? PortataAValle : 0;
    FormulaDp f{};
    double d = 0;
    if (TuboImposto || GiaAssegnato) {
        GiaAssegnato = true;
        const TuboCatalogo* tubo = tuboPerId(catalogo, IDTuboScelto);
        if (!tubo || !(tubo->dInt > 0)) {
            return false; // a pipe with no bore counts as missing: its drops would be infinite
        }
        f = formula(tubo->formulaDp);
        prendiTubo(*this, *tubo);
        d = tubo->dInt;
    } else {
        // Automatic sizing always uses formula 1, whatever the material of the pipe it then chooses.
        f = formula(1);
        if (!(dpLineare > 0) || !std::isfinite(dpLineare)) {
            IDTuboScelto = 0;
            return false;
        }
        const TuboCatalogo* scelto = nullptr;
        if (w == 0) {
            // No flow asks for no bore (the formula would divide by zero): the smallest pipe, no drops.
            for (const TuboCatalogo& tubo : catalogo) {
                if (tubo.dInt > 0 && (!scelto || tubo.dInt < scelto->dInt)) {
                    scelto = &tubo;
                }
            }
        } else {
            const double richiesto = std::pow(dpLineare / (501 * std::pow(w, 1.87)), 1 / -5.01);
            double migliore = 1e10;
            for (const TuboCatalogo& tubo : catalogo) {
                const double scarto = tubo.dInt - richiesto;
                if (scarto > 0 && scarto < migliore) {
                    migliore = scarto;
                    scelto = &tubo;
                }
            }
        }
        if (!scelto) {
            IDTuboScelto = 0;
            return false;
        }
        IDTuboScelto = scelto->idTubo;
        prendiTubo(*this, *scelto);
        d = scelto->dInt;
    }
    DPTubo = f.k * std::pow(d, f.a) * std::pow(w, f.b) * (Lunghezza + CorrezLunghezza);
    Velocita = 0.36 * w * std::pow(d, -2);
    DPTubo = DPTubo + 6.332 * w * w * std::pow(d, -4) * (Curve + AltreCurve);
    return true;
}

void TrattiDalNodo::CalcolaCollegamenti(std::span<const TuboCatalogo> catalogo, double dpLineare) {
    for (TrattoRete* tratto : tratti()) {
        tratto->CalcolaPerditeDiCarico(catalogo, dpLineare); // the results are not used
    }
}
