#pragma once

#include "network/core/TrattoRete.h"

#include <utility>
#include <vector>

// What a visit of the tree does after looking at one segment.
enum class PassoVisita {
    Scendi, // go on with the segment's children, then its next sibling
    Salta,  // go on with its next sibling, leaving its children out
    Ferma,  // end the visit
};

// Visits the segments of a collection and their subtrees depth first, pre-order (a segment, then its
// children's subtrees in order, then its next sibling). A terminal segment's children are never read.
// An explicit stack, so a network of any depth is safe. True when the visitor stopped it.
template <class Visitatore> bool visitaPreordine(const TrattiDalNodo& radice, Visitatore&& visita) {
    std::vector<std::pair<const TrattiDalNodo*, TrattiDalNodo::iterator>> pila;
    pila.emplace_back(&radice, radice.begin());
    while (!pila.empty()) {
        auto& [collezione, prossimo] = pila.back();
        if (prossimo == collezione->end()) {
            pila.pop_back();
            continue;
        }
        TrattoRete& tratto = *prossimo++;
        const PassoVisita passo = visita(tratto);
        if (passo == PassoVisita::Ferma) {
            return true;
        }
        if (passo == PassoVisita::Scendi && !tratto.TrattoTerminale && tratto.TrattiAValle) {
            const TrattiDalNodo& figli = *tratto.TrattiAValle;
            pila.emplace_back(&figli, figli.begin());
        }
    }
    return false;
}
