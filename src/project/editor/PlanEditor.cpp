#include "project/editor/PlanEditor.h"

#include "drawing/ImpostazioniDisegno.h"
#include "drawing/PianoLavoro.h"
#include "platform/cad/DrawingControl.h"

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
    coloriZone_ = {8, 9, 10, 11, 12, 13};
    indiceColoreZona_ = 0;
}

long PlanEditor::ProssimoColoreZona() {
    const long colore = coloriZone_[std::size_t(indiceColoreZona_)];
    indiceColoreZona_ = indiceColoreZona_ < std::int16_t(coloriZone_.size() - 1) ? indiceColoreZona_ + 1 : 0;
    return colore;
}
