// The items of the plan's popup menus: which handler each item's name runs.
#include "drawing/PipeDeletion.h"
#include "project/editor/PlanEditor.h"
#include "project/editor/comandi/ComandoPiano.h"
#include "project/editor/comandi/USP.h"

namespace {

// Ties an item's name to the member function that runs it. The name is the lookup key, so an item
// whose spelling differs from its table entry finds no handler.
struct Voce {
    const char* nome;
    PlanEditor::GestoreVoce gestore;
};

// One line per item, grouped by popup. The items of a command's own popup (the outline's, the
// polyline's) go to the armed command.
constexpr Voce Voci[] = {
    // mnPopUpLocale
    {"mnChiudiLocale", &PlanEditor::mnChiudiLocale_Click},
    {"mnAnnullaInsLocale", &PlanEditor::mnAnnullaInsLocale_Click},

    // mnPopUpPolilinea
    {"mnTerminaIns", &PlanEditor::mnTerminaIns_Click},
    {"mnAnnullaIns", &PlanEditor::mnAnnullaIns_Click},

    // mnPopupVestizione
    {"mnEliminaVestizione", &PlanEditor::mnEliminaVestizione_Click},
    {"mnCambiaProprieta", &PlanEditor::mnCambiaProprieta_Click},

    // mnPopupVentilaro
    {"mnSpostaVentilaro", &PlanEditor::mnSpostaVentilaro_Click},
    {"mnRuotaP90", &PlanEditor::mnRuotaP90_Click},
    {"mnRuotaP180", &PlanEditor::mnRuotaP180_Click},
    {"mnRuotaM90", &PlanEditor::mnRuotaM90_Click},
    {"mnRuotaP45", &PlanEditor::mnRuotaP45_Click},
    {"mnRuotaM45", &PlanEditor::mnRuotaM45_Click},

    // mnPopupVentilaroUSP
    {"mnSpostaVentilaroUSP", &PlanEditor::mnSpostaVentilaroUSP_Click},
    {"mnRuotaP90USP", &PlanEditor::mnRuotaP90USP_Click},
    {"mnRuotaP180USP", &PlanEditor::mnRuotaP180USP_Click},
    {"mnRuotaM90USP", &PlanEditor::mnRuotaM90USP_Click},
    {"mnRuotaP45USP", &PlanEditor::mnRuotaP45USP_Click},
    {"mnRuotaM45USP", &PlanEditor::mnRuotaM45USP_Click},
    {"mnCambiaTipoVentilaroUSP", &PlanEditor::mnCambiaTipoVentilaroUSP_Click},
    {"mnCancellaVentilaroUSP", &PlanEditor::mnCancellaVentilaroUSP_Click},

    // mnPopupCentrale
    {"mnSpostaCentrale", &PlanEditor::mnSpostaCentrale_Click},
    {"mnScalaCentrale", &PlanEditor::mnScalaCentrale_Click},
    {"mnRuotaCentrale", &PlanEditor::mnRuotaCentrale_Click},
    {"mnCancellaCentrale", &PlanEditor::mnCancellaCentrale_Click},

    // mnPopupTubazione
    {"mnCancellaTubo", &PlanEditor::mnCancellaTubo_Click},
};

} // namespace

// Scans the table from the top and returns the first entry whose name matches exactly, case
// included. An unknown name gives nullptr, which the caller must test before calling through it.
PlanEditor::GestoreVoce PlanEditor::gestoreVoce(const QString& voce) {
    for (const Voce& v : Voci) {
        if (voce == QLatin1String(v.nome)) {
            return v.gestore;
        }
    }
    return nullptr;
}

// Runs a chosen item in two stages: the armed command is offered the name first, and the table is
// consulted only if there is no command or its voce returns false. A name found in neither place
// does nothing.
void PlanEditor::EseguiVocePopup(const QString& voce) {
    popupAppenaMostrato_ = false;
    ++eventiAperti_;
    try {
        eseguiPasso([this, &voce] {
            // A command that refuses mnTerminaIns is offered it again, because the table's handler
            // passes the name back through voceDelComando. Refusing a name should therefore leave
            // the command unchanged.
            if (comando_ && comando_->voce(voce)) {
                return;
            }
            if (const GestoreVoce gestore = gestoreVoce(voce)) {
                (this->*gestore)();
            }
        });
    } catch (...) {
        // The count must drop on the failure path too, or one failed item would leave it raised
        // for good. The exception still reaches the caller.
        --eventiAperti_;
        throw;
    }
    --eventiAperti_;
}

// Passes the name to the armed command and drops its answer; with no command armed, only the popup
// flag changes.
void PlanEditor::voceDelComando(const QString& voce) {
    popupAppenaMostrato_ = false;
    if (comando_) {
        comando_->voce(voce);
    }
}

void PlanEditor::mnChiudiLocale_Click() {
    voceDelComando(QStringLiteral("mnChiudiLocale"));
}

void PlanEditor::mnAnnullaInsLocale_Click() {
    voceDelComando(QStringLiteral("mnAnnullaInsLocale"));
}

void PlanEditor::mnTerminaIns_Click() {
    voceDelComando(QStringLiteral("mnTerminaIns"));
}

void PlanEditor::mnAnnullaIns_Click() {
    voceDelComando(QStringLiteral("mnAnnullaIns"));
}

// ------------------------------------------------------------------ door units

void PlanEditor::mnSpostaVentilaroUSP_Click() {
    // The move goes through a static starter, while the turns, the type change and the deletion
    // below each run a temporary command that is gone when the statement ends.
    ComandoSpostaUSP::avvia(*this);
}
void PlanEditor::mnRuotaP90USP_Click() {
    ComandoRuotaUSP(*this, USP::Rotazione::P90).esegui();
}
void PlanEditor::mnRuotaP180USP_Click() {
    ComandoRuotaUSP(*this, USP::Rotazione::P180).esegui();
}
void PlanEditor::mnRuotaM90USP_Click() {
    ComandoRuotaUSP(*this, USP::Rotazione::M90).esegui();
}
void PlanEditor::mnRuotaP45USP_Click() {
    ComandoRuotaUSP(*this, USP::Rotazione::P45).esegui();
}
void PlanEditor::mnRuotaM45USP_Click() {
    ComandoRuotaUSP(*this, USP::Rotazione::M45).esegui();
}
void PlanEditor::mnCambiaTipoVentilaroUSP_Click() {
    ComandoCambiaTipoUSP(*this).esegui();
}
void PlanEditor::mnCancellaVentilaroUSP_Click() {
    ComandoCancellaUSP(*this).esegui();
}

// ------------------------------------------------------------------ pipes

void PlanEditor::mnCancellaTubo_Click() {
    ImpostaPopupAppenaMostrato(false);
    // A copy of the id, so the deletion does not depend on the selection staying as it is. An
    // empty id ends the handler before anything is deleted or redrawn.
    const QString id = selezione().IdTuboSelezionato;
    if (id.isEmpty()) {
        return;
    }
    // The whole pipe goes, not only the line clicked, without a question.
    PlanContext& ctx = contesto();
    PipeDeletion::CancellaTubo(ctx, ctx.NomeDBGraficoMAIN, ctx.NomeFileLavoro, id, true);
    piano_.RidisegnaTutto();
    // Analyses made before the deletion would still hold the removed pipe, and a later calculation
    // would size it.
    tubi_->AzzeraAnalisiReti();
}
