// Unit heaters on the plan: placing a unit's label and attachments again and its pipe ends after a move
// or a turn, and the five rotations of the unit-heater popup.
#include "core/Database.h"
#include "core/modLingua.h"
#include "drawing/DrawingCursor.h"
#include "drawing/ImpostazioniDisegno.h"
#include "drawing/PlaneGeometry.h"
#include "platform/cad/DrawingControl.h"
#include "project/editor/PlanEditor.h"

#include <array>
#include <cmath>
#include <limits>

using modLingua::Testo;
using namespace DrawingCursor;
using PosizioniRuotate::RigaSimbolo;

namespace {} // namespace

// Works out where a unit's label and attachments belong for the given insertion point and
// rotation, and queues the old and new place of each attachment found. The unit-heater database
// must already be open, since the label is sought in it; the pipes are left to spostaTubiAttacchi.
void PlanEditor::ricollocaAttorno(const RigaSimbolo& riga, double x, double y, double rotazione, double xRif,
                                  double yRif, bool mantieniLato,
                                  std::vector<SpostamentoAttacco>& spostamenti) {
    const PlanContext& ctx = contestoAttuale();
    double xTesto = 0, yTesto = 0, rotazioneTesto = 0;
    // Without a label record the calculation goes on with zero position and rotation.
    if (seekEntity(dbc_, riga.IdTesto)) {
        xTesto = field(dbc_, "VX1");
        yTesto = field(dbc_, "VY1");
        rotazioneTesto = field(dbc_, "VX2");
    }
    PosizioniRuotate::Posizioni p;
    // When no positions can be calculated, nothing is queued and the pipe ends stay where they
    // are.
    if (!PosizioniRuotate::CalcolaPosizioniRuotate(x, y, p, rotazione, xTesto, yTesto, xRif, yRif,
                                                   mantieniLato, rotazioneTesto, ctx.UnitaDisegno,
                                                   riga.BlockName, ctx.DimTestoTermo)) {
        return;
    }
    // An attachment whose record is missing keeps the marker: it gives no pipe end to move.
    constexpr double assente = std::numeric_limits<double>::quiet_NaN();
    PosizioniRuotate::Precedenti prec{assente, assente, assente, assente};
    PosizioniRuotate::LeggiPosizioniAttacchi(dbc_, riga, p, rotazioneTesto, prec);
    // NaN never equals itself, so the marker has to be tested with isnan; the X alone tells
    // whether the record was there.
    if (!std::isnan(prec.XPrecAttacco1)) {
        spostamenti.push_back(
            {riga.IdAttacco1, prec.XPrecAttacco1, prec.YPrecAttacco1, p.XAttacco1, p.YAttacco1});
    }
    if (!std::isnan(prec.XPrecAttacco2)) {
        spostamenti.push_back(
            {riga.IdAttacco2, prec.XPrecAttacco2, prec.YPrecAttacco2, p.XAttacco2, p.YAttacco2});
    }
}

void PlanEditor::spostaTubiAttacchi(const std::vector<SpostamentoAttacco>& spostamenti) {
    // Run with the unit-heater database closed: the pipe network opens the databases it works on.
    const QString termo = PianoLavoro::NomeDisegno(PianoLavoro::DisegnoPiano::Termo);
    // Blank ids and attachments with no pipe connected are passed over; for the others the old
    // point goes along with the new one.
    for (const SpostamentoAttacco& s : spostamenti) {
        const QString id = s.id.trimmed();
        if (!id.isEmpty() && tubi_->NodoGiaCollegato(id, termo)) {
            tubi_->AggiornaTubiCollegati(id, termo, s.xPrec, s.yPrec, s.xNuovo, s.yNuovo);
        }
    }
}

// ------------------------------------------------------------------ rotations

void PlanEditor::mnRuotaP45_Click() {
    ruotaVentilari(RotazioneVentilari::Comando::P45);
}
void PlanEditor::mnRuotaM45_Click() {
    ruotaVentilari(RotazioneVentilari::Comando::M45);
}
void PlanEditor::mnRuotaP90_Click() {
    ruotaVentilari(RotazioneVentilari::Comando::P90);
}
void PlanEditor::mnRuotaM90_Click() {
    ruotaVentilari(RotazioneVentilari::Comando::M90);
}
void PlanEditor::mnRuotaP180_Click() {
    ruotaVentilari(RotazioneVentilari::Comando::P180);
}

// Works in two phases: with the unit-heater database open it turns each unit and collects the
// attachment moves, then closes it and lets the pipes follow. A window selection takes precedence
// over the single pick.
void PlanEditor::ruotaVentilari(RotazioneVentilari::Comando comando) {
    // Cleared before the modal check, so it is reset even when the command does nothing.
    popupAppenaMostrato_ = false;
    if (inputModaleInCorso()) {
        return;
    }
    PlanContext& ctx = contesto();
    const auto db = piano_.database();
    std::vector<SpostamentoAttacco> spostamenti;

    // Turns one unit about its insertion point, which stays; false when its insert is missing.
    const auto ruota = [&](const QString& id, const std::optional<RigaSimbolo>& riga) {
        if (!seekEntity(dbc_, id)) {
            return false;
        }
        const double x = field(dbc_, "VX1"), y = field(dbc_, "VY1");
        // The stored angle may be 360: M45 on 315 stores 360, while the label and attachments
        // below are placed with 0.
        const double r = RotazioneVentilari::NuovoAngolo(comando, field(dbc_, "RAD"));
        setNumber(dbc_, "RAD", r);
        // Without a job row the attachments are unknown: only the insert turns and no pipe end
        // moves.
        if (riga) {
            ricollocaAttorno(*riga, x, y, r == 360 ? 0 : r, x, y, false, spostamenti);
        }
        return true;
    };

    if (selezione_.SelezioneMultiplaAttiva) {
        openDatabase(dbc_, ctx.NomeDBGraficoTERMO);
        dbc_.UseKeyOrder();
        for (const VentilaroSelezionato& v : selezione_.VentilariSelezionati) {
            if (!v.Id.isEmpty()) {
                // Each unit's job row is looked up here, as the selection holds none; with no job
                // database open the insert still turns alone. A missing insert does not stop the
                // others.
                ruota(v.Id, db ? PosizioniRuotate::RigaVentilaro(*db, v.Id) : std::nullopt);
            }
        }
        closeDatabase(dbc_);
        spostaTubiAttacchi(spostamenti);
        piano_.RidisegnaTutto();
    } else if (!selezione_.IdVentilaroSelezionato.trimmed().isEmpty()) {
        openDatabase(dbc_, ctx.NomeDBGraficoTERMO);
        dbc_.UseKeyOrder();
        // The single pick uses the job row saved with the selection instead of reading it again,
        // and the plan is redrawn only if the insert was found.
        const bool trovato =
            ruota(selezione_.IdVentilaroSelezionato.trimmed(), selezione_.RigaVentilaroSelezionato);
        closeDatabase(dbc_);
        spostaTubiAttacchi(spostamenti);
        if (trovato) {
            piano_.RidisegnaTutto();
        }
    }
    // A window selection serves one rotation: the next command falls back to the single pick. The
    // list itself is not emptied, and the early return for modal input leaves the flag as it was.
    selezione_.SelezioneMultiplaAttiva = false;
}
