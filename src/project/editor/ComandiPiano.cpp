// The runner of the plan commands: arming and abandoning a command, each click and mouse move handed
// to the armed command inside one plan step, the steps the commands share, and the object popups of a
// right click with no command armed.
#include "core/Database.h"
#include "core/Progress.h"
#include "core/Rounding.h"
#include "core/UserInterface.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "drawing/BuildingOutline.h"
#include "drawing/DrawingCursor.h"
#include "drawing/DrawingRecords.h"
#include "drawing/ImpostazioniDisegno.h"
#include "drawing/PlanPicking.h"
#include "drawing/PlanStep.h"
#include "drawing/PlaneGeometry.h"
#include "drawing/PosizioniRuotate.h"
#include "platform/cad/DrawingControl.h"
#include "project/editor/AnalisiSuperata.h"
#include "project/editor/PlanEditor.h"
#include "project/editor/VociPopup.h"
#include "project/editor/comandi/ComandoPiano.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

using modLingua::Testo;
using namespace DrawingCursor;

namespace {

constexpr int Sinistro = 1;
constexpr int Destro = 2;
// How long a refused point's message stays in the prompt line.
constexpr int DurataRifiuto = 500;

} // namespace

// The editor's own members hold commands, so it is made and unmade where the commands are known.
PlanEditor::PlanEditor(PianoLavoro& piano, PlanHost& host, std::unique_ptr<PipeServices> tubi)
    : piano_(piano), dbc_(piano.DBC()), host_(host) {
    setPipeServices(std::move(tubi));
}

PlanEditor::~PlanEditor() = default;

// ------------------------------------------------------------------ arming

std::int16_t PlanEditor::StatoComando() const {
    return comando_ ? comando_->StatoComando() : std::int16_t(0);
}

void PlanEditor::ArmaComando(std::unique_ptr<ComandoPiano> comando, const QString& prompt) {
    ArmaComando(std::move(comando));
    host_.ScriviStato(prompt);
}

void PlanEditor::ArmaComando(std::unique_ptr<ComandoPiano> comando) {
    AnnullaComandoInCorso();
    dimenticaRifiuto();
    comando_ = std::move(comando);
}

void PlanEditor::AnnullaComandoInCorso() {
    if (!comando_) {
        return;
    }
    // A command in progress is abandoned the way its own cancel would, so that nothing it drew or
    // committed half-way is left for the next command to pick up.
    ComandoPiano* const inCorso = comando_.get();
    inCorso->abbandona();
    // Commands whose cancel only opens a popup or keeps them armed end here.
    if (comando_.get() == inCorso) {
        terminaComando();
    }
}

void PlanEditor::terminaComando() {
    dimenticaRifiuto();
    if (comando_) {
        // The command may be the one whose event is running: it goes when the event has returned.
        ritirati_.push_back(std::move(comando_));
    }
}

void PlanEditor::ritira() {
    if (eventiAperti_ == 0) {
        ritirati_.clear();
    }
}

void PlanEditor::TastoEsc() {
    if (!comando_ || inputModaleInCorso()) {
        return;
    }
    AnnullaComandoInCorso();
    host_.ScriviStato(QString());
}

void PlanEditor::rifiuta(const QString& motivo) {
    host_.Beep();
    // The reason stays until the user moves on: a prompt written back after a set time would take it
    // away before it is read.
    host_.ScriviStato(motivo);
    rifiutoInCorso_ = true;
    host_.Temporizza(DurataRifiuto, [this] { rifiutoInCorso_ = false; });
}

void PlanEditor::rifiutaPunto(const QString& motivo) {
    rifiuta(motivo);
    promptDopoRifiuto_ = PromptDopoRifiuto{true, {}};
}

void PlanEditor::rifiutaPunto(const QString& motivo, const QString& prompt) {
    rifiuta(motivo);
    promptDopoRifiuto_ = PromptDopoRifiuto{false, prompt};
}

void PlanEditor::dimenticaRifiuto() {
    promptDopoRifiuto_.reset();
}

void PlanEditor::ripristinaPrompt() {
    if (!promptDopoRifiuto_) {
        return;
    }
    const PromptDopoRifiuto dopo = *std::exchange(promptDopoRifiuto_, std::nullopt);
    if (dopo.delComando) {
        // The state the command is in now: a refused point leaves it where it was.
        if (comando_) {
            if (const QString prompt = comando_->prompt(); !prompt.isEmpty()) {
                host_.ScriviStato(prompt);
            }
        }
    } else if (inputModaleInCorso()) {
        host_.ScriviStato(dopo.testo);
    }
}

