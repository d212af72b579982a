// The bends of a segment, counted from the angles between consecutive drawn lines.

#include "core/Rounding.h"
#include "network/core/TrattoRete.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace {

using Istogramma = std::array<std::int32_t, TrattoRete::NumeroAngoli>;

double quadrato(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    return dx * dx + dy * dy;
}

// Hands the whole degree of every bend of one pipe's lines (walk order) to `conta`, in line order.
// True when every pair of lines could be measured; false when fewer than two lines were given or a
// line of no length (or one ending where the previous began) stopped the count, the bends handed before
// it staying counted.
template <class Conta> bool misuraAngoli(std::span<const LineaTubo> linee, Conta&& conta) {
    if (linee.size() < 2) {
        return false;
    }
    // Side lengths of the triangle of two consecutive lines: a the previous line, b the new one, c from
    // the previous line's first point to the new line's second; the angle at the joint comes from Heron's
    // half-angle form. The digits of π are the ones the stored bend counts were made with.
    const double pi = 3.14159265359;
    const LineaTubo* precedente = &linee[0];
    const double a2 = quadrato(precedente->x1, precedente->y1, precedente->x2, precedente->y2);
    if (a2 <= 0) {
        return false;
    }
    double a = std::sqrt(a2);
    for (std::size_t i = 1; i < linee.size(); ++i) {
        const LineaTubo& linea = linee[i];
        const double b2 = quadrato(linea.x1, linea.y1, linea.x2, linea.y2);
        const double c2 = quadrato(precedente->x1, precedente->y1, linea.x2, linea.y2);
        if (b2 <= 0 || c2 <= 0) {
            return false;
        }
        const double b = std::sqrt(b2);
        const double c = std::sqrt(c2);
        const double s = (a + b + c) / 2;
        if (s != c) { // equal when the lines go straight on: no bend
            const double angolo =
                2 * std::atan(std::sqrt(std::fabs((s - a) * (s - b) / ((s - c) * s)))) * 180 / pi;
            const int gradi = CInt(angolo);
            if (gradi >= 0 && gradi < TrattoRete::NumeroAngoli) {
                conta(gradi);
            }
        }
        precedente = &linea;
        a = b;
    }
    return true;
}

// A bend of i degrees counts (180 - i) / 90 right-angle bends of 1.5 each; summed by ascending degree.
double equivalenti(int gradi, std::int32_t numero) {
    return (180 - gradi) / 90.0 * 1.5 * numero;
}

// Adds the bends of one pipe's lines to the histogram. The equivalent bends of the pipe when every pair
// of lines could be measured, as misuraAngoli.
std::optional<double> contaAngoli(std::span<const LineaTubo> linee, Istogramma& angoli) {
    Istogramma tubo{};
    const bool misurato = misuraAngoli(linee, [&](int gradi) { ++tubo[std::size_t(gradi)]; });
    double curve = 0;
    for (int i = 0; i < TrattoRete::NumeroAngoli; ++i) {
        angoli[std::size_t(i)] += tubo[std::size_t(i)];
        curve += equivalenti(i, tubo[std::size_t(i)]);
    }
    return misurato ? std::optional(curve) : std::nullopt;
}

} // namespace

void TrattoRete::CalcolaAngoli(std::span<const LineaTubo> linee) {
    // Every segment the walk builds is counted here: a pipe has a few bends, so they are gathered and
    // sorted rather than spread over a table of every degree. Empty cells add nothing to the sum, so it
    // is the table's, term for term.
    std::array<std::int16_t, 32> piccolo;
    std::vector<std::int16_t> grande;
    std::size_t quanti = 0;
    const bool misurato = misuraAngoli(linee, [&](int gradi) {
        if (quanti < piccolo.size()) {
            piccolo[quanti] = std::int16_t(gradi);
        } else {
            if (grande.empty()) {
                grande.assign(piccolo.begin(), piccolo.end());
            }
            grande.push_back(std::int16_t(gradi));
        }
        ++quanti;
    });
    const std::span<std::int16_t> gradi =
        grande.empty() ? std::span<std::int16_t>(piccolo.data(), quanti) : std::span<std::int16_t>(grande);
    std::sort(gradi.begin(), gradi.end());
    // The cells go in ascending degree, each once, so they are appended in order (as AddAngolo would
    // place them), into room taken once.
    angoli_.clear();
    std::size_t celle = 0;
    for (std::size_t i = 0; i < gradi.size(); ++i) {
        celle += i == 0 || gradi[i] != gradi[i - 1];
    }
    angoli_.reserve(celle);
    double curve = 0;
    for (std::size_t i = 0; i < gradi.size();) {
        std::size_t j = i + 1;
        while (j < gradi.size() && gradi[j] == gradi[i]) {
            ++j;
        }
        const auto numero = std::int32_t(j - i);
        angoli_.push_back({gradi[i], numero});
        curve += equivalenti(gradi[i], numero);
        i = j;
    }
    if (misurato) {
        Curve = curve;
    }
}

bool TrattoRete::RicalcolaAngoli(std::int32_t idTratto, const LineeDelTubo& linee) {
    if (ID_Tratto != idTratto) {
        return !TrattoTerminale && TrattiAValle && TrattiAValle->RicalcolaAngoliTubazione(idTratto, linee);
    }
    std::vector<QString> tubi;
    for (const QString& id : idGrafici_) {
        if (!id.isEmpty()) {
            tubi.push_back(id);
        }
    }
    if (tubi.size() <= 1) {
        CalcolaAngoli(tubi.empty() ? std::vector<LineaTubo>() : linee(tubi.front()));
        return true;
    }
    // A merged segment: every pipe of it is counted on its own (a bend lies between two lines of one
    // pipe), and the histogram and the equivalent bends are the sums. A pipe whose count stopped early
    // adds the bends it found and no equivalent bends, as a pipe counted alone would leave none.
    Istogramma somma{};
    double curve = 0;
    for (const QString& id : tubi) {
        Istogramma angoliTubo{};
        curve += contaAngoli(linee(id), angoliTubo).value_or(0);
        for (int i = 0; i < NumeroAngoli; ++i) {
            somma[std::size_t(i)] += angoliTubo[std::size_t(i)];
        }
    }
    impostaAngoli(somma);
    Curve = curve;
    return true;
}

bool TrattiDalNodo::RicalcolaAngoliTubazione(std::int32_t idTratto, const LineeDelTubo& linee) {
    bool trovato = false;
    visitaPreordine(*this, [&](TrattoRete& tratto) {
        if (tratto.ID_Tratto != idTratto) {
            return PassoVisita::Scendi;
        }
        trovato = tratto.RicalcolaAngoli(idTratto, linee);
        return PassoVisita::Ferma;
    });
    return trovato;
}
