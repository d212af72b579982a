/*
 * Carries out the plan editor's pipe requests by handing them to the network functions, together
 * with the job database and the drawing context taken from the editor. After a call that changes
 * stored pipes, the plan is told through TubazioniCambiate. A multiple connection runs in three
 * steps sharing one TuboInCorso: TrovaTuboNelPunto puts the chosen pipe in its node list,
 * CollegaVentilariSelezionati connects units to it, and MostraEsitoCollegamento tells the outcome
 * kept in between. The last snap's refusal reason and the caller's network roots are the other
 * state kept across calls.
 */
#include "project/editor/NetworkPipeServices.h"

#include "core/Database.h"
#include "core/Progress.h"
#include "core/UserInterface.h"
#include "core/modLingua.h"
#include "drawing/DrawingCursor.h"
#include "drawing/PlaneGeometry.h"
#include "network/CancellazioneTubi.h"
#include "network/EstremiTubo.h"
#include "network/TubiCollegati.h"
#include "network/TubiDisegnati.h"
#include "platform/cad/DrawingControl.h"
#include "project/editor/AnalisiSuperata.h"
#include "project/editor/PlanEditor.h"
#include "project/editor/PlanHost.h"

#include <optional>
#include <utility>

// The three references are kept, not copied, so the editor, the host and the roots must outlive
// this object.
NetworkPipeServices::NetworkPipeServices(PlanEditor& editor, PlanHost& host, RigheCalcolo::RadiciRete& radici)
    : editor_(editor), host_(host), radici_(radici) {}

bool NetworkPipeServices::NodoGiaCollegato(const QString& idNodo, const QString& database) {
    const std::shared_ptr<Database> job = editor_.piano().database();
    // With no job open the answer is false, and the query is not run.
    return job && TubiDisegnati::NodoGiaCollegato(*job, idNodo, database);
}

void NetworkPipeServices::AggiornaTubiCollegati(const QString& idNodo, const QString& database, double xPrec,
                                                double yPrec, double xNuovo, double yNuovo) {
    const std::shared_ptr<Database> job = editor_.piano().database();
    if (!job) {
        return;
    }
    PlanContext& ctx = editor_.contesto();
    // The plan is told only when the update returns true, so moving a node without pipes costs no
    // new reading of the rows.
    if (TubiCollegati::AggiornaTubiCollegati(ctx.dbc, ctx.NomeDBGraficoMAIN, *job, radici_, ctx.UnitaDisegno,
                                             {idNodo, database, xPrec, yPrec, xNuovo, yNuovo})) {
        editor_.piano().TubazioniCambiate();
    }
}

// Without a job nothing is stored, and `id` and `tipologia` keep the values they came in with.
void NetworkPipeServices::SalvaTubo(const TuboInCorso& tubo, QString& id, int& tipologia) {
    const std::shared_ptr<Database> job = editor_.piano().database();
    if (!job) {
        return;
    }
    PlanContext& ctx = editor_.contesto();
    // A missing node is passed as a default NodoTubo instead of being read past the end of the
    // list: with one node stored, nodo(0) is that node and nodo(1) an empty one.
    const auto nodo = [&tubo](std::size_t i) { return i < tubo.nodi.size() ? tubo.nodi[i] : NodoTubo{}; };
    if (TubiDisegnati::SalvaTubo(ctx.dbc, ctx.NomeDBGraficoMAIN, *job, id, tipologia, nodo(0), nodo(1)) > 0) {
        editor_.piano().TubazioniCambiate();
    }
}

void NetworkPipeServices::SpezzaTubiAgliEstremi(TuboInCorso& tubo) {
    bool spezzati = false;
    // Both limits are needed, since the list can hold more slots than nodes in use: with two slots
    // and numeroNodi 1, node 0 alone is handled.
    for (std::size_t i = 0; i < tubo.nodi.size() && i < std::size_t(tubo.numeroNodi); ++i) {
        // The call stands to the left of || so that it runs for each node; with the operands
        // swapped, a split at node 0 would skip node 1.
        spezzati = EstremiTubo::SpezzaTuboDelNodo(editor_.contesto(), tubo.nodi[i]) || spezzati;
    }
    if (spezzati) {
        editor_.piano().TubazioniCambiate();
    }
}

