#pragma once

#include "network/core/TuboCatalogo.h"

#include <span>
#include <vector>

// The powers of the catalogue's inner diameters that the pressure drops use, worked out once for a
// whole network instead of again for every segment: each pipe's D^a for its own formula and for
// formula 1 (the automatic sizing's), D^-2 for the velocity and D^-4 for the bends. The same calls on
// the same values, so the drops come out to the last bit as when worked out segment by segment.
class PotenzeTubi {
public:
    explicit PotenzeTubi(std::span<const TuboCatalogo> catalogo);

    struct Potenze {
        double formulaUno = 0;     // D^-5.01
        double formulaPropria = 0; // D^a of the pipe's own formula
        double menoDue = 0;        // D^-2
        double menoQuattro = 0;    // D^-4
    };
    std::span<const TuboCatalogo> catalogo() const { return catalogo_; }
    // The powers of the catalogue's pipe at `indice`.
    const Potenze& operator[](std::size_t indice) const { return potenze_[indice]; }

private:
    std::span<const TuboCatalogo> catalogo_;
    std::vector<Potenze> potenze_;
};
