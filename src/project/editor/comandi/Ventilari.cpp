// Unit heaters on the plan: the window selection and the move of one unit or of a selection.
#include "project/editor/comandi/Ventilari.h"

#include "core/Database.h"
#include "core/modLingua.h"
#include "drawing/ImpostazioniDisegno.h"
#include "drawing/PlanRules.h"
#include "drawing/PlaneGeometry.h"
#include "project/editor/PlanEditor.h"
#include "project/editor/RotazioneVentilari.h"
#include "project/editor/VociPopup.h"
#include "project/editor/comandi/Attacchi.h"
#include "project/editor/comandi/TabellaComandi.h"

using modLingua::Testo;

namespace {

// The stored rotation of a unit, 360 read as 0.
double rotazioneInserto(const PianoLavoro::Inserto& inserto) {
    return inserto.rotazione == 360 ? 0 : inserto.rotazione;
}

} // namespace

// ------------------------------------------------------------------ window selection

void Avvii::mnSelezioneMultiplaVentilari(PlanEditor& editor) {
    if (editor.inputModaleInCorso()) {
        return;
    }
    editor.ArmaComando(std::make_unique<ComandoSelezioneVentilari>(editor), Testo(658));
}

void ComandoSelezioneVentilari::seleziona(double x1, double y1, double x2, double y2) {
    PianoLavoro& piano = editor().piano();
    SelezionePiano& selezione = editor().selezione();
    selezione.VentilariSelezionati.assign(1, VentilaroSelezionato{});
    const double xmin = x1 < x2 ? x1 : x2, xmax = x1 < x2 ? x2 : x1;
    const double ymin = y1 < y2 ? y1 : y2, ymax = y1 < y2 ? y2 : y1;
    const double cx = xmin + (xmax - xmin) / 2, cy = ymin + (ymax - ymin) / 2;

    // The three unit-heater blocks in the order an insert is tested against them; door units,
    // attachments and labels are inserts of other blocks or texts.
    static const std::vector<QString> blocchi = {QStringLiteral("VENTILAROSC"), QStringLiteral("VENTILAROP"),
                                                 QStringLiteral("VENTILAROSA")};
    const std::vector<PianoLavoro::InsertoTrovato> trovati =
        piano.InsertiNellaFinestra(PianoLavoro::DisegnoPiano::Termo, blocchi, x1, y1, x2, y2);
    if (trovati.empty()) {
        return;
    }
    selezione.VentilariSelezionati.clear();
    QStringList evidenziati;
    for (const PianoLavoro::InsertoTrovato& t : trovati) {
        selezione.VentilariSelezionati.push_back({t.id, t.blocco, t.x - cx, t.y - cy, QString()});
        evidenziati << t.id;
    }
    piano.Evidenzia(PianoLavoro::DisegnoPiano::Termo, evidenziati);
}

// ------------------------------------------------------------------ arming the move

void ComandoSpostaVentilari::avvia(PlanEditor& editor) {
    editor.ImpostaPopupAppenaMostrato(false);
    if (editor.inputModaleInCorso()) {
        return;
    }
    editor.AnnullaComandoInCorso();
    SelezionePiano& selezione = editor.selezione();
    PianoLavoro& piano = editor.piano();
    const double u = editor.contesto().UnitaDisegno;
    using D = PianoLavoro::DisegnoPiano;
    // Every unit read, then every ghost drawn: each drawing opened once.
    PianoLavoro::Passo passo(piano);

    if (selezione.SelezioneMultiplaAttiva) {
        std::vector<std::optional<PianoLavoro::Inserto>> posti;
        for (VentilaroSelezionato& v : selezione.VentilariSelezionati) {
            v.IdCopia.clear();
            posti.push_back(piano.LeggiInserto(D::Termo, v.Id));
        }
        // A ghost per unit found, at the unit's place and angle: the entry keeps its ghost's id, so a
        // unit whose insert is missing cannot put the later ghosts out of step with their units.
        for (std::size_t i = 0; i < posti.size(); ++i) {
            if (const auto& p = posti[i]) {
                VentilaroSelezionato& v = selezione.VentilariSelezionati[i];
                v.IdCopia = piano.copie().Mostra(v.Blocco, {p->x, p->y, u, u, p->rotazione});
            }
        }
        passo.chiudi();
        editor.ArmaComando(std::make_unique<ComandoSpostaVentilari>(editor), Testo(629));
        return;
    }

    const QString id = selezione.IdVentilaroSelezionato.trimmed();
    if (id.isEmpty()) {
        return;
    }
    const auto p = piano.LeggiInserto(D::Termo, id);
    if (!p) {
        return;
    }
    const QString copia =
        piano.copie().Mostra(selezione.BloccoVentilaroSelezionato, {p->x, p->y, u, u, p->rotazione});
    passo.chiudi();
    editor.ArmaComando(std::make_unique<ComandoSpostaVentilari>(editor, copia), Testo(628));
}

// ------------------------------------------------------------------ committing the move

// ------------------------------------------------------------------ the window selection

