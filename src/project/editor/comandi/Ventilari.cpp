// Unit heaters on the plan: the window selection and the move of one unit or of a selection.
#include "project/editor/comandi/Ventilari.h"

#include "core/Database.h"
#include "core/modLingua.h"
#include "drawing/DrawingCursor.h"
#include "drawing/ImpostazioniDisegno.h"
#include "drawing/PlanRules.h"
#include "drawing/PlanZones.h"
#include "drawing/PlaneGeometry.h"
#include "platform/cad/DrawingControl.h"
#include "project/editor/PlanEditor.h"
#include "project/editor/RotazioneVentilari.h"
#include "project/editor/comandi/Copie.h"
#include "project/editor/comandi/TabellaComandi.h"

#include <array>

using modLingua::Testo;
using namespace DrawingCursor;

namespace {

// Highlight colour of a selected unit: red.
constexpr int Rosso = 1;

// The stored rotation of a unit, 360 read as 0.
double rotazioneInserto(const DrawingStore& dbc) {
    const double r = field(dbc, "RAD");
    return r == 360 ? 0 : r;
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
    DrawingControl& dbc = editor().DBC();
    SelezionePiano& selezione = editor().selezione();
    selezione.VentilariSelezionati.assign(1, VentilaroSelezionato{});
    const double xmin = x1 < x2 ? x1 : x2, xmax = x1 < x2 ? x2 : x1;
    const double ymin = y1 < y2 ? y1 : y2, ymax = y1 < y2 ? y2 : y1;
    const double cx = xmin + (xmax - xmin) / 2, cy = ymin + (ymax - ymin) / 2;

    openDatabase(dbc, editor().contesto().NomeDBGraficoTERMO);
    dbc.UseKeyOrder();
    // The three unit-heater blocks in the order an insert is tested against them; door units,
    // attachments and labels are inserts of other blocks or texts.
    static const std::array<QString, 3> blocchi = {
        QStringLiteral("VENTILAROSC"), QStringLiteral("VENTILAROP"), QStringLiteral("VENTILAROSA")};
    std::array<QString, 3> descrizioni;
    bool definiti = false;
    dbc.Seek(QStringLiteral("N"));
    for (; inSection(dbc, QStringLiteral("N")); dbc.Skip(1)) {
        const QString nome = dbc.GetField(QStringLiteral("DESCR")).trimmed();
        for (std::size_t k = 0; k < blocchi.size(); ++k) {
            if (nome == blocchi[k]) {
                descrizioni[k] = QStringLiteral("INSERT    ") + dbc.GetField(QStringLiteral("ID")).trimmed();
                definiti = true;
            }
        }
    }
    std::vector<VentilaroSelezionato> trovati;
    if (definiti) {
        dbc.Seek(QStringLiteral("E"));
        for (; inSection(dbc, QStringLiteral("E")); dbc.Skip(1)) {
            const QString descr = dbc.GetField(QStringLiteral("DESCR")).trimmed();
            for (std::size_t k = 0; k < blocchi.size(); ++k) {
                if (descrizioni[k].isEmpty() || descr != descrizioni[k]) {
                    continue;
                }
                const double x = field(dbc, "VX1"), y = field(dbc, "VY1");
                if (xmin < x && x < xmax && ymin < y && y < ymax) {
                    trovati.push_back({dbc.GetField(QStringLiteral("ID")).trimmed(), blocchi[k], x - cx,
                                       y - cy, QString()});
                }
                break;
            }
        }
    }
    if (!trovati.empty()) {
        selezione.VentilariSelezionati = std::move(trovati);
        QStringList evidenziati;
        evidenziati.reserve(static_cast<qsizetype>(selezione.VentilariSelezionati.size()));
        for (const VentilaroSelezionato& v : selezione.VentilariSelezionati) {
            evidenziati << v.Id;
        }
        dbc.HighlightEntities(evidenziati, Rosso);
    }
    closeDatabase(dbc);
}

// ------------------------------------------------------------------ arming the move

void ComandoSpostaVentilari::avvia(PlanEditor& editor) {
    editor.ImpostaPopupAppenaMostrato(false);
    if (editor.inputModaleInCorso()) {
        return;
    }
    editor.AnnullaComandoInCorso();
    DrawingControl& dbc = editor.DBC();
    SelezionePiano& selezione = editor.selezione();
    PlanContext& ctx = editor.contesto();
    const double u = ctx.UnitaDisegno;
    struct Posto {
        std::size_t indice;
        double x, y, r;
    };
    std::vector<Posto> posti;

    if (selezione.SelezioneMultiplaAttiva) {
        openDatabase(dbc, ctx.NomeDBGraficoTERMO);
        for (std::size_t i = 0; i < selezione.VentilariSelezionati.size(); ++i) {
            selezione.VentilariSelezionati[i].IdCopia.clear();
            if (seekEntity(dbc, selezione.VentilariSelezionati[i].Id)) {
                posti.push_back({i, field(dbc, "VX1"), field(dbc, "VY1"), field(dbc, "RAD")});
            }
        }
        closeDatabase(dbc);
        // A ghost per unit found, at the unit's place and angle: the entry keeps its ghost's id, so a
        // unit whose insert is missing cannot put the later ghosts out of step with their units.
        openDatabase(dbc, ctx.NomeDBGraficoAPP);
        dbc.SetCurrentLayer(QStringLiteral("0"));
        for (const Posto& p : posti) {
            VentilaroSelezionato& v = selezione.VentilariSelezionati[p.indice];
            dbc.InsertBlock(QString(), v.Blocco, p.x, p.y, u, u, p.r, QString());
            v.IdCopia = dbc.CurrentId().trimmed();
            dbc.DrawEntity(v.IdCopia, Copie::ColoreProprio);
        }
        closeDatabase(dbc);
        editor.ArmaComando(std::make_unique<ComandoSpostaVentilari>(editor), Testo(629));
        return;
    }

    if (selezione.IdVentilaroSelezionato.trimmed().isEmpty()) {
        return;
    }
    openDatabase(dbc, ctx.NomeDBGraficoTERMO);
    const bool trovato = seekEntity(dbc, selezione.IdVentilaroSelezionato.trimmed());
    if (trovato) {
        posti.push_back({0, field(dbc, "VX1"), field(dbc, "VY1"), field(dbc, "RAD")});
    }
    closeDatabase(dbc);
    if (!trovato) {
        return;
    }
    openDatabase(dbc, ctx.NomeDBGraficoAPP);
    dbc.SetCurrentLayer(QStringLiteral("0"));
    dbc.InsertBlock(QString(), selezione.BloccoVentilaroSelezionato, posti[0].x, posti[0].y, u, u, posti[0].r,
                    QString());
    const QString copia = dbc.CurrentId().trimmed();
    dbc.DrawEntity(copia, Copie::ColoreProprio);
    closeDatabase(dbc);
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
    e.terminaComando();
    const PlanContext& ctx = e.contesto();
    seleziona(ctx.Curr_X_Click, ctx.Curr_Y_Click, p.xGrezzo, p.yGrezzo);
    SelezionePiano& s = e.selezione();
    if (!s.VentilariSelezionati.empty() && !s.VentilariSelezionati.front().Id.isEmpty()) {
        s.SelezioneMultiplaAttiva = true;
        e.apriPopup(QStringLiteral("mnPopupVentilaro"), PlanEditor::VociPopupVentilaro);
    } else {
        s.SelezioneMultiplaAttiva = false;
    }
    e.host().ScriviStato(QString());
}

void ComandoSelezioneVentilari::clickDestro(const PuntoPiano&) {
    PlanEditor& e = editor();
    e.terminaComando();
    e.selezione().SelezioneMultiplaAttiva = false;
    e.svuotaAppoggio();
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
    if (const QString rifiuto = rifiutoSpostamento(mosseVentilari(p.X, p.Y)); !rifiuto.isEmpty()) {
        e.rifiutaPunto(rifiuto);
        return;
    }
    if (confermaSposta(p.X, p.Y, true)) {
        e.piano().RidisegnaTutto();
    }
    e.fine(false);
}

void ComandoSpostaVentilari::clickDestro(const PuntoPiano&) {
    confermaSposta(0, 0, false);
    editor().piano().RidisegnaTutto();
    editor().fine(false);
}

void ComandoSpostaVentilari::movimento(const PuntoPiano& p) {
    trascina(p.X, p.Y);
}

void ComandoSpostaVentilari::trascina(double X, double Y) {
    PlanEditor& e = editor();
    DrawingControl& dbc = e.DBC();
    openDatabase(dbc, e.contesto().NomeDBGraficoAPP);
    const SelezionePiano& s = e.selezione();
    if (s.SelezioneMultiplaAttiva) {
        // The window's centre follows the cursor; each unit keeps its offset from it. Each entry
        // holds its own ghost: one without (its unit was not found) is passed over, whichever it is.
        // The images of all the ghosts go before the records change and come back after, in one
        // pass each.
        std::vector<const VentilaroSelezionato*> trovate;
        QStringList copie;
        for (const VentilaroSelezionato& v : s.VentilariSelezionati) {
            if (seekEntity(dbc, v.IdCopia)) {
                trovate.push_back(&v);
                copie << v.IdCopia;
            }
        }
        if (!trovate.empty()) {
            dbc.SetCurrentLayer(QStringLiteral("0"));
            dbc.DrawEntities(copie, Copie::ColoreProprio);
            for (const VentilaroSelezionato* v : trovate) {
                seekEntity(dbc, v->IdCopia);
                setNumber(dbc, "VX1", v->dx + X);
                setNumber(dbc, "VY1", v->dy + Y);
            }
            dbc.DrawEntities(copie, Copie::ColoreProprio);
        }
    } else {
        Copie::ridisegnaCopia(dbc, idCopia_, [&] {
            setNumber(dbc, "VX1", X);
            setNumber(dbc, "VY1", Y);
        });
    }
    closeDatabase(dbc);
}

bool ComandoSpostaVentilari::confermaSposta(double X, double Y, bool conferma) {
    PlanEditor& e = editor();
    DrawingControl& dbc = e.DBC();
    openDatabase(dbc, e.contesto().NomeDBGraficoAPP);
    SelezionePiano& s = e.selezione();
    if (s.SelezioneMultiplaAttiva) {
        if (s.VentilariSelezionati.empty() || s.VentilariSelezionati.front().Id.isEmpty()) {
            closeDatabase(dbc);
            return true;
        }
        bool cancellate = false;
        for (VentilaroSelezionato& v : s.VentilariSelezionati) {
            cancellate = Copie::cancellaCopia(dbc, v.IdCopia, true) || cancellate;
            v.IdCopia.clear();
        }
        if (cancellate) {
            dbc.Pack();
        }
        closeDatabase(dbc);
    } else {
        const bool trovata = Copie::cancellaCopia(dbc, idCopia_, true);
        idCopia_.clear();
        if (!trovata) {
            // The working database was emptied meanwhile: nothing is moved.
            closeDatabase(dbc);
            return true;
        }
        dbc.Pack();
        closeDatabase(dbc);
    }
    return conferma ? sposta(X, Y) : true;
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
    DrawingControl& dbc = editor().DBC();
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
    PlanContext& ctx = editor().contesto();
    const auto fuori =
        PlanRules::PrimaUnitaFuoriZona(unita, PlanZones::LeggiZone(ctx, ctx.NomeDBGraficoMAIN));
    if (!fuori) {
        return {};
    }
    // The unit is named as the plan shows it: by its label.
    const MossaVentilaro& m = *conZona[*fuori];
    QString nome = m.idSimbolo;
    openDatabase(dbc, ctx.NomeDBGraficoTERMO);
    if (seekEntity(dbc, m.riga->IdTesto.trimmed())) {
        const QString etichetta = dbc.GetField(QStringLiteral("TEXT")).trimmed();
        if (!etichetta.isEmpty()) {
            nome = etichetta;
        }
    }
    closeDatabase(dbc);
    return Testo(948).arg(nome);
}

bool ComandoSpostaVentilari::sposta(double X, double Y) {
    PlanEditor& e = editor();
    DrawingControl& dbc = e.DBC();
    SelezionePiano& selezione = e.selezione();
    PlanContext& ctx = e.contesto();
    std::vector<PlanEditor::SpostamentoAttacco> spostamenti;
    bool ridisegna = false;
    // The click step has refused a move that takes a unit out of its zone; this one runs for the rest.
    const std::vector<MossaVentilaro> mosse = mosseVentilari(X, Y);
    if (rifiutoSpostamento(mosse).isEmpty()) {
        openDatabase(dbc, ctx.NomeDBGraficoTERMO);
        dbc.UseKeyOrder();
        for (const MossaVentilaro& m : mosse) {
            if (!seekEntity(dbc, m.idSimbolo)) {
                continue;
            }
            const double x0 = field(dbc, "VX1"), y0 = field(dbc, "VY1");
            setNumber(dbc, "VX1", m.x);
            setNumber(dbc, "VY1", m.y);
            const double r = rotazioneInserto(dbc);
            if (m.riga) {
                e.ricollocaAttorno(*m.riga, m.x, m.y, r, x0, y0, true, spostamenti);
            }
            ridisegna = true;
        }
        closeDatabase(dbc);
        // A selection is redrawn even when none of its units was found, as it always was.
        ridisegna = ridisegna || selezione.SelezioneMultiplaAttiva;
    }
    e.spostaTubiAttacchi(spostamenti);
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
    DrawingControl& dbc = editor.DBC();
    SelezionePiano& selezione = editor.selezione();
    PianoLavoro& piano = editor.piano();
    PlanContext& ctx = editor.contesto();
    const auto db = piano.database();
    std::vector<PlanEditor::SpostamentoAttacco> spostamenti;

    // Turns one unit about its insertion point, which stays; false when its insert is missing.
    const auto ruota = [&](const QString& id, const std::optional<PosizioniRuotate::RigaSimbolo>& riga) {
        if (!seekEntity(dbc, id)) {
            return false;
        }
        const double x = field(dbc, "VX1"), y = field(dbc, "VY1");
        const double r = RotazioneVentilari::NuovoAngolo(comando, field(dbc, "RAD"));
        setNumber(dbc, "RAD", r);
        if (riga) {
            editor.ricollocaAttorno(*riga, x, y, r == 360 ? 0 : r, x, y, false, spostamenti);
        }
        return true;
    };

    if (selezione.SelezioneMultiplaAttiva) {
        openDatabase(dbc, ctx.NomeDBGraficoTERMO);
        dbc.UseKeyOrder();
        for (const VentilaroSelezionato& v : selezione.VentilariSelezionati) {
            if (!v.Id.isEmpty()) {
                ruota(v.Id, db ? PosizioniRuotate::RigaVentilaro(*db, v.Id) : std::nullopt);
            }
        }
        closeDatabase(dbc);
        editor.spostaTubiAttacchi(spostamenti);
        piano.RidisegnaTutto();
    } else if (!selezione.IdVentilaroSelezionato.trimmed().isEmpty()) {
        openDatabase(dbc, ctx.NomeDBGraficoTERMO);
        dbc.UseKeyOrder();
        const bool trovato =
            ruota(selezione.IdVentilaroSelezionato.trimmed(), selezione.RigaVentilaroSelezionato);
        closeDatabase(dbc);
        editor.spostaTubiAttacchi(spostamenti);
        if (trovato) {
            piano.RidisegnaTutto();
        }
    }
    selezione.SelezioneMultiplaAttiva = false;
}
