#pragma once

#include "network/core/PercorsoRete.h"

#include <cstdint>
#include <span>

class Database;

// The walk's sources read from the job database, each table once, and the walk's visited marks written
// back. Values are read as the program reads stored numbers (Null and empty as 0, a text through
// ValoreNumerico); kinds that do not fit 16 bits read 0; ids and drawing-database names are trimmed.
namespace PercorsoLavoro {

// Every DatiTubi row in storing order.
LineeInMemoria LeggiLinee(Database& lavoro);

// The drawn unit heaters (DatiGraficiVentilari joined with their group in DatiVentilari: the group's
// water flow and coil drop per unit) and the door units (DatiUSP), each in storing order.
TerminaliInMemoria LeggiTerminali(Database& lavoro);

// Leaves the DatiTubi rows with these keys, and no other, marked as taken by a walk: Passato 1 for
// them, 0 for every other row (Null included), in one transaction that rewrites only the rows whose
// mark changes.
void SegnaSolePassate(Database& lavoro, std::span<const std::int64_t> chiavi);

} // namespace PercorsoLavoro
