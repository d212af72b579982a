// The plan commands by their menu item: a new plan command gets its line here, and the window's
// menu of that name starts it.
#include "project/editor/comandi/TabellaComandi.h"

#include "project/editor/ComandiCancellaTubi.h"
#include "project/editor/ComandiPilastri.h"
#include "project/editor/PlanEditor.h"

#include <array>

namespace {

constexpr std::array Voci{
    // Building: the outline, the zones, the unit heaters' window selection.
    VoceComando{"mnDisegnaLocale", Avvii::mnDisegnaLocale},
    VoceComando{"mnCreaZona", Avvii::mnCreaZona},
    VoceComando{"mnCancellaZona", Avvii::mnCancellaZona},
    VoceComando{"mnSelezioneMultiplaVentilari", Avvii::mnSelezioneMultiplaVentilari},
    // Free drawing and texts.
    VoceComando{"mnDisegnaLinea", Avvii::mnDisegnaLinea},
    VoceComando{"mnDisegnaPolilinea", Avvii::mnDisegnaPolilinea},
    VoceComando{"mnDisegnaRettangolo", Avvii::mnDisegnaRettangolo},
    VoceComando{"mnInseriscifreccia", Avvii::mnInseriscifreccia},
    VoceComando{"mnMisuraDistanza", Avvii::mnMisuraDistanza},
    VoceComando{"mnInserisciTesto", Avvii::mnInserisciTesto},
    VoceComando{"mnCancellaTesto", Avvii::mnCancellaTesto},
    VoceComando{"mnModificaTesto", Avvii::mnModificaTesto},
    VoceComando{"mnSpostaTesto", Avvii::mnSpostaTesto},
    VoceComando{"mnDimensioneTestoTermostriscia", Avvii::mnDimensioneTestoTermostriscia},
    // Pipes: by kind, by window, and the multiple connection.
    VoceComando{"mnCancellaTubiTutti", ComandiCancellaTubi::mnCancellaTubiTutti_Click},
    VoceComando{"mnCancellaTubiAR", ComandiCancellaTubi::mnCancellaTubiAR_Click},
    VoceComando{"mnCancellaTubiA", ComandiCancellaTubi::mnCancellaTubiA_Click},
    VoceComando{"mnCancellaTubiR", ComandiCancellaTubi::mnCancellaTubiR_Click},
    VoceComando{"mnCancellazioneMultipla", Avvii::mnCancellazioneMultipla},
    VoceComando{"mnCollegamentoMultiplo", Avvii::mnCollegamentoMultiplo},
    // Pillars.
    VoceComando{"mnDisegnaPilastri", ComandiPilastri::mnDisegnaPilastri_Click},
    VoceComando{"mnCancellaPilastri", ComandiPilastri::mnCancellaPilastri_Click},
    VoceComando{"mnSpostaPilastro", ComandiPilastri::mnSpostaPilastro_Click},
};

} // namespace

namespace TabellaComandi {

std::span<const VoceComando> voci() {
    return Voci;
}

const VoceComando* voce(const QString& nome) {
    for (const VoceComando& v : Voci) {
        if (nome == QLatin1String(v.nome)) {
            return &v;
        }
    }
    return nullptr;
}

bool avvia(PlanEditor& editor, const QString& nome) {
    const VoceComando* v = voce(nome);
    if (v != nullptr) {
        v->avvia(editor);
    }
    return v != nullptr;
}

} // namespace TabellaComandi
