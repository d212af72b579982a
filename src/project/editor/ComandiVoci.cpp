// The items of the plan's popup menus: which command each item's name starts.
#include "project/editor/ComandiVoci.h"

#include "project/editor/PlanEditor.h"
#include "project/editor/comandi/Centrale.h"
#include "project/editor/comandi/ComandoPiano.h"
#include "project/editor/comandi/Tubi.h"
#include "project/editor/comandi/USP.h"
#include "project/editor/comandi/Ventilari.h"
#include "project/editor/comandi/Vestizione.h"

namespace {

struct Voce {
    const char* nome;
    ComandiVoci::Gestore gestore;
};

// A command run at once with what the popup's pick left in the selection.
template <typename C, auto... argomenti> void esegui(PlanEditor& editor) {
    C(editor, argomenti...).esegui();
}

// An item of the armed command's own popup (the outline's, the polyline's): EseguiVocePopup offers it
// to the command first; with none armed it does nothing.
void delComando(PlanEditor&) {}

// One line per item, grouped by popup.
constexpr Voce Voci[] = {
    // mnPopUpLocale
    {"mnChiudiLocale", delComando},
    {"mnAnnullaInsLocale", delComando},

    // mnPopUpPolilinea
    {"mnTerminaIns", delComando},
    {"mnAnnullaIns", delComando},

    // mnPopupVestizione
    {"mnEliminaVestizione", esegui<ComandoEliminaVestizione>},
    {"mnCambiaProprieta", esegui<ComandoCambiaProprieta>},

    // mnPopupVentilaro
    {"mnSpostaVentilaro", ComandoSpostaVentilari::avvia},
    {"mnRuotaP90", esegui<ComandoRuotaVentilari, RotazioneVentilari::Comando::P90>},
    {"mnRuotaP180", esegui<ComandoRuotaVentilari, RotazioneVentilari::Comando::P180>},
    {"mnRuotaM90", esegui<ComandoRuotaVentilari, RotazioneVentilari::Comando::M90>},
    {"mnRuotaP45", esegui<ComandoRuotaVentilari, RotazioneVentilari::Comando::P45>},
    {"mnRuotaM45", esegui<ComandoRuotaVentilari, RotazioneVentilari::Comando::M45>},

    // mnPopupVentilaroUSP
    {"mnSpostaVentilaroUSP", ComandoSpostaUSP::avvia},
    {"mnRuotaP90USP", esegui<ComandoRuotaUSP, USP::Rotazione::P90>},
    {"mnRuotaP180USP", esegui<ComandoRuotaUSP, USP::Rotazione::P180>},
    {"mnRuotaM90USP", esegui<ComandoRuotaUSP, USP::Rotazione::M90>},
    {"mnRuotaP45USP", esegui<ComandoRuotaUSP, USP::Rotazione::P45>},
    {"mnRuotaM45USP", esegui<ComandoRuotaUSP, USP::Rotazione::M45>},
    {"mnCambiaTipoVentilaroUSP", esegui<ComandoCambiaTipoUSP>},
    {"mnCancellaVentilaroUSP", esegui<ComandoCancellaUSP>},

    // mnPopupCentrale
    {"mnSpostaCentrale", [](PlanEditor& e) { ComandoCentrale::avvia(e, ComandoCentrale::Modifica::Sposta); }},
    {"mnScalaCentrale", [](PlanEditor& e) { ComandoCentrale::avvia(e, ComandoCentrale::Modifica::Scala); }},
    {"mnRuotaCentrale", esegui<ComandoRuotaCentrale>},
    {"mnCancellaCentrale", esegui<ComandoCancellaCentrale>},

    // mnPopupTubazione
    {"mnCancellaTubo", esegui<ComandoCancellaTuboScelto>},
};

} // namespace

ComandiVoci::Gestore ComandiVoci::gestore(const QString& voce) {
    for (const Voce& v : Voci) {
        if (voce == QLatin1String(v.nome)) {
            return v.gestore;
        }
    }
    return nullptr;
}

void PlanEditor::EseguiVocePopup(const QString& voce) {
    popupAppenaMostrato_ = false;
    ++eventiAperti_;
    try {
        eseguiPasso([this, &voce] {
            if (comando_ && comando_->voce(voce)) {
                return;
            }
            if (const ComandiVoci::Gestore gestore = ComandiVoci::gestore(voce)) {
                gestore(*this);
            }
        });
    } catch (...) {
        --eventiAperti_;
        throw;
    }
    --eventiAperti_;
}
