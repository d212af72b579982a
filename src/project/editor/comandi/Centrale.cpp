// The boiler room on the plan: its placement, and its resize and move with its ghost.
#include "project/editor/comandi/Centrale.h"

#include "core/modLingua.h"
#include "drawing/BoilerRoomConnection.h"
#include "drawing/ImpostazioniDisegno.h"
#include "drawing/PlaneGeometry.h"
#include "platform/cad/DrawingControl.h"
#include "project/editor/PlanEditor.h"
#include "project/editor/comandi/TabellaComandi.h"

using modLingua::Testo;

namespace {

const QString Main = PianoLavoro::NomeDisegno(PianoLavoro::DisegnoPiano::Main);

} // namespace

void Avvii::PosizionaCentrale(PlanEditor& editor) {
    if (!editor.inputModaleInCorso()) {
        ComandoPosizionaCentrale(editor).esegui();
    }
}

void ComandoPosizionaCentrale::esegui() {
    PlanEditor& editor = this->editor();
    PianoLavoro& piano = editor.piano();
    // However the placement ends, the prompt is cleared.
    struct FinePosizionamento {
        PlanEditor& editor;
        ~FinePosizionamento() {
            try {
                editor.host().ScriviStato(QString());
            } catch (...) {
                // Clearing the prompt after a failure must not hide it.
            }
        }
    } fine{editor};
    editor.host().ScriviStato(Testo(663));
    double x = 0, y = 0;
    DrawingControl& dbc = editor.DBC();
    dbc.GetPoint(QString(), x, y);
    // Esc or the right button: the user did not choose a place.
    if (dbc.LastInputCode() != DrawingControl::InputPoint) {
        return;
    }
    const ImpostazioniDisegno& d = piano.Disegno();
    if (d.SnapAttivo) {
        PlaneGeometry::AgganciaAllaGriglia(x, y, d.PrimoNodoSnapX, d.PrimoNodoSnapY, d.PassoHSnap,
                                           d.PassoVSnap, d.UnitaDisegno);
    }
    const BoilerRoomConnection::Placement posto = piano.PosizionaCentrale(x, y);
    if (!posto.moved) {
        // The pipes of a deleted boiler room whose end it is placed on are its pipes again.
        editor.tubi().CollegaTubiAllaCentrale(posto.id, posto.after.x(), posto.after.y());
        return;
    }
    if (editor.tubi().NodoGiaCollegato(posto.id, Main)) {
        editor.tubi().AggiornaTubiCollegati(posto.id, Main, posto.before.x(), posto.before.y(),
                                            posto.after.x(), posto.after.y());
    }
    piano.CancellaCroce(false);
    piano.RidisegnaTutto();
}

void ComandoCentrale::clickSinistro(const PuntoPiano& p) {
    if (scala()) {
        conferma(p.xGrezzo, p.yGrezzo);
    } else {
        conferma(p.X, p.Y);
    }
    terminaComando();
}

void ComandoCentrale::clickDestro(const PuntoPiano&) {
    PlanEditor& e = editor();
    e.piano().copie().Togli({idCopia_});
    idCopia_.clear();
    fine(false);
}

void ComandoCentrale::movimento(const PuntoPiano& p) {
    PianoLavoro::Copie& copie = editor().piano().copie();
    if (scala()) {
        const PlanContext& ctx = editor().contesto();
        // The boiler room stays centred on its insertion point; its sides pass through the cursor.
        copie.Scala(idCopia_, [&](const PianoLavoro::Inserto& copia) {
            return BoilerRoomConnection::resizedScale(ctx.Curr_X_Click, ctx.Curr_Y_Click, p.xGrezzo,
                                                      p.yGrezzo, copia.rotazione);
        });
    } else {
        copie.Sposta(idCopia_, p.X, p.Y);
    }
}

void ComandoCentrale::conferma(double X, double Y) {
    PlanEditor& e = editor();
    PianoLavoro& piano = e.piano();
    const PlanContext& ctx = e.contesto();
    const std::optional<PianoLavoro::Inserto> copia = piano.copie().Prendi(idCopia_);
    if (!copia) {
        e.host().ScriviStato(QString());
        return;
    }
    idCopia_.clear();
    // The crosshair goes while the working drawing is open for the ghost.
    piano.CancellaCroce(false);

    const QString id = e.selezione().IdCentraleSelezionata.trimmed();
    // The resize turns the connection point by the ghost's angle, the move by the record's.
    const std::optional<PianoLavoro::AttaccoCentrale> attacco =
        scala() ? piano.ScalaCentrale(id,
                                      BoilerRoomConnection::resizedScale(ctx.Curr_X_Click, ctx.Curr_Y_Click,
                                                                         X, Y, copia->rotazione),
                                      copia->rotazione)
                : piano.SpostaCentrale(id, QPointF(X, Y));
    PipeServices& tubi = e.tubi();
    if (attacco && tubi.NodoGiaCollegato(id, Main)) {
        tubi.AggiornaTubiCollegati(id, Main, attacco->prima.x(), attacco->prima.y(), attacco->dopo.x(),
                                   attacco->dopo.y());
    }
    piano.RidisegnaTutto();
    e.host().ScriviStato(QString());
}
