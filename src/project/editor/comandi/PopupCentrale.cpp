// The boiler room's popup on the pipe page: move and resize (armed here, carried on by the plan's
// clicks with a ghost copy), a quarter turn with the pipe end on its connection point, and deletion.
#include "core/UserInterface.h"
#include "core/modLingua.h"
#include "drawing/BoilerRoomConnection.h"
#include "drawing/DrawingCursor.h"
#include "drawing/DrawingRecords.h"
#include "platform/cad/DrawingControl.h"
#include "project/editor/PlanEditor.h"
#include "project/editor/comandi/Centrale.h"

#include <optional>

using modLingua::Testo;
using namespace DrawingCursor;

namespace {

const QString Main = PianoLavoro::NomeDisegno(PianoLavoro::DisegnoPiano::Main);
const QString Centrale = QStringLiteral("CENTRALE");

// The insert as stored: point, scale and angle (a field that is empty or no number reads as 0).
struct Inserto {
    double x, y, sx, sy, rad;
};

// The picked boiler room's insert, read from the main database; none when it is gone.
std::optional<Inserto> leggiCentrale(PlanEditor& editor, const QString& id) {
    DrawingControl& dbc = editor.DBC();
    OpenDatabase aperto(dbc, editor.contesto().NomeDBGraficoMAIN);
    dbc.UseKeyOrder();
    std::optional<Inserto> c;
    if (seekEntity(dbc, id)) {
        c = Inserto{field(dbc, "VX1"), field(dbc, "VY1"), field(dbc, "VX2"), field(dbc, "VY2"),
                    field(dbc, "RAD")};
    }
    aperto.close();
    return c;
}

// Arms the move (32) or the resize (31) of the boiler room: the ghost, an exact copy on layer "0" of
// the working database, shown in its colour. The resize measures the new size from the insertion point.
void armaCentrale(PlanEditor& editor, bool scala) {
    const QString id = editor.selezione().IdCentraleSelezionata.trimmed();
    const std::optional<Inserto> c = leggiCentrale(editor, id);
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
    DrawingControl& dbc = editor.DBC();
    OpenDatabase aperto(dbc, ctx.NomeDBGraficoAPP);
    dbc.SetCurrentLayer(QStringLiteral("0"));
    dbc.InsertBlock(QString(), Centrale, c->x, c->y, c->sx, c->sy, c->rad, QString());
    const QString copia = dbc.CurrentId().trimmed();
    dbc.DrawEntity(copia, 256);
    aperto.close();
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
    DrawingControl& dbc = editor.DBC();
    editor.ImpostaPopupAppenaMostrato(false);
    const QString id = editor.selezione().IdCentraleSelezionata.trimmed();
    if (id.isEmpty()) {
        return;
    }
    const PlanContext& ctx = editor.contesto();
    BoilerRoomConnection::QuarterTurn giro;
    {
        OpenDatabase aperto(dbc, ctx.NomeDBGraficoMAIN);
        giro = BoilerRoomConnection::turnQuarter(dbc, id);
        aperto.close();
    }
    if (!giro.found) {
        return;
    }
    if (editor.tubi().NodoGiaCollegato(id, Main)) {
        try {
            editor.tubi().AggiornaTubiCollegati(id, Main, giro.before.x(), giro.before.y(), giro.after.x(),
                                                giro.after.y());
        } catch (...) {
            // The symbol keeps the angle its pipe end still matches; the failure goes on to be shown.
            OpenDatabase aperto(dbc, ctx.NomeDBGraficoMAIN);
            if (seekEntity(dbc, id)) {
                dbc.SetField(QStringLiteral("RAD"), giro.oldRad);
            }
            aperto.close();
            throw;
        }
    }
    DrawingRecords::CancellaCroce(dbc, ctx.NomeDBGraficoAPP, false);
    editor.piano().RidisegnaTutto();
}

void ComandoCancellaCentrale::esegui() {
    PlanEditor& editor = this->editor();
    DrawingControl& dbc = editor.DBC();
    PianoLavoro& piano = editor.piano();
    editor.ImpostaPopupAppenaMostrato(false);
    const QString id = editor.selezione().IdCentraleSelezionata.trimmed();
    if (id.isEmpty()) {
        return;
    }
    const PlanContext& ctx = editor.contesto();
    {
        OpenDatabase aperto(dbc, ctx.NomeDBGraficoMAIN);
        dbc.UseKeyOrder();
        const bool trovata = seekEntity(dbc, id);
        if (trovata) {
            dbc.DeleteRecord();
            dbc.Pack();
        }
        aperto.close();
        if (!trovata) {
            return;
        }
    }
    // The analysis started at the boiler room: it goes, as after the other deletions.
    editor.tubi().AzzeraAnalisiReti();
    DrawingRecords::CancellaCroce(dbc, ctx.NomeDBGraficoAPP, false);
    piano.RidisegnaTutto();
    // Its pipes keep its name until a new boiler room is placed on their end: the user sees which.
    const QStringList orfani = editor.tubi().TubiSullaCentrale(id);
    if (!orfani.isEmpty()) {
        piano.Evidenzia(PianoLavoro::DisegnoPiano::Main, orfani);
        messageBox(Testo(893).arg(orfani.size()), {}, MsgBox::OkOnly, MsgBox::Information);
        piano.RidisegnaTutto(); // takes the highlight away
    }
}
