#include "zonedata/FileDisegno.h"

#include "selection/modCalcoli.h"

#include <limits>

namespace FileDisegno {

namespace {
// The proposal gives up after this many rounds, and then takes one row more.
constexpr int RoundsOfRowProposal = 99;
} // namespace

std::int16_t CalcolaFileDisegno(double LatoX, double LatoY, int N, std::int16_t Allineamento) {
    // A count or a zone with nothing to share out: one row, and no division by it.
    if (N < 1 || N > std::numeric_limits<std::int16_t>::max() || !(LatoX > 0) || !(LatoY > 0)) {
        return 1;
    }
    return modCalcoli::CalcolaNumeroFile(LatoX, LatoY, static_cast<std::int16_t>(N), Allineamento,
                                         RoundsOfRowProposal);
}

} // namespace FileDisegno
