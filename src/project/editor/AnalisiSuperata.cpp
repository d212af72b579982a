/*
 * Detects that a network analysis has gone stale by comparing a digest of the drawn network with
 * the one stored when the analysis was recorded. The shared state is the plan's StatoAnalisi,
 * where an empty firma means there is no analysis to compare. Ricorda fills it, Azzerata empties
 * it and marks the node numbers for deletion, and DopoIlPasso settles both at the end of a step.
 */
#include "project/editor/AnalisiSuperata.h"

#include "drawing/DrawingCursor.h"
#include "drawing/PianoLavoro.h"
#include "drawing/PlanContext.h"
#include "network/AnalisiCorrente.h"
#include "network/core/TrattoRete.h"
#include "platform/cad/DrawingControl.h"
#include "project/editor/PipeServices.h"
#include "project/editor/PlanEditor.h"

namespace AnalisiSuperata {

namespace {

// A null root counts as empty, like one whose Count is 0.
bool vuote(const RigheCalcolo::RadiciRete& radici) {
    for (const auto& radice : radici) {
        if (radice && radice->Count() > 0) {
            return false;
        }
    }
    return true;
}

} // namespace

QByteArray FirmaAttuale(PianoLavoro& piano) {
    return AnalisiCorrente::FirmaRete(piano.percorsi().NomeDBGraficoMAIN, *piano.database(),
                                      piano.Disegno().UnitaDisegno);
}

void Ricorda(PianoLavoro& piano, const RigheCalcolo::RadiciRete& radici) {
    PianoLavoro::StatoAnalisi& stato = piano.Analisi();
    stato.superata = false;
    stato.numeriDaTogliere = false;
    stato.firma = vuote(radici) || !piano.database() ? QByteArray() : FirmaAttuale(piano);
}

void Azzerata(PianoLavoro& piano) {
    PianoLavoro::StatoAnalisi& stato = piano.Analisi();
    // A second call finds the digest already empty and leaves the pending mark as it is.
    if (!stato.firma.isEmpty()) {
        stato.firma.clear();
        stato.numeriDaTogliere = true;
    }
}

void DopoIlPasso(PlanEditor& editor) {
    PianoLavoro& piano = editor.piano();
    PianoLavoro::StatoAnalisi& stato = piano.Analisi();
    if (!piano.database()) {
        return;
    }
    if (!stato.firma.isEmpty() && FirmaAttuale(piano) != stato.firma) {
        editor.tubi().AzzeraAnalisiReti();
        Azzerata(piano);
        stato.superata = true;
    }
    // Also reached when Azzerata ran earlier in the step, with the digest already empty and the
    // comparison above skipped.
    if (!stato.numeriDaTogliere) {
        return;
    }
    piano.SulMain(
        [](DrawingControl& dbc, const QString& main) { RigheCalcolo::CancellaNumeriRete(dbc, main); });
    stato.numeriDaTogliere = false;
}

bool Superata(PianoLavoro& piano, const RigheCalcolo::RadiciRete& radici) {
    const PianoLavoro::StatoAnalisi& stato = piano.Analisi();
    if (vuote(radici)) {
        // With no roots left there is nothing to compare, so the flag set by DopoIlPasso answers
        // until Ricorda clears it.
        return stato.superata;
    }
    // Roots the plan was never told of are taken as they are.
    return piano.database() && !stato.firma.isEmpty() && FirmaAttuale(piano) != stato.firma;
}

} // namespace AnalisiSuperata
