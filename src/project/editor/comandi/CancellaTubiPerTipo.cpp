// The deletion of the pipes of one kind, from the building menu.
#include "project/editor/comandi/CancellaTubiPerTipo.h"

#include "core/Database.h"
#include "core/UserInterface.h"
#include "core/modLingua.h"
#include "platform/cad/DrawingControl.h"
#include "project/editor/PlanEditor.h"
#include "project/editor/comandi/TabellaComandi.h"

namespace {

// Shared entry of the four menu items. While a modal input is running the request is dropped, not
// queued, so a second command cannot start inside the first.
void cancellaTubi(PlanEditor& editor, CancellazioneTubi::Tipo tipo) {
    if (!editor.inputModaleInCorso()) {
        ComandoCancellaTubiPerTipo(editor, tipo).esegui();
    }
}

} // namespace

void Avvii::mnCancellaTubiTutti(PlanEditor& editor) {
    cancellaTubi(editor, CancellazioneTubi::Tipo::Tutte);
}

void Avvii::mnCancellaTubiAR(PlanEditor& editor) {
    cancellaTubi(editor, CancellazioneTubi::Tipo::AndataRitorno);
}

void Avvii::mnCancellaTubiA(PlanEditor& editor) {
    cancellaTubi(editor, CancellazioneTubi::Tipo::Andata);
}

void Avvii::mnCancellaTubiR(PlanEditor& editor) {
    cancellaTubi(editor, CancellazioneTubi::Tipo::Ritorno);
}

void ComandoCancellaTubiPerTipo::esegui() {
    PlanEditor& editor = this->editor();
    PianoLavoro& piano = editor.piano();
    // Holding its own shared pointer keeps the database object alive while the question is open.
    // The null test comes first in the condition below because CiSonoTubi is given the
    // dereferenced pointer.
    const std::shared_ptr<Database> job = piano.database();
    if (!job || !CancellazioneTubi::CiSonoTubi(*job)) {
        return;
    }
    // Nothing has been changed up to here, so a refusal needs no undoing and no redraw.
    if (!confirmDeletion(modLingua::Testo(CancellazioneTubi::Comando(tipo_).testoConferma))) {
        return;
    }
    CancellazioneTubi::CancellaTubiPerTipo(editor.DBC(), piano.percorsi().NomeDBGraficoMAIN, *job, tipo_);
    piano.TubazioniCambiate();
    // The trees would still hold the pipes just removed, and a calculation would size them.
    editor.tubi().AzzeraAnalisiReti();
    // The redraw comes last, once the pipes are gone and the state derived from them has been
    // refreshed.
    piano.RidisegnaTutto();
}
