// Unit heaters on the plan: where the units of a move go and whether they may, putting them down with
// their labels, attachments and pipe ends, and the five rotations of the unit-heater popup.
#include "core/Database.h"
#include "core/modLingua.h"
#include "drawing/DrawingCursor.h"
#include "drawing/ImpostazioniDisegno.h"
#include "drawing/PlanRules.h"
#include "drawing/PlanZones.h"
#include "drawing/PlaneGeometry.h"
#include "platform/cad/DrawingControl.h"
#include "project/editor/PlanEditor.h"

#include <array>
#include <cmath>
#include <limits>

using modLingua::Testo;
using namespace DrawingCursor;
using PosizioniRuotate::RigaSimbolo;

namespace {

// The stored rotation of a unit, 360 read as 0.
double rotazioneInserto(const DrawingStore& dbc) {
    const double r = field(dbc, "RAD");
    return r == 360 ? 0 : r;
}

} // namespace

void PlanEditor::ricollocaAttorno(const RigaSimbolo& riga, double x, double y, double rotazione, double xRif,
                                  double yRif, bool mantieniLato,
                                  std::vector<SpostamentoAttacco>& spostamenti) {
    const PlanContext& ctx = contestoAttuale();
    double xTesto = 0, yTesto = 0, rotazioneTesto = 0;
    if (seekEntity(dbc_, riga.IdTesto)) {
        xTesto = field(dbc_, "VX1");
        yTesto = field(dbc_, "VY1");
        rotazioneTesto = field(dbc_, "VX2");
    }
    PosizioniRuotate::Posizioni p;
    if (!PosizioniRuotate::CalcolaPosizioniRuotate(x, y, p, rotazione, xTesto, yTesto, xRif, yRif,
                                                   mantieniLato, rotazioneTesto, ctx.UnitaDisegno,
                                                   riga.BlockName, ctx.DimTestoTermo)) {
        return;
    }
    // An attachment whose record is missing keeps the marker: it gives no pipe end to move.
    constexpr double assente = std::numeric_limits<double>::quiet_NaN();
    PosizioniRuotate::Precedenti prec{assente, assente, assente, assente};
    PosizioniRuotate::LeggiPosizioniAttacchi(dbc_, riga, p, rotazioneTesto, prec);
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
    const QString termo = QStringLiteral("DBCTermo");
    for (const SpostamentoAttacco& s : spostamenti) {
        const QString id = s.id.trimmed();
        if (!id.isEmpty() && tubi_->NodoGiaCollegato(id, termo)) {
            tubi_->AggiornaTubiCollegati(id, termo, s.xPrec, s.yPrec, s.xNuovo, s.yNuovo);
        }
    }
}

std::vector<PlanEditor::MossaVentilaro> PlanEditor::mosseVentilari(double X, double Y) {
    const auto db = piano_.database();
    std::vector<MossaVentilaro> mosse;
    if (selezione_.SelezioneMultiplaAttiva) {
        for (const VentilaroSelezionato& v : selezione_.VentilariSelezionati) {
            mosse.push_back(
                {v.Id, db && !v.Id.isEmpty() ? PosizioniRuotate::RigaVentilaro(*db, v.Id) : std::nullopt,
                 X + v.dx, Y + v.dy});
        }
    } else if (selezione_.RigaVentilaroSelezionato) {
        mosse.push_back({selezione_.RigaVentilaroSelezionato->IdSimbolo.trimmed(),
                         selezione_.RigaVentilaroSelezionato, X, Y});
    }
    // The click is on the lattice, but a selection's offsets are not: each unit is put on it.
    const ImpostazioniDisegno& d = piano_.Disegno();
    if (d.SnapAttivo) {
        for (MossaVentilaro& m : mosse) {
            PlaneGeometry::AgganciaAllaGriglia(m.x, m.y, d.PrimoNodoSnapX, d.PrimoNodoSnapY, d.PassoHSnap,
                                               d.PassoVSnap, d.UnitaDisegno);
        }
    }
    return mosse;
}

