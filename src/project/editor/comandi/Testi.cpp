// The annotation texts: their starters, the insertion of a text, the label heights, and the window
// commands that delete, edit and move texts.
#include "project/editor/comandi/Testi.h"

#include "core/UserInterface.h"
#include "core/modLingua.h"
#include "drawing/ImpostazioniDisegno.h"
#include "drawing/PlanPicking.h"
#include "drawing/PlaneGeometry.h"
#include "platform/cad/DrawingControl.h"
#include "platform/cad/DrawingRecord.h"
#include "project/editor/PlanEditor.h"
#include "project/editor/comandi/TabellaComandi.h"
#include "project/editor/comandi/Vestizione.h"

using modLingua::Testo;

namespace {

// A text the drawing record can hold: the store refuses a longer one, which would end the command in
// the error box after the user had already picked its place.
bool testoAmmesso(const QString& testo) {
    if (testo.toUtf8().size() <= drawingFieldSpec(DrawingField::Text).width) {
        return true;
    }
    messageBox(Testo(567), {}, MsgBox::OkOnly, MsgBox::Exclamation);
    return false;
}

} // namespace

// ------------------------------------------------------------------ starters

void Avvii::mnCancellaTesto(PlanEditor& editor) {
    if (!editor.inputModaleInCorso()) {
        editor.ArmaComando(std::make_unique<ComandoTesti>(editor, ComandoTesti::Azione::Cancella),
                           Testo(652));
    }
}

void Avvii::mnModificaTesto(PlanEditor& editor) {
    if (!editor.inputModaleInCorso()) {
        editor.ArmaComando(std::make_unique<ComandoTesti>(editor, ComandoTesti::Azione::Modifica),
                           Testo(624));
    }
}

void Avvii::mnSpostaTesto(PlanEditor& editor) {
    if (!editor.inputModaleInCorso()) {
        editor.ArmaComando(std::make_unique<ComandoTesti>(editor, ComandoTesti::Azione::Sposta), Testo(624));
    }
}

void Avvii::mnInserisciTesto(PlanEditor& editor) {
    if (editor.inputModaleInCorso()) {
        return;
    }
    QString testo;
    double metri = 0.5;
    double rotazione = 0;
    if (!editor.host().ChiediNuovoTesto(testo, metri, rotazione)) {
        return;
    }
    if (!testo.isEmpty() && testoAmmesso(testo)) {
        const PlanContext& ctx = editor.contesto();
        editor.host().ScriviStato(Testo(651));
        double x = 0, y = 0;
        editor.DBC().GetPoint(QString(), x, y);
        if (editor.DBC().LastInputCode() == DrawingControl::InputPoint) {
            // A text lands on the snap lattice as every other point drawn with SNAP on.
            const ImpostazioniDisegno& d = editor.piano().Disegno();
            if (d.SnapAttivo) {
                PlaneGeometry::AgganciaAllaGriglia(x, y, d.PrimoNodoSnapX, d.PrimoNodoSnapY, d.PassoHSnap,
                                                   d.PassoVSnap, d.UnitaDisegno);
            }
            editor.piano().AggiungiTesto(x, y, metri * ctx.UnitaDisegno, rotazione, testo);
        }
        // Also after an abandoned point: the input's traces go.
        editor.piano().RidisegnaTutto();
    }
    editor.host().ScriviStato(QString());
}

void Avvii::mnDimensioneTestoTermostriscia(PlanEditor& editor) {
    if (editor.inputModaleInCorso()) {
        return;
    }
    ImpostazioniDisegno& d = editor.piano().Disegno();
    double termo = d.DimTestoTermo;
    double rete = d.DimTestoRete;
    if (!editor.host().ChiediDimensioniTesti(termo, rete)) {
        return;
    }
    if (termo == d.DimTestoTermo && rete == d.DimTestoRete) {
        return;
    }
    d.DimTestoTermo = termo;
    d.DimTestoRete = rete;
    editor.piano().AggiornaDimensioneTesti();
    editor.piano().ScriviDisegno({"DimTestoTermo", "DimTestoRete"});
}

