/*
 * Runs the pipe deletion commands, which differ only in the Tipo they pass to one shared routine.
 * That routine checks that the job has pipes, asks for confirmation, deletes, and then brings the
 * plan's pipe data, the analyses and the drawing into line, in that order.
 */
#include "project/editor/ComandiCancellaTubi.h"

#include "core/Database.h"
#include "core/UserInterface.h"
#include "core/modLingua.h"
#include "platform/cad/DrawingControl.h"
#include "project/editor/PlanEditor.h"

namespace ComandiCancellaTubi {

void CancellaTubiPerTipo(PlanEditor& editor, CancellazioneTubi::Tipo tipo) {
    if (editor.inputModaleInCorso()) {
        return;
    }
    PianoLavoro& piano = editor.piano();
    // The shared pointer keeps the job's database object alive while the question is open.
    const std::shared_ptr<Database> job = piano.database();
    // The check takes no kind, so the question can appear even when the chosen kind has no pipes.
    if (!job || !CancellazioneTubi::CiSonoTubi(*job)) {
        return;
    }
    if (!confirmDeletion(modLingua::Testo(CancellazioneTubi::Comando(tipo).testoConferma))) {
        return;
    }
    CancellazioneTubi::CancellaTubiPerTipo(editor.DBC(), piano.percorsi().NomeDBGraficoMAIN, *job, tipo);
    piano.TubazioniCambiate();
    // The trees would still hold the pipes just removed, and a calculation would size them.
    editor.tubi().AzzeraAnalisiReti();
    piano.RidisegnaTutto();
}

void mnCancellaTubiTutti_Click(PlanEditor& editor) {
    CancellaTubiPerTipo(editor, CancellazioneTubi::Tipo::Tutte);
}

void mnCancellaTubiAR_Click(PlanEditor& editor) {
    CancellaTubiPerTipo(editor, CancellazioneTubi::Tipo::AndataRitorno);
}

void mnCancellaTubiA_Click(PlanEditor& editor) {
    CancellaTubiPerTipo(editor, CancellazioneTubi::Tipo::Andata);
}

void mnCancellaTubiR_Click(PlanEditor& editor) {
    CancellaTubiPerTipo(editor, CancellazioneTubi::Tipo::Ritorno);
}

} // namespace ComandiCancellaTubi