// ------------------------------------------------------------------ shared steps

void PlanEditor::fine(bool ridisegna) {
    terminaComando();
    host_.ScriviStato(QString());
    if (ridisegna) {
        piano_.RidisegnaTutto();
    }
}

QString PlanEditor::apriPopup(const QString& popup, const QStringList& voci) {
    popupAppenaMostrato_ = true;
    const QString scelta = host_.MostraPopup(popup, voci);
    if (!scelta.isEmpty()) {
        EseguiVocePopup(scelta);
    }
    return scelta;
}

// ------------------------------------------------------------------ clicks

void PlanEditor::eseguiPasso(const std::function<void()>& azione) {
    if (passoAperto_) {
        azione();
        return;
    }
    const PianoLavoro::Percorsi& p = piano_.percorsi();
    PlanStep passo(piano_.database(), {p.NomeDBGraficoMAIN, p.NomeDBGraficoTERMO});
    passoAperto_ = true;
    try {
        PianoLavoro::Passo disegni(piano_);
        azione();
        AnalisiSuperata::DopoIlPasso(*this);
        // The drawing the step kept open is closed before the step is decided.
        disegni.chiudi();
        passo.commit();
    } catch (...) {
        passoAperto_ = false;
        passo.annulla();
        // The stores are as before the step; the view may still show what the step drew.
        try {
            piano_.RidisegnaTutto();
        } catch (...) {
            // The failure of the step is the one to report.
        }
        throw;
    }
    passoAperto_ = false;
}

void PlanEditor::DBC_Click(int Button, double X, double Y) {
    if ((Button != Sinistro && Button != Destro) || rifiutoInCorso_) {
        return;
    }
    // The command goes on from this click and writes its own prompt.
    dimenticaRifiuto();
    ritira();
    const bool annidato = passoAperto_;
    ++eventiAperti_;
    try {
        eseguiPasso([&] {
            if (Button == Sinistro) {
                clickSinistroConSnap(X, Y);
            } else if (comando_) {
                comando_->clickDestro({X, Y, X, Y});
            } else {
                SelezionaOggetto(X, Y);
            }
        });
    } catch (const ProgressCancelled&) {
        // The user stopped a long run: its step is put back, and the command waits for this click again.
        --eventiAperti_;
        throw;
    } catch (...) {
        --eventiAperti_;
        if (annidato || abbandonoInCorso_) {
            throw; // the step or the abandonment this click is part of ends the command
        }
        // The command goes as an arming would end it, and the failure goes on to be shown. Should
        // the abandonment fail as well, the command simply ends: the first failure is reported.
        abbandonoInCorso_ = true;
        try {
            AnnullaComandoInCorso();
        } catch (...) {
            terminaComando();
        }
        abbandonoInCorso_ = false;
        host_.ScriviStato(QString());
        throw;
    }
    --eventiAperti_;
}

void PlanEditor::clickSinistroConSnap(double X, double Y) {
    const double xGrezzo = X, yGrezzo = Y;
    const ImpostazioniDisegno& d = piano_.Disegno();
    if (d.SnapAttivo) {
        PlaneGeometry::AgganciaAllaGriglia(X, Y, d.PrimoNodoSnapX, d.PrimoNodoSnapY, d.PassoHSnap,
                                           d.PassoVSnap, d.UnitaDisegno);
    }
    if (popupAppenaMostrato_) {
        // The popup was closed without a choice: this click only takes its traces away.
        popupAppenaMostrato_ = false;
        piano_.RidisegnaTutto();
        return;
    }
    if (comando_) {
        comando_->clickSinistro({X, Y, xGrezzo, yGrezzo});
    } else if (host_.PaginaAttiva() == 4) {
        // The unit-heater page keeps the point as clicked for the unit commands that follow.
        PlanContext& ctx = contesto();
        ctx.Curr_X_Click = xGrezzo;
        ctx.Curr_Y_Click = yGrezzo;
    }
}

// ------------------------------------------------------------------ mouse moves

