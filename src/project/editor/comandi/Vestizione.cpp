// The free drawing of menu Disegno (rectangle, line, arrow, distance) and the dressing popup's items.
#include "project/editor/comandi/Vestizione.h"

#include "core/Rounding.h"
#include "core/TestiFissi.h"
#include "core/UserInterface.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "drawing/PlaneGeometry.h"
#include "platform/cad/DrawingControl.h"
#include "project/editor/PlanEditor.h"
#include "project/editor/comandi/TabellaComandi.h"

using modLingua::Testo;

namespace Vestizione {

// With the calls below, a colour of 256 opens as 7 and a line type of 256 as 0, while a colour of
// 3 stays 3. The mapping goes one way: nothing here turns the opened value back into 256.
std::int16_t codiceDialogo(std::int16_t codice, std::int16_t perLayer) {
    return codice == 256 ? perLayer : codice;
}

} // namespace Vestizione

// ------------------------------------------------------------------ starters

void Avvii::mnDisegnaLinea(PlanEditor& editor) {
    // While a modal point input is in progress no starter arms its command, so the plan never has
    // two readers of the same click.
    if (editor.inputModaleInCorso()) {
        return;
    }
    editor.ArmaComando(std::make_unique<ComandoLinea>(editor), Testo(648));
    // Shown from the first step; both ways out of the command, the second click and the right
    // click, have to hide it again.
    editor.host().MostraLunghezza(PlanHost::Lunghezza::Lato, true, 0);
}

void Avvii::mnDisegnaRettangolo(PlanEditor& editor) {
    if (!editor.inputModaleInCorso()) {
        editor.ArmaComando(std::make_unique<ComandoRettangolo>(editor), Testo(650));
    }
}

void Avvii::mnInseriscifreccia(PlanEditor& editor) {
    if (!editor.inputModaleInCorso()) {
        editor.ArmaComando(std::make_unique<ComandoFreccia>(editor), TestiFissi::PromptInizioFreccia);
    }
}

void Avvii::mnMisuraDistanza(PlanEditor& editor) {
    if (!editor.inputModaleInCorso()) {
        editor.ArmaComando(std::make_unique<ComandoMisura>(editor), TestiFissi::PromptInizioDistanza);
    }
}

// ------------------------------------------------------------------ two points

std::int16_t ComandoDuePunti::StatoComando() const {
    // For a line this gives 9 until the first click is taken and 10 from then on.
    return stato_ == Stato::PrimoPunto ? codici_.primoPunto : codici_.secondoPunto;
}

// Both clicks arrive here and the step decides their meaning. The step advances last, after the
// first point is recorded, and from then on movimento draws the band.
void ComandoDuePunti::clickSinistro(const PuntoPiano& p) {
    if (!secondoPasso()) {
        editor().host().ScriviStato(promptSecondo());
        primoPunto(p.X, p.Y);
        stato_ = Stato::SecondoPunto;
        return;
    }
    secondoPunto(p);
}

// Works in either step, dropping whatever the band has drawn so far. conLato is asked after fine,
// so the command object must still be alive when fine returns.
void ComandoDuePunti::clickDestro(const PuntoPiano&) {
    svuotaAppoggio();
    fine(true);
    if (conLato()) {
        nascondiLato();
    }
}

void ComandoDuePunti::movimento(const PuntoPiano& p) {
    if (secondoPasso()) {
        lineaElastica(p);
    }
}

// ------------------------------------------------------------------ rectangle

QString ComandoRettangolo::promptSecondo() const {
    return Testo(608);
}

// Replaces the base's elastic line with an elastic rectangle anchored at the first corner; before
// the first click there is no anchor, so moves are ignored.
void ComandoRettangolo::movimento(const PuntoPiano& p) {
    if (secondoPasso()) {
        rettangoloElastico(p.X, p.Y);
    }
}

void ComandoRettangolo::secondoPunto(const PuntoPiano& p) {
    PlanEditor& e = editor();
    const PlanContext& ctx = e.contesto();
    PianoLavoro& piano = e.piano();
    // The first corner comes from the plan context, not from a member of this class, so nothing
    // may overwrite Curr_X_Click and Curr_Y_Click between the two clicks.
    piano.AggiungiRettangoloVestizione({ctx.Curr_X_Click, ctx.Curr_Y_Click}, {p.X, p.Y});
    terminaComando();
    piano.RidisegnaTutto();
    piano.PianoCambiato();
    e.host().ScriviStato(QString());
    nascondiLato();
    // The redraw has taken the rubber rectangle off the view: its lines go from the working drawing.
    piano.elastico().Cancella(false);
}

// ------------------------------------------------------------------ line

QString ComandoLinea::promptSecondo() const {
    return Testo(605);
}

