// Unit heaters on the plan: the window selection, the move of one unit or of a selection, and the
// five rotations of the unit-heater popup.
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

// Highlight colour of a selected unit: red.
constexpr int Rosso = 1;
// The ghosts are shown in their own colour.
constexpr int ColoreProprio = 256;

// The stored rotation of a unit, 360 read as 0.
double rotazioneInserto(const DrawingStore& dbc) {
    const double r = field(dbc, "RAD");
    return r == 360 ? 0 : r;
}

} // namespace

// ------------------------------------------------------------------ window selection

void PlanEditor::mnSelezioneMultiplaVentilari_Click() {
    if (inputModaleInCorso()) {
        return;
    }
    ArmaComando(37, Testo(658));
}

void PlanEditor::SelezioneMultiplaVentilari(double x1, double y1, double x2, double y2) {
    VentilariSelezionati.assign(1, VentilaroSelezionato{});
    const double xmin = x1 < x2 ? x1 : x2, xmax = x1 < x2 ? x2 : x1;
    const double ymin = y1 < y2 ? y1 : y2, ymax = y1 < y2 ? y2 : y1;
    const double cx = xmin + (xmax - xmin) / 2, cy = ymin + (ymax - ymin) / 2;

    openDatabase(dbc_, contesto().NomeDBGraficoTERMO);
    dbc_.UseKeyOrder();
    // The three unit-heater blocks in the order an insert is tested against them; door units,
    // attachments and labels are inserts of other blocks or texts.
    static const std::array<QString, 3> blocchi = {
        QStringLiteral("VENTILAROSC"), QStringLiteral("VENTILAROP"), QStringLiteral("VENTILAROSA")};
    std::array<QString, 3> descrizioni;
    bool definiti = false;
    dbc_.Seek(QStringLiteral("N"));
    for (; inSection(dbc_, QStringLiteral("N")); dbc_.Skip(1)) {
        const QString nome = dbc_.GetField(QStringLiteral("DESCR")).trimmed();
        for (std::size_t k = 0; k < blocchi.size(); ++k) {
            if (nome == blocchi[k]) {
                descrizioni[k] = QStringLiteral("INSERT    ") + dbc_.GetField(QStringLiteral("ID")).trimmed();
                definiti = true;
            }
        }
    }
    std::vector<VentilaroSelezionato> trovati;
    if (definiti) {
        dbc_.Seek(QStringLiteral("E"));
        for (; inSection(dbc_, QStringLiteral("E")); dbc_.Skip(1)) {
            const QString descr = dbc_.GetField(QStringLiteral("DESCR")).trimmed();
            for (std::size_t k = 0; k < blocchi.size(); ++k) {
                if (descrizioni[k].isEmpty() || descr != descrizioni[k]) {
                    continue;
                }
                const double x = field(dbc_, "VX1"), y = field(dbc_, "VY1");
                if (xmin < x && x < xmax && ymin < y && y < ymax) {
                    trovati.push_back({dbc_.GetField(QStringLiteral("ID")).trimmed(), blocchi[k], x - cx,
                                       y - cy, QString()});
                }
                break;
            }
        }
    }
    if (!trovati.empty()) {
        VentilariSelezionati = std::move(trovati);
        QStringList evidenziati;
        evidenziati.reserve(static_cast<qsizetype>(VentilariSelezionati.size()));
        for (const VentilaroSelezionato& v : VentilariSelezionati) {
            evidenziati << v.Id;
        }
        dbc_.HighlightEntities(evidenziati, Rosso);
    }
    closeDatabase(dbc_);
}

// ------------------------------------------------------------------ arming the move

