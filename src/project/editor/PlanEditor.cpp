#include "project/editor/PlanEditor.h"

#include "drawing/ImpostazioniDisegno.h"
#include "platform/cad/DrawingControl.h"

PlanEditor::PlanEditor(DrawingControl& dbc, PlanHost& host, std::unique_ptr<PipeServices> tubi)
    : dbc_(dbc), host_(host), ctx_(dbc) {
    setPipeServices(std::move(tubi));
    // Procedures that change the rows the window's grids show ask the window to read them again.
    ctx_.AggiornaModelli = [this] { host_.AggiornaModelli(); };
    InizializzaColoriZone();
}

PlanEditor::~PlanEditor() = default;

void PlanEditor::setPipeServices(std::unique_ptr<PipeServices> tubi) {
    tubi_ = tubi ? std::move(tubi) : std::make_unique<PlaceholderPipeServices>();
}

PlanContext& PlanEditor::contesto() {
    const PlanHost::Percorsi p = host_.percorsi();
    ctx_.NomeFileLavoro = p.NomeFileLavoro;
    ctx_.NomeDBGraficoMAIN = p.NomeDBGraficoMAIN;
    ctx_.NomeDBGraficoAPP = p.NomeDBGraficoAPP;
    ctx_.NomeDBGraficoGRID = p.NomeDBGraficoGRID;
    ctx_.NomeDBGraficoTERMO = p.NomeDBGraficoTERMO;
    const ImpostazioniDisegno& d = host_.Disegno();
    ctx_.UnitaDisegno = d.UnitaDisegno;
    ctx_.DimTestoTermo = d.DimTestoTermo;
    ctx_.OffsetLingua = host_.OffsetLingua();
    return ctx_;
}

bool PlanEditor::inputModaleInCorso() const {
    return dbc_.inModalInput();
}

void PlanEditor::InizializzaColoriZone() {
    ColoriZone = {8, 9, 10, 11, 12, 13};
    IndiceColoreZona = 0;
}
