// The items of the plan's popup menus: which handler each item's name runs.
#include "project/editor/PlanEditor.h"

namespace {

struct Voce {
    const char* nome;
    PlanEditor::GestoreVoce gestore;
};

// One line per item, grouped by popup.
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

PlanEditor::GestoreVoce PlanEditor::gestoreVoce(const QString& voce) {
    for (const Voce& v : Voci) {
        if (voce == QLatin1String(v.nome)) {
            return v.gestore;
        }
    }
    return nullptr;
}

void PlanEditor::EseguiVocePopup(const QString& voce) {
    PopupAppenaMostrato = false;
    if (const GestoreVoce gestore = gestoreVoce(voce)) {
        eseguiPasso([this, gestore] { (this->*gestore)(); });
    }
}

// ------------------------------------------------------------------ placeholders, by popup

// mnPopupVentilaroUSP
void PlanEditor::mnSpostaVentilaroUSP_Click() {}
void PlanEditor::mnRuotaP90USP_Click() {}
void PlanEditor::mnRuotaP180USP_Click() {}
void PlanEditor::mnRuotaM90USP_Click() {}
void PlanEditor::mnRuotaP45USP_Click() {}
void PlanEditor::mnRuotaM45USP_Click() {}
void PlanEditor::mnCambiaTipoVentilaroUSP_Click() {}
void PlanEditor::mnCancellaVentilaroUSP_Click() {}

// mnPopupCentrale
void PlanEditor::mnSpostaCentrale_Click() {}
void PlanEditor::mnScalaCentrale_Click() {}
void PlanEditor::mnRuotaCentrale_Click() {}
void PlanEditor::mnCancellaCentrale_Click() {}

// mnPopupTubazione
void PlanEditor::mnCancellaTubo_Click() {}
