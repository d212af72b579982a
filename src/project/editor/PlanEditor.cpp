#include "project/editor/PlanEditor.h"

#include "drawing/ImpostazioniDisegno.h"
#include "drawing/PianoLavoro.h"
#include "platform/cad/DrawingControl.h"

PlanEditor::PlanEditor(PianoLavoro& piano, PlanHost& host, std::unique_ptr<PipeServices> tubi)
    : piano_(piano), dbc_(piano.DBC()), host_(host) {
    setPipeServices(std::move(tubi));
    InizializzaColoriZone();
}

PlanEditor::~PlanEditor() = default;

void PlanEditor::setPipeServices(std::unique_ptr<PipeServices> tubi) {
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

void PlanEditor::InizializzaColoriZone() {
    ColoriZone = {8, 9, 10, 11, 12, 13};
    IndiceColoreZona = 0;
}
