/*
 * Gives plan commands their default reactions and the helpers they share, most of which forward to
 * the editor, its plan or its host. The helpers work around one reference point, Curr_X_Click and
 * Curr_Y_Click in the plan context: primoPunto stores it and metriDalClick measures from it. A
 * command must therefore set that point before showing a length.
 */
#include "project/editor/comandi/ComandoPiano.h"

#include "core/Rounding.h"
#include "drawing/ImpostazioniDisegno.h"
#include "drawing/PlaneGeometry.h"
#include "project/editor/PlanEditor.h"

void ComandoPiano::movimento(const PuntoPiano&) {}

// Gives up by sending the editor a click with code 2 at the stored reference point, so the ending
// runs through the editor's click handling and not through separate code here.
void ComandoPiano::abbandona() {
    const PlanContext& ctx = editor_.contestoAttuale();
    editor_.DBC_Click(2, ctx.Curr_X_Click, ctx.Curr_Y_Click);
}

// False means the item was not handled, which lets PlanEditor::EseguiVocePopup go on to its table.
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

// Divides the distance in drawing units by the units per metre and rounds to a whole number. With
// 100 units per metre, from (0, 0) to (300, 400) the distance is 500 and the result 5.
// UnitaDisegno must not be zero.
long ComandoPiano::metriDalClick(const PuntoPiano& p) {
    const PlanContext& ctx = editor_.contesto();
    const double u = editor_.piano().Disegno().UnitaDisegno;
    return long(CLng(PlaneGeometry::Distanza(ctx.Curr_X_Click, ctx.Curr_Y_Click, p.X, p.Y) / u));
}

PuntoPiano ComandoPiano::aggiornaLineaElastica(const PuntoPiano& p) {
    PianoLavoro& piano = editor_.piano();
    // ORTHO may turn the line's end: the length is the line's as drawn.
    PuntoPiano fine = p;
    // Linea may change the coordinates passed to it, so it works on the copy and the caller's
    // point stays as it was.
    piano.elastico().Linea(fine.X, fine.Y, piano.Disegno().OrthoAttivo);
    return fine;
}

void ComandoPiano::lineaElastica(const PuntoPiano& p) {
    editor_.host().MostraLunghezza(PlanHost::Lunghezza::Lato, true, metriDalClick(aggiornaLineaElastica(p)));
}

void ComandoPiano::rettangoloElastico(double x, double y) {
    editor_.piano().elastico().Rettangolo(x, y);
}

void ComandoPiano::fine(bool ridisegna) {
    editor_.fine(ridisegna);
}

void ComandoPiano::terminaComando() {
    editor_.terminaComando();
}

void ComandoPiano::rifiutaPunto(const QString& motivo) {
    editor_.rifiutaPunto(motivo);
}

void ComandoPiano::rifiutaPunto(const QString& motivo, const QString& prompt) {
    editor_.rifiutaPunto(motivo, prompt);
}

void ComandoPiano::dimenticaRifiuto() {
    editor_.dimenticaRifiuto();
}

QString ComandoPiano::apriPopup(const QString& popup, const QStringList& voci) {
    return editor_.apriPopup(popup, voci);
}

// The id is both input and output: the stored line's id replaces it, ready for the next segment.
// The end then becomes the reference point, so after (0, 0) to (300, 0) the next length is
// measured from (300, 0).
void ComandoPiano::registraSegmento(const QString& layer, QString& id, double x1, double y1, double x2,
                                    double y2) {
    id = editor_.piano().AggiungiLinee(layer, id, {{x1, y1, x2, y2}});
    primoPunto(x2, y2);
}

void ComandoPiano::svuotaAppoggio() {
    editor_.piano().SvuotaAppoggio();
}

void ComandoPiano::nascondiLato() {
    editor_.host().MostraLunghezza(PlanHost::Lunghezza::Lato, false, 0);
}

std::optional<PianoLavoro::DisegnoPiano> ComandoPiano::disegnoNodo(const QString& database) {
    // Only the plan's and the unit heaters' drawings hold nodes: a stored name never becomes a path of
    // its own.
    using D = PianoLavoro::DisegnoPiano;
    const std::optional<D> disegno = PianoLavoro::DisegnoDiNome(database);
    // An unknown name gives an empty optional, which equals neither value and so also ends as
    // nullopt.
    return disegno == D::Main || disegno == D::Termo ? disegno : std::nullopt;
}
