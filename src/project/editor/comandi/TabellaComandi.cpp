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
    VoceComando{"mnDisegnaLocale", [](PlanEditor& e) { e.mnDisegnaLocale_Click(); }},
    VoceComando{"mnCreaZona", [](PlanEditor& e) { e.mnCreaZona_Click(); }},
    VoceComando{"mnCancellaZona", [](PlanEditor& e) { e.mnCancellaZona_Click(); }},
    VoceComando{"mnSelezioneMultiplaVentilari",
                [](PlanEditor& e) { e.mnSelezioneMultiplaVentilari_Click(); }},
    // Free drawing and texts.
    VoceComando{"mnDisegnaLinea", [](PlanEditor& e) { e.mnDisegnaLinea_Click(); }},
    VoceComando{"mnDisegnaPolilinea", [](PlanEditor& e) { e.mnDisegnaPolilinea_Click(); }},
    VoceComando{"mnDisegnaRettangolo", [](PlanEditor& e) { e.mnDisegnaRettangolo_Click(); }},
    VoceComando{"mnInseriscifreccia", [](PlanEditor& e) { e.mnInseriscifreccia_Click(); }},
    VoceComando{"mnMisuraDistanza", [](PlanEditor& e) { e.mnMisuraDistanza_Click(); }},
    VoceComando{"mnInserisciTesto", [](PlanEditor& e) { e.mnInserisciTesto_Click(); }},
    VoceComando{"mnCancellaTesto", [](PlanEditor& e) { e.mnCancellaTesto_Click(); }},
    VoceComando{"mnModificaTesto", [](PlanEditor& e) { e.mnModificaTesto_Click(); }},
    VoceComando{"mnSpostaTesto", [](PlanEditor& e) { e.mnSpostaTesto_Click(); }},
    VoceComando{"mnDimensioneTestoTermostriscia",
                [](PlanEditor& e) { e.mnDimensioneTestoTermostriscia_Click(); }},
    // Pipes: by kind, by window, and the multiple connection.
    VoceComando{"mnCancellaTubiTutti", ComandiCancellaTubi::mnCancellaTubiTutti_Click},
    VoceComando{"mnCancellaTubiAR", ComandiCancellaTubi::mnCancellaTubiAR_Click},
    VoceComando{"mnCancellaTubiA", ComandiCancellaTubi::mnCancellaTubiA_Click},
    VoceComando{"mnCancellaTubiR", ComandiCancellaTubi::mnCancellaTubiR_Click},
    VoceComando{"mnCancellazioneMultipla", [](PlanEditor& e) { e.mnCancellazioneMultipla_Click(); }},
    VoceComando{"mnCollegamentoMultiplo", [](PlanEditor& e) { e.mnCollegamentoMultiplo_Click(); }},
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

} // namespace TabellaComandi