void NetworkPipeServices::AzzeraAnalisiReti() {
    const std::shared_ptr<Database> job = editor_.piano().database();
    if (job) {
        RigheCalcolo::AzzeraAnalisiReti(*job);
    }
    // The roots are renewed even without a job. They are the caller's own object, so whoever
    // shares it sees the new ones at once.
    RigheCalcolo::NuoveRadici(radici_);
    AnalisiSuperata::Azzerata(editor_.piano());
    editor_.piano().TubazioniCambiate();
}

QStringList NetworkPipeServices::TubiSullaCentrale(const QString& id) {
    const std::shared_ptr<Database> job = editor_.piano().database();
    return job ? TubiDisegnati::TubiSullaCentrale(*job, id) : QStringList{};
}

void NetworkPipeServices::CollegaTubiAllaCentrale(const QString& id, double x, double y) {
    const std::shared_ptr<Database> job = editor_.piano().database();
    if (job) {
        // The tolerance is defined in metres, while the points are in drawing units, hence the
        // multiplication.
        TubiDisegnati::CollegaAllaCentrale(
            *job, id, x, y, PlaneGeometry::CoincidenceMetres * editor_.contesto().UnitaDisegno);
    }
}

bool NetworkPipeServices::AgganciaEstremoTubo(TuboInCorso& tubo, double& x, double& y) {
    // Cleared before the job check, so that a return without a job doesn't leave the reason of an
    // earlier snap for MotivoRifiuto.
    motivoRifiuto_ = 0;
    const std::shared_ptr<Database> job = editor_.piano().database();
    if (!job) {
        return false;
    }
    // The snap works on copies: the caller's point changes only when a node was taken, and stays
    // as it was on refusal.
    double px = x, py = y;
    const EstremiTubo::Aggancio esito =
        EstremiTubo::AgganciaEstremoTubo(editor_.contesto(), *job, tubo, px, py);
    motivoRifiuto_ = esito.motivo;
    if (esito.linea) {
        tubo.lineaColpita = esito.linea;
    }
    // This comes before the refusal check because rows reported as changed must reach the plan
    // even when the end isn't snapped.
    if (esito.righeCambiate) {
        editor_.piano().TubazioniCambiate();
    }
    if (!esito.agganciato) {
        return false;
    }
    EstremiTubo::AggiungiNodo(tubo.nodi, tubo.numeroNodi, esito.nodo);
    x = px;
    y = py;
    return true;
}

LayerTubo NetworkPipeServices::LayerTuboCorrente(const TuboInCorso& tubo) {
    return EstremiTubo::LayerTuboCorrente(tubo);
}

// Translates a snap result into the form the multiple connection expects. `x` and `y` are passed
// on directly, without the copies AgganciaEstremoTubo makes.
CollegamentoMultiplo::TuboAgganciato NetworkPipeServices::agganciaTuboEsistente(TuboInCorso& collegamento,
                                                                                const QString& layer,
                                                                                double& x, double& y) {
    // The pick is no pipe command: only the node list counts, and the circuit is never read.
    const EstremiTubo::Aggancio colpo =
        EstremiTubo::AgganciaTuboEsistente(editor_.contesto(), collegamento, true, layer, x, y, false);
    CollegamentoMultiplo::TuboAgganciato esito;
    esito.agganciato = colpo.agganciato;
    esito.rifiutato = colpo.rifiutato;
    if (colpo.linea) {
        esito.linea = *colpo.linea;
    }
    if (colpo.agganciato) {
        EstremiTubo::AggiungiNodo(collegamento.nodi, collegamento.numeroNodi, colpo.nodo);
    }
    return esito;
}

