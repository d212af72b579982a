// The boiler room's popup on the pipe page: move and resize (armed here, carried on by the plan's
// clicks with a ghost copy), a quarter turn with the pipe end on its connection point, and deletion.
#include "core/UserInterface.h"
#include "core/modLingua.h"
#include "drawing/BoilerRoomConnection.h"
#include "project/editor/PlanEditor.h"
#include "project/editor/comandi/Centrale.h"

#include <optional>

using modLingua::Testo;

namespace {

const QString Main = PianoLavoro::NomeDisegno(PianoLavoro::DisegnoPiano::Main);

// Arms the move (32) or the resize (31) of the boiler room: the ghost, an exact copy on layer "0" of
// the working database, shown in its colour. The resize measures the new size from the insertion point.
void armaCentrale(PlanEditor& editor, bool scala) {
    const QString id = editor.selezione().IdCentraleSelezionata.trimmed();
    PianoLavoro& piano = editor.piano();
    const std::optional<PianoLavoro::Inserto> c = piano.LeggiInserto(PianoLavoro::DisegnoPiano::Main, id);
    if (!c) {
        return;
    }
    // A command still in progress goes first: its abandonment may empty the working database.
    editor.AnnullaComandoInCorso();
    PlanContext& ctx = editor.contesto();
    if (scala) {
        ctx.Curr_X_Click = c->x;
        ctx.Curr_Y_Click = c->y;
    }
    const QString copia = piano.copie().Mostra(QStringLiteral("CENTRALE"), *c);
    editor.ArmaComando(
        std::make_unique<ComandoCentrale>(
            editor, scala ? ComandoCentrale::Modifica::Scala : ComandoCentrale::Modifica::Sposta, copia),
        Testo(scala ? 626 : 627));
}

} // namespace

void ComandoCentrale::avvia(PlanEditor& editor, Modifica modifica) {
    editor.ImpostaPopupAppenaMostrato(false);
    if (!editor.selezione().IdCentraleSelezionata.trimmed().isEmpty()) {
        armaCentrale(editor, modifica == Modifica::Scala);
    }
}

void ComandoRuotaCentrale::esegui() {
    PlanEditor& editor = this->editor();
    PianoLavoro& piano = editor.piano();
    editor.ImpostaPopupAppenaMostrato(false);
    const QString id = editor.selezione().IdCentraleSelezionata.trimmed();
    if (id.isEmpty()) {
        return;
    }
    const BoilerRoomConnection::QuarterTurn giro = piano.RuotaCentrale(id);
    if (!giro.found) {
        return;
    }
    if (editor.tubi().NodoGiaCollegato(id, Main)) {
        try {
            editor.tubi().AggiornaTubiCollegati(id, Main, giro.before.x(), giro.before.y(), giro.after.x(),
                                                giro.after.y());
        } catch (...) {
            // The symbol keeps the angle its pipe end still matches; the failure goes on to be shown.
            piano.RimettiRotazioneCentrale(id, giro.oldRad);
            throw;
        }
    }
    piano.CancellaCroce(false);
    piano.RidisegnaTutto();
}

void ComandoCancellaCentrale::esegui() {
    PlanEditor& editor = this->editor();
    PianoLavoro& piano = editor.piano();
    editor.ImpostaPopupAppenaMostrato(false);
    const QString id = editor.selezione().IdCentraleSelezionata.trimmed();
    if (id.isEmpty() || !piano.CancellaEntita(PianoLavoro::DisegnoPiano::Main, id)) {
        return;
    }
    // The analysis started at the boiler room: it goes, as after the other deletions.
    editor.tubi().AzzeraAnalisiReti();
    piano.CancellaCroce(false);
    piano.RidisegnaTutto();
    // Its pipes keep its name until a new boiler room is placed on their end: the user sees which.
    const QStringList orfani = editor.tubi().TubiSullaCentrale(id);
    if (!orfani.isEmpty()) {
        piano.Evidenzia(PianoLavoro::DisegnoPiano::Main, orfani);
        messageBox(Testo(893).arg(orfani.size()), {}, MsgBox::OkOnly, MsgBox::Information);
        piano.RidisegnaTutto(); // takes the highlight away
    }
}
