#pragma once

#include <cstdint>

namespace FileDisegno {

// The number of rows proposed for N ceiling units in a zone of LatoX by LatoY: the fewest rows for
// which each unit's cell is no more than twice as deep as it is wide, or as wide as it is deep; at
// most 100. Allineamento 0 lays the rows along X, 1 along Y. A count below 1 (or beyond a 16-bit
// integer) or a side not above 0 gives 1.
std::int16_t CalcolaFileDisegno(double LatoX, double LatoY, int N, std::int16_t Allineamento);

} // namespace FileDisegno
