#pragma once

#include <optional>
#include <span>

// The water content of a hot-water system, in dm³ (litres): the units' own content plus the water in
// the pipes of the calculation rows.
namespace ContenutoAcqua {

// The pipes of one inner diameter: their total length in m (none when the group's lengths are all
// empty) and the diameter in mm (none when empty).
struct GruppoTubi {
    std::optional<double> lunghezza;
    std::optional<double> diametro;
};

// unitaVentilari and unitaUSP: the units' content in dm³ (none for no rows). A pipe group adds
// L·10·π·(D/100)²/4 (length in dm, diameter in dm), π as 3.14159265358979; a group without a length or
// a diameter adds nothing, and so does a value that is not a finite number.
double CalcolaContH2O(std::optional<double> unitaVentilari, std::optional<double> unitaUSP,
                      std::span<const GruppoTubi> tubi);

} // namespace ContenutoAcqua