void PlanEditor::mnSpostaVentilaro_Click() {
    PopupAppenaMostrato = false;
    if (inputModaleInCorso()) {
        return;
    }
    AnnullaComandoInCorso();
    PlanContext& ctx = contesto();
    const double u = ctx.UnitaDisegno;
    struct Posto {
        std::size_t indice;
        double x, y, r;
    };
    std::vector<Posto> posti;

    if (SelezioneMultiplaAttiva) {
        openDatabase(dbc_, ctx.NomeDBGraficoTERMO);
        for (std::size_t i = 0; i < VentilariSelezionati.size(); ++i) {
            VentilariSelezionati[i].IdCopia.clear();
            if (seekEntity(dbc_, VentilariSelezionati[i].Id)) {
                posti.push_back({i, field(dbc_, "VX1"), field(dbc_, "VY1"), field(dbc_, "RAD")});
            }
        }
        closeDatabase(dbc_);
        // A ghost per unit found, at the unit's place and angle: the entry keeps its ghost's id, so a
        // unit whose insert is missing cannot put the later ghosts out of step with their units.
        openDatabase(dbc_, ctx.NomeDBGraficoAPP);
        dbc_.SetCurrentLayer(QStringLiteral("0"));
        for (const Posto& p : posti) {
            VentilaroSelezionato& v = VentilariSelezionati[p.indice];
            dbc_.InsertBlock(QString(), v.Blocco, p.x, p.y, u, u, p.r, QString());
            v.IdCopia = dbc_.CurrentId().trimmed();
            dbc_.DrawEntity(v.IdCopia, ColoreProprio);
        }
        closeDatabase(dbc_);
        ArmaComando(13, Testo(629));
        return;
    }

    if (IdVentilaroSelezionato.trimmed().isEmpty()) {
        return;
    }
    openDatabase(dbc_, ctx.NomeDBGraficoTERMO);
    const bool trovato = seekEntity(dbc_, IdVentilaroSelezionato.trimmed());
    if (trovato) {
        posti.push_back({0, field(dbc_, "VX1"), field(dbc_, "VY1"), field(dbc_, "RAD")});
    }
    closeDatabase(dbc_);
    if (!trovato) {
        return;
    }
    openDatabase(dbc_, ctx.NomeDBGraficoAPP);
    dbc_.SetCurrentLayer(QStringLiteral("0"));
    dbc_.InsertBlock(QString(), BloccoVentilaroSelezionato, posti[0].x, posti[0].y, u, u, posti[0].r,
                     QString());
    IdCopiaTrascinata = dbc_.CurrentId().trimmed();
    dbc_.DrawEntity(IdCopiaTrascinata, ColoreProprio);
    closeDatabase(dbc_);
    ArmaComando(13, Testo(628));
}

// ------------------------------------------------------------------ committing the move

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
    if (SelezioneMultiplaAttiva) {
        for (const VentilaroSelezionato& v : VentilariSelezionati) {
            mosse.push_back(
                {v.Id, db && !v.Id.isEmpty() ? PosizioniRuotate::RigaVentilaro(*db, v.Id) : std::nullopt,
                 X + v.dx, Y + v.dy});
        }
    } else if (RigaVentilaroSelezionato) {
        mosse.push_back({RigaVentilaroSelezionato->IdSimbolo.trimmed(), RigaVentilaroSelezionato, X, Y});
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
        ridisegna = ridisegna || SelezioneMultiplaAttiva;
    }
    spostaTubiAttacchi(spostamenti);
    SelezioneMultiplaAttiva = false;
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
    PopupAppenaMostrato = false;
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

    if (SelezioneMultiplaAttiva) {
        openDatabase(dbc_, ctx.NomeDBGraficoTERMO);
        dbc_.UseKeyOrder();
        for (const VentilaroSelezionato& v : VentilariSelezionati) {
            if (!v.Id.isEmpty()) {
                ruota(v.Id, db ? PosizioniRuotate::RigaVentilaro(*db, v.Id) : std::nullopt);
            }
        }
        closeDatabase(dbc_);
        spostaTubiAttacchi(spostamenti);
        piano_.RidisegnaTutto();
    } else if (!IdVentilaroSelezionato.trimmed().isEmpty()) {
        openDatabase(dbc_, ctx.NomeDBGraficoTERMO);
        dbc_.UseKeyOrder();
        const bool trovato = ruota(IdVentilaroSelezionato.trimmed(), RigaVentilaroSelezionato);
        closeDatabase(dbc_);
        spostaTubiAttacchi(spostamenti);
        if (trovato) {
            piano_.RidisegnaTutto();
        }
    }
    SelezioneMultiplaAttiva = false;
}
