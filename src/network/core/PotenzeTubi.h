#pragma once

#include "network/core/TuboCatalogo.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// What the sizing of a whole network works out once instead of again for every segment: the powers of
// the catalogue's inner diameters (each pipe's D^a for its own formula and for formula 1, the
// automatic sizing's; D^-2 for the velocity, D^-4 for the bends), the catalogue's pipes ordered by
// bore for the automatic choice, and the choices already made for a flow. The same calls on the same
// values, so the drops and the pipes come out to the last bit as when worked out segment by segment.
class PotenzeTubi {
public:
    PotenzeTubi(std::span<const TuboCatalogo> catalogo, double dpLineare);

    struct Potenze {
        double formulaUno = 0;     // D^-5.01
        double formulaPropria = 0; // D^a of the pipe's own formula
        double menoDue = 0;        // D^-2
        double menoQuattro = 0;    // D^-4
    };
    std::span<const TuboCatalogo> catalogo() const { return catalogo_; }
    // The powers of the catalogue's pipe at `indice`.
    const Potenze& operator[](std::size_t indice) const { return potenze_[indice]; }

    // The automatic sizing of a flow w > 0 at `dpLineare`: W^1.87 and the pipe taken (null when none).
    struct Scelta {
        double wB = 0;
        const TuboCatalogo* tubo = nullptr;
    };
    Scelta sceltaAutomatica(double w, double dpLineare);

    // The pipe whose inner diameter is the smallest strictly above `richiesto`, the first in the
    // catalogue of equal ones, as a scan of the whole catalogue finds it; null when none.
    const TuboCatalogo* primoSopra(double richiesto) const;

    // The same choice made from q = dpLineare / (501 W^1.87) without working out the bore asked
    // (q^(1 / -5.01)): true with the pipe (or null) when q lies clearly on one side of the value at
    // which each bore is asked, false when the bore asked must be worked out.
    bool sceltaSenzaDiametro(double q, const TuboCatalogo*& tubo);

private:
    std::span<const TuboCatalogo> catalogo_;
    std::vector<Potenze> potenze_;
    // The pipes with a bore that is a number, by bore and then by catalogue position.
    std::vector<double> diametri_;
    std::vector<std::uint32_t> posizioni_;
    // For the distinct positive bores in ascending order (so descending q), the q at which each is
    // asked, widened to either side by the margin, and the catalogue position of the first pipe of
    // each. Only when the bores lie clearly apart.
    struct Soglia {
        double sopra; // q above it: the bore is above the one asked
        double sotto; // q below it: the bore is not
        std::uint32_t primo;
    };
    bool scorciatoia_ = false;
    std::vector<Soglia> soglie_;
    std::size_t ultimaSoglia_ = 0; // the last one found: the flows along a main change little
    bool sceltaChiara(double q, std::size_t k) const;
    Scelta scegli(double w, double dpLineare);
    // The last choices by flow, one per slot: networks repeat flows (units of one model, like branches).
    double dpLineare_;
    struct Ricordo {
        double w = 0; // 0: empty (the choice is asked for positive flows only)
        Scelta scelta;
    };
    std::array<Ricordo, 64> ricordi_{};
};