std::int16_t ComandoSelezioneVentilari::StatoComando() const {
    return stato_ == Stato::PrimoAngolo ? 37 : 38;
}

void ComandoSelezioneVentilari::clickSinistro(const PuntoPiano& p) {
    PlanEditor& e = editor();
    if (stato_ == Stato::PrimoAngolo) {
        primoPunto(p.xGrezzo, p.yGrezzo);
        stato_ = Stato::SecondoAngolo;
        e.host().ScriviStato(Testo(612));
        return;
    }
    e.piano().elastico().Cancella(true);
    terminaComando();
    const PlanContext& ctx = e.contesto();
    seleziona(ctx.Curr_X_Click, ctx.Curr_Y_Click, p.xGrezzo, p.yGrezzo);
    SelezionePiano& s = e.selezione();
    if (!s.VentilariSelezionati.empty() && !s.VentilariSelezionati.front().Id.isEmpty()) {
        s.SelezioneMultiplaAttiva = true;
        apriPopup(QStringLiteral("mnPopupVentilaro"), VociPopup::Ventilaro);
    } else {
        s.SelezioneMultiplaAttiva = false;
    }
    e.host().ScriviStato(QString());
}

void ComandoSelezioneVentilari::clickDestro(const PuntoPiano&) {
    PlanEditor& e = editor();
    terminaComando();
    e.selezione().SelezioneMultiplaAttiva = false;
    svuotaAppoggio();
    e.host().ScriviStato(QString());
    e.piano().RidisegnaTutto();
}

void ComandoSelezioneVentilari::movimento(const PuntoPiano& p) {
    if (stato_ == Stato::SecondoAngolo) {
        rettangoloElastico(p.xGrezzo, p.yGrezzo);
    }
}

// ------------------------------------------------------------------ the move

QString ComandoSpostaVentilari::prompt() const {
    // A window selection moves without a ghost of its own; a single unit with its ghost.
    return Testo(idCopia().isEmpty() ? 629 : 628);
}

void ComandoSpostaVentilari::clickSinistro(const PuntoPiano& p) {
    PlanEditor& e = editor();
    // A move that would take a unit out of its zone is refused; the units stay picked up.
    const std::vector<MossaVentilaro> mosse = mosseVentilari(p.X, p.Y);
    if (const QString rifiuto = rifiutoSpostamento(mosse); !rifiuto.isEmpty()) {
        rifiutaPunto(rifiuto);
        return;
    }
    if (!togliCopie() || sposta(mosse)) {
        e.piano().RidisegnaTutto();
    }
    fine(false);
}

void ComandoSpostaVentilari::clickDestro(const PuntoPiano&) {
    togliCopie();
    editor().piano().RidisegnaTutto();
    fine(false);
}

void ComandoSpostaVentilari::movimento(const PuntoPiano& p) {
    trascina(p.X, p.Y);
}

void ComandoSpostaVentilari::trascina(double X, double Y) {
    PianoLavoro::Copie& copie = editor().piano().copie();
    const SelezionePiano& s = editor().selezione();
    if (s.SelezioneMultiplaAttiva) {
        // The window's centre follows the cursor; each unit keeps its offset from it. Each entry
        // holds its own ghost: one without (its unit was not found) is passed over, whichever it is.
        std::vector<PianoLavoro::Copie::Posto> posti;
        for (const VentilaroSelezionato& v : s.VentilariSelezionati) {
            posti.push_back({v.IdCopia, v.dx + X, v.dy + Y});
        }
        copie.Sposta(posti);
    } else {
        copie.Sposta(idCopia_, X, Y);
    }
}

bool ComandoSpostaVentilari::togliCopie() {
    PianoLavoro::Copie& copie = editor().piano().copie();
    SelezionePiano& s = editor().selezione();
    if (s.SelezioneMultiplaAttiva) {
        if (s.VentilariSelezionati.empty() || s.VentilariSelezionati.front().Id.isEmpty()) {
            return false;
        }
        QStringList ids;
        for (VentilaroSelezionato& v : s.VentilariSelezionati) {
            ids << v.IdCopia;
            v.IdCopia.clear();
        }
        copie.Togli(ids);
        return true;
    }
    const bool trovata = copie.Togli({idCopia_});
    idCopia_.clear();
    return trovata;
}

std::vector<ComandoSpostaVentilari::MossaVentilaro> ComandoSpostaVentilari::mosseVentilari(double X,
                                                                                           double Y) {
    PianoLavoro& piano = editor().piano();
    const SelezionePiano& selezione = editor().selezione();
    const auto db = piano.database();
    std::vector<MossaVentilaro> mosse;
    if (selezione.SelezioneMultiplaAttiva) {
        for (const VentilaroSelezionato& v : selezione.VentilariSelezionati) {
            mosse.push_back(
                {v.Id, db && !v.Id.isEmpty() ? PosizioniRuotate::RigaVentilaro(*db, v.Id) : std::nullopt,
                 X + v.dx, Y + v.dy});
        }
    } else if (selezione.RigaVentilaroSelezionato) {
        mosse.push_back({selezione.RigaVentilaroSelezionato->IdSimbolo.trimmed(),
                         selezione.RigaVentilaroSelezionato, X, Y});
    }
    // The click is on the lattice, but a selection's offsets are not: each unit is put on it.
    const ImpostazioniDisegno& d = piano.Disegno();
    if (d.SnapAttivo) {
        for (MossaVentilaro& m : mosse) {
            PlaneGeometry::AgganciaAllaGriglia(m.x, m.y, d.PrimoNodoSnapX, d.PrimoNodoSnapY, d.PassoHSnap,
                                               d.PassoVSnap, d.UnitaDisegno);
        }
    }
    return mosse;
}

