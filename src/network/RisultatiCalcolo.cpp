/*
 * Flattens the results of a network's segments into one list of rows, then updates the calculation
 * table from that list, so gathering is finished before the first write.
 */
#include "network/RisultatiCalcolo.h"

#include "core/Database.h"

namespace {

// An empty text is stored as such, not as Null (a null QString binds as Null).
QString testo(const QString& s) {
    return s.isNull() ? QStringLiteral("") : s;
}

} // namespace

void ScriviRisultatiRete(Database& lavoro, const TrattiDalNodo& radice) {
    std::vector<RisultatiTratto> righe;
    for (const TrattoRete& tratto : radice) {
        tratto.Salvadati(righe);
    }
    ScriviRisultatiTratti(lavoro, righe);
}

void ScriviRisultatiTratti(Database& lavoro, std::span<const RisultatiTratto> righe) {
    // With no rows the function returns before the statement is prepared, so the database is not
    // touched.
    if (righe.empty()) {
        return;
    }
    Statement aggiorna = lavoro.prepare(QStringLiteral(
        "UPDATE DatiTubiCalcolo SET Portata = ?, Velocita = ?, DPBil = ?, DPTubo = ?, DPTermo = ?, "
        "DPValle = ?, DNTubo = ?, DITubo = ?, DETubo = ?, NomeTubo = ?, TuboImposto = ? WHERE ID_Tratto = "
        "?"));
    for (const RisultatiTratto& r : righe) {
        // The values follow the order of the placeholders, so ID_Tratto comes last, for the WHERE
        // clause.
        aggiorna.exec({r.Portata, r.Velocita, r.DPBil, r.DPTubo, r.DPTermo, r.DPValle, testo(r.DNTubo),
                       r.DITubo, r.DETubo, testo(r.NomeTubo), int(r.TuboImposto), r.ID_Tratto});
    }
}