// The click's own point is ignored: the ends come from the rubber line, so the element matches the
// band on screen, ORTHO included. With no rubber line to take, nothing is added and the command
// still ends.
void ComandoLinea::secondoPunto(const PuntoPiano&) {
    PlanEditor& e = editor();
    if (const auto linea = e.piano().elastico().PrendiLinea()) {
        const auto [x1, y1, x2, y2] = *linea;
        e.piano().AggiungiLinee(QStringLiteral("VESTIZIONE"), QString(), {{x1, y1, x2, y2}});
    }
    fine(true);
    nascondiLato();
}

// ------------------------------------------------------------------ arrow

QString ComandoFreccia::promptSecondo() const {
    return Testo(616);
}

// Takes its ends from the rubber line as ComandoLinea does, and their order matters: x2, y2 is the
// tip. No side readout to hide here, since conLato stays false.
void ComandoFreccia::secondoPunto(const PuntoPiano&) {
    PlanEditor& e = editor();
    if (const auto linea = e.piano().elastico().PrendiLinea()) {
        const auto [x1, y1, x2, y2] = *linea;
        e.piano().AggiungiFreccia(x1, y1, x2, y2);
    }
    fine(true);
}

// ------------------------------------------------------------------ distance

QString ComandoMisura::promptSecondo() const {
    return Testo(617);
}

// The point is stored before the base call because that call moves the step on; a second click
// skips the store, so the start of the measure is kept.
void ComandoMisura::clickSinistro(const PuntoPiano& p) {
    if (!secondoPasso()) {
        primoX_ = p.X;
        primoY_ = p.Y;
    }
    ComandoDuePunti::clickSinistro(p);
}

void ComandoMisura::secondoPunto(const PuntoPiano& p) {
    PlanEditor& e = editor();
    // The rubber line serves only as a test that there is something to measure; its coordinates
    // are not used.
    if (e.piano().elastico().PrendiLinea()) {
        e.host().ScriviStato(QString());
        // Measured to the click as snapped, not to the rubber line's end turned by ORTHO.
        const double metri = PlaneGeometry::Distanza(primoX_, primoY_, p.X, p.Y) / e.contesto().UnitaDisegno;
        // UnitaDisegno is the number of drawing units in a metre: at 100, points (0, 0) and (300,
        // 400) lie 500 units apart and the message tells 5 metres, to two decimals.
        messageBox(Testo(618) + formatNumber(metri, 2) + QStringLiteral(" [m]"), {}, MsgBox::OkOnly,
                   MsgBox::Information);
    }
    fine(true);
}

// ------------------------------------------------------------------ the dressing popup

void ComandoEliminaVestizione::esegui() {
    PlanEditor& e = editor();
    PianoLavoro& piano = e.piano();
    SelezionePiano& selezione = e.selezione();
    // Cleared ahead of the early returns, so the flag is down however the command ends.
    e.ImpostaPopupAppenaMostrato(false);
    const QString id = selezione.IdVestizioneSelezionata.trimmed();
    if (id.isEmpty()) {
        return;
    }
    // A rectangle loses its vertices only: its entity record stays, and without vertices it is no
    // longer drawn. Every other element goes with all its records (each segment of a polyline).
    if (!piano.CancellaEntita(PianoLavoro::DisegnoPiano::Main, id,
                              selezione.VestizioneSelezionataPoligono ? PianoLavoro::Parti::Vertici
                                                                      : PianoLavoro::Parti::Entita)) {
        // When the deletion reports false, the plan is not redrawn and the selection stays as it
        // was.
        return;
    }
    piano.RidisegnaTutto();
    // The id must not outlive its element, or a later popup item would act on something already
    // deleted.
    selezione.IdVestizioneSelezionata.clear();
}

void ComandoCambiaProprieta::esegui() {
    PlanEditor& e = editor();
    PianoLavoro& piano = e.piano();
    e.ImpostaPopupAppenaMostrato(false);
    const QString id = e.selezione().IdVestizioneSelezionata.trimmed();
    if (id.isEmpty()) {
        return;
    }
    const std::optional<PianoLavoro::Aspetto> aspetto = piano.AspettoDi(id);
    if (!aspetto) {
        return;
    }
    // Carries values both ways: filled with the current look for the dialog to open on, then read
    // back once it is confirmed. A refusal leaves the element untouched.
    PlanHost::ProprietaVestizione valori;
    valori.IndiceColore = Vestizione::codiceDialogo(aspetto->colore, 7);
    valori.TipoLinea = Vestizione::codiceDialogo(aspetto->linea, 0);
    if (!e.host().ChiediProprietaVestizione(valori)) {
        return;
    }
    // Every record of the element: each segment of a polyline, each line of an arrow.
    piano.ImpostaAspetto(id, {valori.IndiceColore, valori.TipoLinea});
    piano.RidisegnaTutto();
}