bool NetworkPipeServices::TrovaTuboNelPunto(TuboInCorso& collegamento, double x, double y, QString& id,
                                            double& x1, double& x2, double& y1, double& y2) {
    // The pick starts the node list afresh: a pick before it that found a pipe missing from the
    // drawing must not leave its node in the way.
    collegamento.nodi.assign(2, NodoTubo{});
    // The count must go back to 0 with the list, since AggiungiNodo takes both and the pipe found
    // has to become node 0.
    collegamento.numeroNodi = 0;
    return CollegamentoMultiplo::TrovaTuboNelPunto(
        editor_.contesto(), collegamento.nodi,
        [this, &collegamento](const QString& layer, double& px, double& py) {
            return agganciaTuboEsistente(collegamento, layer, px, py);
        },
        x, y, id, x1, x2, y1, y2);
}

bool NetworkPipeServices::CollegaVentilariSelezionati(TuboInCorso& collegamento, double x1, double y1,
                                                      double x2, double y2) {
    const std::shared_ptr<Database> job = editor_.piano().database();
    if (!job) {
        return false;
    }
    // Emptied before the run, so that an exception leaves no outcome of an earlier run to be told.
    esitoCollegamento_ = {};
    const std::unique_ptr<ProgressDisplay> display = editor_.host().Avanzamento(modLingua::Testo(839));
    // Progress is built in place, on the display if the host gave one and otherwise on its own.
    // Declared after `display`, it is destroyed first and never outlives it.
    std::optional<Progress> progress;
    display ? progress.emplace(*display) : progress.emplace();
    esitoCollegamento_ = CollegamentoMultiplo::CollegaVentilariSelezionati(
        editor_.contesto(), *job, collegamento.nodi, x1, y1, x2, y2, *progress);
    // Connections made before an ignored failure stay, so the grid is read again whatever the count.
    editor_.piano().TubazioniCambiate();
    return esitoCollegamento_.fatti > 0;
}

bool NetworkPipeServices::MostraEsitoCollegamento() {
    // Taking the outcome leaves an empty one behind, so the same run isn't told twice.
    const CollegamentoMultiplo::EsitoCollegamento esito = std::exchange(esitoCollegamento_, {});
    if (esito.richiesti == 0) {
        return false;
    }
    // The excluded units are highlighted before the message opens, so the plan already marks them
    // when it is read.
    if (!esito.escluse.empty()) {
        QStringList rosse;
        for (const CollegamentoMultiplo::UnitaEsclusa& u : esito.escluse) {
            rosse << u.id;
        }
        editor_.piano().Evidenzia(PianoLavoro::DisegnoPiano::Termo, rosse);
    }
    // The information icon needs both lists empty: a single excluded unit or overlap turns it into
    // an exclamation.
    messageBox(CollegamentoMultiplo::TestoEsito(esito), {}, MsgBox::OkOnly,
               esito.escluse.empty() && esito.sovrapposti.isEmpty() ? MsgBox::Information
                                                                    : MsgBox::Exclamation);
    return true;
}

bool NetworkPipeServices::CancellaTubazioniSelezionate(double x1, double y1, double x2, double y2) {
    const std::shared_ptr<Database> job = editor_.piano().database();
    if (!job) {
        return false;
    }
    // The reset is passed as a callback, leaving it to the deletion to decide if and when it runs.
    // AzzeraAnalisiReti tells the plan itself, but the call below is still needed for a run that
    // never reaches the reset.
    const bool esito = CancellazioneTubi::CancellaTubazioniSelezionate(editor_.contesto(), *job, x1, y1, x2,
                                                                       y2, [this] { AzzeraAnalisiReti(); });
    // Pipes deleted before an ignored failure stay deleted.
    editor_.piano().TubazioniCambiate();
    return esito;
}
