// The plan commands by their menu item or tool bar button: a new plan command gets its line here, and
// the window's menu item or button of that name starts it.
#include "project/editor/comandi/TabellaComandi.h"

#include "project/editor/PlanEditor.h"

#include <array>

namespace {

constexpr VoceComando menu(const char* nome, void (*avvia)(PlanEditor&)) {
    return {nome, -1, avvia, VoceComando::Avvio::Passo};
}

constexpr VoceComando pulsante(const char* barra, int indice, void (*avvia)(PlanEditor&),
                               VoceComando::Avvio avvio = VoceComando::Avvio::Passo) {
    return {barra, indice, avvia, avvio};
}

constexpr std::array Voci{
    // Building: the outline, the zones, the unit heaters' window selection.
    menu("mnDisegnaLocale", Avvii::mnDisegnaLocale),
    menu("mnCreaZona", Avvii::mnCreaZona),
    menu("mnCancellaZona", Avvii::mnCancellaZona),
    menu("mnSelezioneMultiplaVentilari", Avvii::mnSelezioneMultiplaVentilari),
    // Free drawing and texts.
    menu("mnDisegnaLinea", Avvii::mnDisegnaLinea),
    menu("mnDisegnaPolilinea", Avvii::mnDisegnaPolilinea),
    menu("mnDisegnaRettangolo", Avvii::mnDisegnaRettangolo),
    menu("mnInseriscifreccia", Avvii::mnInseriscifreccia),
    menu("mnMisuraDistanza", Avvii::mnMisuraDistanza),
    menu("mnInserisciTesto", Avvii::mnInserisciTesto),
    menu("mnCancellaTesto", Avvii::mnCancellaTesto),
    menu("mnModificaTesto", Avvii::mnModificaTesto),
    menu("mnSpostaTesto", Avvii::mnSpostaTesto),
    menu("mnDimensioneTestoTermostriscia", Avvii::mnDimensioneTestoTermostriscia),
    // Pipes: by kind, by window, and the multiple connection.
    menu("mnCancellaTubiTutti", Avvii::mnCancellaTubiTutti),
    menu("mnCancellaTubiAR", Avvii::mnCancellaTubiAR),
    menu("mnCancellaTubiA", Avvii::mnCancellaTubiA),
    menu("mnCancellaTubiR", Avvii::mnCancellaTubiR),
    menu("mnCancellazioneMultipla", Avvii::mnCancellazioneMultipla),
    menu("mnCollegamentoMultiplo", Avvii::mnCollegamentoMultiplo),
    // Pillars.
    menu("mnDisegnaPilastri", Avvii::mnDisegnaPilastri),
    menu("mnCancellaPilastri", Avvii::mnCancellaPilastri),
    menu("mnSpostaPilastro", Avvii::mnSpostaPilastro),
    // The pipe bar of the pipe-drawing page: boiler room, supply and return, supply, return.
    pulsante("tlbFunzioniTubi", 0, Avvii::PosizionaCentrale),
    pulsante("tlbFunzioniTubi", 1, Avvii::TuboAndataRitorno),
    pulsante("tlbFunzioniTubi", 2, Avvii::TuboAndata),
    pulsante("tlbFunzioniTubi", 3, Avvii::TuboRitorno),
    // The door-unit bar: each unit placed is a step of its own.
    pulsante("tlbFunzioniUSP", 0, Avvii::PosizionaUSP, VoceComando::Avvio::PassiPropri),
};

} // namespace

namespace TabellaComandi {

std::span<const VoceComando> voci() {
    return Voci;
}

const VoceComando* voce(const QString& nome, int pulsante) {
    for (const VoceComando& v : Voci) {
        if (v.pulsante == pulsante && nome == QLatin1String(v.nome)) {
            return &v;
        }
    }
    return nullptr;
}

bool avvia(PlanEditor& editor, const QString& nome, int pulsante) {
    const VoceComando* v = voce(nome, pulsante);
    if (v != nullptr) {
        v->avvia(editor);
    }
    return v != nullptr;
}

} // namespace TabellaComandi