// ------------------------------------------------------------------ the window commands

std::int16_t ComandoTesti::StatoComando() const {
    const bool secondo = stato_ == Stato::SecondoAngolo;
    switch (azione_) {
    case Azione::Cancella:
        return secondo ? 20 : 19;
    case Azione::Modifica:
        return secondo ? 34 : 33;
    case Azione::Sposta:
        break;
    }
    return secondo ? 36 : 35;
}

void ComandoTesti::clickSinistro(const PuntoPiano& p) {
    PlanEditor& e = editor();
    if (!secondoAngolo()) {
        primoPunto(p.xGrezzo, p.yGrezzo);
        stato_ = Stato::SecondoAngolo;
        e.host().ScriviStato(Testo(611));
        return;
    }
    e.piano().elastico().Cancella(true);
    PlanContext& ctx = e.contesto();
    const double cx = ctx.Curr_X_Click, cy = ctx.Curr_Y_Click;
    if (azione_ == Azione::Cancella) {
        e.piano().CancellaTestiInFinestra(cx, cy, p.xGrezzo, p.yGrezzo);
        terminaComando();
    } else if (azione_ == Azione::Modifica) {
        modifica(cx, cy, p.xGrezzo, p.yGrezzo);
        terminaComando();
    } else {
        // The text is moved by a modal point input: no command may be armed meanwhile.
        terminaComando();
        sposta(cx, cy, p.xGrezzo, p.yGrezzo);
    }
    e.piano().RidisegnaTutto();
    e.host().ScriviStato(QString());
}

void ComandoTesti::clickDestro(const PuntoPiano&) {
    if (!secondoAngolo()) {
        // As the other window commands in their first step: the right click cancels.
        fine(false);
        return;
    }
    svuotaAppoggio();
    fine(true);
}

void ComandoTesti::movimento(const PuntoPiano& p) {
    if (secondoAngolo()) {
        rettangoloElastico(p.xGrezzo, p.yGrezzo);
    }
}

void ComandoTesti::modifica(double x1, double y1, double x2, double y2) {
    PlanEditor& e = editor();
    PianoLavoro& piano = e.piano();
    const double u = e.contesto().UnitaDisegno;
    std::optional<PianoLavoro::TestoVestizione> testo = piano.TestoNellaFinestra(x1, y1, x2, y2);
    if (!testo) {
        return;
    }
    piano.EvidenziaEntita(PianoLavoro::DisegnoPiano::Main, testo->id, 1);
    PlanHost::ProprietaVestizione valori;
    valori.IndiceColore = Vestizione::codiceDialogo(testo->colore, 7);
    valori.Testo = testo->testo;
    valori.Dimensione = testo->altezza / u;
    valori.Rotation = testo->rotazione;
    const bool ok = e.host().ChiediProprietaVestizione(valori);
    piano.EvidenziaEntita(PianoLavoro::DisegnoPiano::Main, testo->id, 256);
    if (ok && testoAmmesso(valori.Testo)) {
        testo->colore = valori.IndiceColore;
        testo->testo = valori.Testo;
        testo->altezza = valori.Dimensione * u;
        testo->rotazione = valori.Rotation;
        // The click's redraw shows it.
        piano.ModificaTesto(*testo);
    }
}

void ComandoTesti::sposta(double x1, double y1, double x2, double y2) {
    PlanEditor& e = editor();
    PianoLavoro& piano = e.piano();
    if (const auto testo = piano.TestoNellaFinestra(x1, y1, x2, y2)) {
        piano.EvidenziaEntita(PianoLavoro::DisegnoPiano::Main, testo->id, 1);
        e.host().ScriviStato(Testo(682));
        // The new place is taken as picked: a text need not sit on the snap lattice.
        double x = 0, y = 0;
        e.DBC().GetPoint(QString(), x, y);
        piano.EvidenziaEntita(PianoLavoro::DisegnoPiano::Main, testo->id, 256);
        if (e.DBC().LastInputCode() == DrawingControl::InputPoint) {
            piano.SpostaTesto(testo->id, x, y);
        }
    }
    e.host().ScriviStato(QString());
}
