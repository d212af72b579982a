/*
 * Forwards the editor's context and modal-input queries to the plan and its drawing control, and
 * installs the pipe services.
 */
#include "project/editor/PlanEditor.h"

#include "drawing/ImpostazioniDisegno.h"
#include "drawing/PianoLavoro.h"
#include "platform/cad/DrawingControl.h"

void PlanEditor::setPipeServices(std::unique_ptr<PipeServices> tubi) {
    // A null argument installs the placeholder, so tubi() still has an object to dereference.
    tubi_ = tubi ? std::move(tubi) : std::make_unique<PlaceholderPipeServices>();
}

PlanContext& PlanEditor::contesto() {
    return piano_.contesto();
}

const PlanContext& PlanEditor::contestoAttuale() const {
    return piano_.contestoAttuale();
}

bool PlanEditor::inputModaleInCorso() const {
    return dbc_.inModalInput();
}