void PlanEditor::DBC_MouseMove(double X, double Y) {
    const ImpostazioniDisegno& d = piano_.Disegno();
    host_.ScriviCoordinate(X / d.UnitaDisegno, Y / d.UnitaDisegno);
    // While a refused point is being shown nothing follows the cursor; the first move after it puts
    // the prompt back. While a point is asked for modally nothing else follows: no database is
    // opened under the input in progress.
    if (rifiutoInCorso_) {
        return;
    }
    ripristinaPrompt();
    if (inputModaleInCorso()) {
        return;
    }
    ritira();
    if (host_.PaginaAttiva() == 7) {
        PlanContext& ctx = contesto();
        BuildingOutline::DisegnaCroce(ctx, ctx.NomeDBGraficoAPP, X, Y, d.StartX, d.StartY,
                                      d.DimensioneDisegnoH, d.DimensioneDisegnoV);
    }
    if (!comando_) {
        return;
    }
    double xs = X, ys = Y;
    if (d.SnapAttivo) {
        PlaneGeometry::AgganciaAllaGriglia(xs, ys, d.PrimoNodoSnapX, d.PrimoNodoSnapY, d.PassoHSnap,
                                           d.PassoVSnap, d.UnitaDisegno);
    }
    comando_->movimento({xs, ys, X, Y});
}

// ------------------------------------------------------------------ object popups

void PlanEditor::SelezionaOggetto(double X, double Y) {
    // Each page picks its own objects; the other pages have no object popup.
    const std::int16_t pagina = host_.PaginaAttiva();
    if (pagina == 2) {
        scegliVestizione(X, Y);
    } else if (pagina == 4) {
        scegliVentilaro(X, Y);
    } else if (pagina == 6) {
        scegliUSP(X, Y);
    } else if (pagina == 7) {
        scegliTuboOCentrale(X, Y);
    }
}

void PlanEditor::scegliVentilaro(double X, double Y) {
    PlanContext& ctx = contesto();
    selezione_.IdVentilaroSelezionato.clear();
    PlanPicking::TrovaApparecchio(ctx, ctx.NomeDBGraficoTERMO, X, Y, selezione_.IdVentilaroSelezionato,
                                  selezione_.BloccoVentilaroSelezionato, ctx.UnitaDisegno);
    if (selezione_.IdVentilaroSelezionato.trimmed().isEmpty()) {
        return;
    }
    const auto db = piano_.database();
    selezione_.RigaVentilaroSelezionato =
        db ? PosizioniRuotate::RigaVentilaro(*db, selezione_.IdVentilaroSelezionato) : std::nullopt;
    // A symbol that is not a registered drawn unit gets no popup.
    if (!selezione_.RigaVentilaroSelezionato) {
        return;
    }
    selezione_.SelezioneMultiplaAttiva = false;
    apriPopup(QStringLiteral("mnPopupVentilaro"), VociPopup::Ventilaro);
}

void PlanEditor::scegliUSP(double X, double Y) {
    PlanContext& ctx = contesto();
    selezione_.IdUSPSelezionata.clear();
    PlanPicking::TrovaUSP(ctx, ctx.NomeDBGraficoTERMO, X, Y, selezione_.IdUSPSelezionata, ctx.UnitaDisegno);
    if (!selezione_.IdUSPSelezionata.trimmed().isEmpty()) {
        apriPopup(QStringLiteral("mnPopupVentilaroUSP"), VociPopup::VentilaroUSP);
    }
}

void PlanEditor::scegliTuboOCentrale(double X, double Y) {
    PlanContext& ctx = contesto();
    const double u = ctx.UnitaDisegno;
    double x = X, y = Y;
    PlanPicking::TrovaTubo(ctx, ctx.NomeDBGraficoMAIN, x, y, u, selezione_.IdTuboSelezionato);
    if (!selezione_.IdTuboSelezionato.isEmpty()) {
        apriPopup(QStringLiteral("mnPopupTubazione"), VociPopup::Tubazione);
        return;
    }
    PlanPicking::TrovaCentrale(ctx, ctx.NomeDBGraficoMAIN, X, Y, u, selezione_.IdCentraleSelezionata);
    if (!selezione_.IdCentraleSelezionata.isEmpty()) {
        ctx.Curr_X_Click = X;
        ctx.Curr_Y_Click = Y;
        apriPopup(QStringLiteral("mnPopupCentrale"), VociPopup::Centrale);
    }
}

void PlanEditor::scegliVestizione(double X, double Y) {
    PlanContext& ctx = contesto();
    double x = X, y = Y;
    PlanPicking::TrovaVestizione(ctx, ctx.NomeDBGraficoMAIN, x, y, ctx.UnitaDisegno,
                                 selezione_.IdVestizioneSelezionata,
                                 selezione_.VestizioneSelezionataPoligono);
    if (!selezione_.IdVestizioneSelezionata.isEmpty()) {
        apriPopup(QStringLiteral("mnPopupVestizione"), VociPopup::Vestizione);
    }
}