QString PlanEditor::rifiutoSpostamento(const std::vector<MossaVentilaro>& mosse) {
    std::vector<PlanRules::UnitaSpostata> unita;
    std::vector<const MossaVentilaro*> conZona;
    for (const MossaVentilaro& m : mosse) {
        // A unit without its job row has no zone to leave.
        if (m.riga && !m.riga->IdZona.trimmed().isEmpty()) {
            unita.push_back({m.idSimbolo, {m.x, m.y}, m.riga->IdZona});
            conZona.push_back(&m);
        }
    }
    if (unita.empty()) {
        return {};
    }
    PlanContext& ctx = contesto();
    const auto fuori =
        PlanRules::PrimaUnitaFuoriZona(unita, PlanZones::LeggiZone(ctx, ctx.NomeDBGraficoMAIN));
    if (!fuori) {
        return {};
    }
    // The unit is named as the plan shows it: by its label.
    const MossaVentilaro& m = *conZona[*fuori];
    QString nome = m.idSimbolo;
    openDatabase(dbc_, ctx.NomeDBGraficoTERMO);
    if (seekEntity(dbc_, m.riga->IdTesto.trimmed())) {
        const QString etichetta = dbc_.GetField(QStringLiteral("TEXT")).trimmed();
        if (!etichetta.isEmpty()) {
            nome = etichetta;
        }
    }
    closeDatabase(dbc_);
    return Testo(948).arg(nome);
}

bool PlanEditor::SpostaVentilariSelezionati(double X, double Y) {
    PlanContext& ctx = contesto();
    std::vector<SpostamentoAttacco> spostamenti;
    bool ridisegna = false;
    // The click step has refused a move that takes a unit out of its zone; this one runs for the rest.
    const std::vector<MossaVentilaro> mosse = mosseVentilari(X, Y);
    if (rifiutoSpostamento(mosse).isEmpty()) {
        openDatabase(dbc_, ctx.NomeDBGraficoTERMO);
        dbc_.UseKeyOrder();
        for (const MossaVentilaro& m : mosse) {
            if (!seekEntity(dbc_, m.idSimbolo)) {
                continue;
            }
            const double x0 = field(dbc_, "VX1"), y0 = field(dbc_, "VY1");
            setNumber(dbc_, "VX1", m.x);
            setNumber(dbc_, "VY1", m.y);
            const double r = rotazioneInserto(dbc_);
            if (m.riga) {
                ricollocaAttorno(*m.riga, m.x, m.y, r, x0, y0, true, spostamenti);
            }
            ridisegna = true;
        }
        closeDatabase(dbc_);
        // A selection is redrawn even when none of its units was found, as it always was.
        ridisegna = ridisegna || selezione_.SelezioneMultiplaAttiva;
    }
    spostaTubiAttacchi(spostamenti);
    selezione_.SelezioneMultiplaAttiva = false;
    return ridisegna;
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

void PlanEditor::ruotaVentilari(RotazioneVentilari::Comando comando) {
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
        const double r = RotazioneVentilari::NuovoAngolo(comando, field(dbc_, "RAD"));
        setNumber(dbc_, "RAD", r);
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
                ruota(v.Id, db ? PosizioniRuotate::RigaVentilaro(*db, v.Id) : std::nullopt);
            }
        }
        closeDatabase(dbc_);
        spostaTubiAttacchi(spostamenti);
        piano_.RidisegnaTutto();
    } else if (!selezione_.IdVentilaroSelezionato.trimmed().isEmpty()) {
        openDatabase(dbc_, ctx.NomeDBGraficoTERMO);
        dbc_.UseKeyOrder();
        const bool trovato =
            ruota(selezione_.IdVentilaroSelezionato.trimmed(), selezione_.RigaVentilaroSelezionato);
        closeDatabase(dbc_);
        spostaTubiAttacchi(spostamenti);
        if (trovato) {
            piano_.RidisegnaTutto();
        }
    }
    selezione_.SelezioneMultiplaAttiva = false;
}