QString ComandoSpostaVentilari::rifiutoSpostamento(const std::vector<MossaVentilaro>& mosse) {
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
    PianoLavoro& piano = editor().piano();
    const auto fuori = PlanRules::PrimaUnitaFuoriZona(unita, piano.Zone());
    if (!fuori) {
        return {};
    }
    // The unit is named as the plan shows it: by its label.
    const MossaVentilaro& m = *conZona[*fuori];
    const std::optional<QString> etichetta =
        piano.TestoEntita(PianoLavoro::DisegnoPiano::Termo, m.riga->IdTesto.trimmed());
    return Testo(948).arg(etichetta && !etichetta->isEmpty() ? *etichetta : m.idSimbolo);
}

bool ComandoSpostaVentilari::sposta(const std::vector<MossaVentilaro>& mosse) {
    PlanEditor& e = editor();
    PianoLavoro& piano = e.piano();
    SelezionePiano& selezione = e.selezione();
    std::vector<SpostamentoAttacco> spostamenti;
    bool ridisegna = false;
    // The label and the attachments are placed again on the unit-heater drawing the move left open.
    PianoLavoro::Passo passo(piano);
    for (const MossaVentilaro& m : mosse) {
        const auto prima = piano.SpostaInserto(PianoLavoro::DisegnoPiano::Termo, m.idSimbolo, m.x, m.y);
        if (!prima) {
            continue;
        }
        if (m.riga) {
            ricollocaAttorno(e.piano(), *m.riga, m.x, m.y, rotazioneInserto(*prima), prima->x, prima->y, true,
                             spostamenti);
        }
        ridisegna = true;
    }
    passo.chiudi();
    // A selection is redrawn even when none of its units was found, as it always was.
    ridisegna = ridisegna || selezione.SelezioneMultiplaAttiva;
    spostaTubiAttacchi(e.tubi(), spostamenti);
    selezione.SelezioneMultiplaAttiva = false;
    return ridisegna;
}

// ------------------------------------------------------------------ rotations

void ComandoRuotaVentilari::esegui() {
    PlanEditor& editor = this->editor();
    const RotazioneVentilari::Comando comando = comando_;
    editor.ImpostaPopupAppenaMostrato(false);
    if (editor.inputModaleInCorso()) {
        return;
    }
    SelezionePiano& selezione = editor.selezione();
    PianoLavoro& piano = editor.piano();
    const auto db = piano.database();
    std::vector<SpostamentoAttacco> spostamenti;
    using D = PianoLavoro::DisegnoPiano;

    // Turns one unit about its insertion point, which stays; false when its insert is missing. The
    // label and the attachments are placed again on the unit-heater drawing the turn left open.
    const auto ruota = [&](const QString& id, const std::optional<PosizioniRuotate::RigaSimbolo>& riga) {
        const auto prima = piano.LeggiInserto(D::Termo, id);
        if (!prima) {
            return false;
        }
        const double r = RotazioneVentilari::NuovoAngolo(comando, prima->rotazione);
        piano.RuotaInserto(D::Termo, id, r);
        if (riga) {
            ricollocaAttorno(editor.piano(), *riga, prima->x, prima->y, r == 360 ? 0 : r, prima->x, prima->y,
                             false, spostamenti);
        }
        return true;
    };

    if (selezione.SelezioneMultiplaAttiva) {
        PianoLavoro::Passo passo(piano);
        for (const VentilaroSelezionato& v : selezione.VentilariSelezionati) {
            if (!v.Id.isEmpty()) {
                ruota(v.Id, db ? PosizioniRuotate::RigaVentilaro(*db, v.Id) : std::nullopt);
            }
        }
        passo.chiudi();
        spostaTubiAttacchi(editor.tubi(), spostamenti);
        piano.RidisegnaTutto();
    } else if (!selezione.IdVentilaroSelezionato.trimmed().isEmpty()) {
        PianoLavoro::Passo passo(piano);
        const bool trovato =
            ruota(selezione.IdVentilaroSelezionato.trimmed(), selezione.RigaVentilaroSelezionato);
        passo.chiudi();
        spostaTubiAttacchi(editor.tubi(), spostamenti);
        if (trovato) {
            piano.RidisegnaTutto();
        }
    }
    selezione.SelezioneMultiplaAttiva = false;
}
