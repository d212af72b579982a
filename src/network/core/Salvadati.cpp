// The values of the calculation rows, as the rows store them.

#include "core/Rounding.h"
#include "network/core/TrattoRete.h"

void TrattoRete::Salvadati(std::vector<RisultatiTratto>& righe) const {
    // An explicit stack replaces recursion, so a long chain of segments cannot exhaust the call
    // stack. Rows are appended after those already in the vector.
    std::vector<const TrattoRete*> pila{this};
    while (!pila.empty()) {
        const TrattoRete& t = *pila.back();
        pila.pop_back();
        // A segment with id 0 gets no row, but its children are still visited.
        if (t.ID_Tratto != 0) {
            // The unit's drop belongs to the supply network; a return terminal's total has none.
            const bool ritornoTerminale = t.TrattoTerminale && t.TipoDiTratto == 3;
            RisultatiTratto& r = righe.emplace_back();
            r.ID_Tratto = t.ID_Tratto;
            r.Portata = formatRound(t.PortataAValle, 1);
            r.Velocita = formatRound(t.Velocita, 2);
            r.DPBil = formatRound(t.DPBilanciamento, 0);
            r.DPTubo = formatRound(t.DPTubo, 0);
            r.DPTermo = t.TrattoTerminale && !ritornoTerminale ? formatRound(t.DPAValle, 0) : 0;
            // The sum is rounded once, from unrounded drops: 1.4 + 1.4 + 1.4 gives 4, though each
            // part alone rounds to 1.
            r.DPValle = ritornoTerminale ? formatRound(t.DPTubo + t.DPBilanciamento, 0)
                                         : formatRound(t.DPAValle + t.DPBilanciamento + t.DPTubo, 0);
            r.DNTubo = t.DNTubo;
            r.DITubo = t.DITubo;
            r.DETubo = t.DETubo;
            r.NomeTubo = t.NomeTubo;
            r.TuboImposto = t.TuboImposto;
        }
        if (!t.TrattoTerminale && t.TrattiAValle) {
            const auto figli = t.TrattiAValle->tratti();
            // Pushed last to first, so the first child is popped next and its whole subtree is
            // written before its sibling.
            for (auto it = figli.rbegin(); it != figli.rend(); ++it) {
                pila.push_back(*it);
            }
        }
    }
}
