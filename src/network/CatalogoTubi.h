#pragma once

#include "network/core/TuboCatalogo.h"

#include <vector>

namespace catalogo {
class Catalogo;
}

// The catalogue's pipes in their stored order, as the sizing takes them, with the descriptions of the
// language `offset` (one of the catalogue's language offsets; another throws the catalogue's error).
std::vector<TuboCatalogo> TubiDelCatalogo(catalogo::Catalogo& catalogo, int offset);
