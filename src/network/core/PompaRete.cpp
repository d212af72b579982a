/*
 * Folds the root's segments in one pass into a single flow and head.
 */
#include "network/core/PompaRete.h"

#include "network/core/TrattoRete.h"

#include <algorithm>

std::optional<PompaRete> PompaDellaRete(const TrattiDalNodo& radice) {
    if (radice.Count() == 0) {
        return std::nullopt;
    }
    PompaRete pompa;
    bool primo = true;
    for (const TrattoRete& t : radice) {
        const double prevalenza = t.DPTubo + t.DPAValle + t.DPBilanciamento;
        pompa.portata += t.PortataAValle;
        // The first head replaces the initial 0, so heads of -5 and -3 give -3, not 0.
        pompa.prevalenza = primo ? prevalenza : std::max(pompa.prevalenza, prevalenza);
        primo = false;
    }
    return pompa;
}
