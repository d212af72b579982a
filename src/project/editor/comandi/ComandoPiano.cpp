#include "project/editor/comandi/ComandoPiano.h"

#include "core/Rounding.h"
#include "drawing/ImpostazioniDisegno.h"
#include "drawing/PlaneGeometry.h"
#include "project/editor/PlanEditor.h"

void ComandoPiano::movimento(const PuntoPiano&) {}

void ComandoPiano::abbandona() {
    const PlanContext& ctx = editor_.contestoAttuale();
    editor_.DBC_Click(2, ctx.Curr_X_Click, ctx.Curr_Y_Click);
}

bool ComandoPiano::voce(const QString&) {
    return false;
}

QString ComandoPiano::prompt() const {
    return {};
}

void ComandoPiano::primoPunto(double x, double y) {
    PlanContext& ctx = editor_.contesto();
    ctx.Curr_X_Click = x;
    ctx.Curr_Y_Click = y;
}

long ComandoPiano::metriDalClick(const PuntoPiano& p) {
    const PlanContext& ctx = editor_.contesto();
    const double u = editor_.piano().Disegno().UnitaDisegno;
    return long(CLng(PlaneGeometry::Distanza(ctx.Curr_X_Click, ctx.Curr_Y_Click, p.X, p.Y) / u));
}

PuntoPiano ComandoPiano::aggiornaLineaElastica(const PuntoPiano& p) {
    PianoLavoro& piano = editor_.piano();
    // ORTHO may turn the line's end: the length is the line's as drawn.
    PuntoPiano fine = p;
    piano.elastico().Linea(fine.X, fine.Y, piano.Disegno().OrthoAttivo);
    return fine;
}

void ComandoPiano::lineaElastica(const PuntoPiano& p) {
    editor_.host().MostraLunghezza(PlanHost::Lunghezza::Lato, true, metriDalClick(aggiornaLineaElastica(p)));
}

void ComandoPiano::rettangoloElastico(double x, double y) {
    editor_.piano().elastico().Rettangolo(x, y);
}
