#pragma once

#include <QString>
#include <span>

class PlanEditor;

// The plan commands the window's menus and tool bars start: the one list the window binds its plan
// menus and tool bars from, and the tests arm every command from. Each entry's starter arms its
// command with its prompt (or runs a modal one at once) on the editor; a starter does nothing while a
// point is asked for on the plan.
struct VoceComando {
    // How the window runs the starter; on a read-only job it refuses every one of them alike.
    enum class Avvio {
        // One step of the user, as a click on the plan is: a menu item, a tool bar's button.
        Passo,
        // A tool bar's button whose command makes each of its placements a step of its own.
        PassiPropri,
    };
    // The menu item's name, or the tool bar's.
    const char* nome;
    // The bar's button from 0; -1 for a menu item.
    int pulsante;
    void (*avvia)(PlanEditor& editor);
    Avvio avvio;
};

namespace TabellaComandi {

// Every entry, in the order of the menus.
std::span<const VoceComando> voci();
// The entry of that menu item, or of that bar's button; nullptr for none.
const VoceComando* voce(const QString& nome, int pulsante = -1);
// Starts the command of that menu item (or bar's button) as the window does, without its step; false
// for none.
bool avvia(PlanEditor& editor, const QString& nome, int pulsante = -1);

} // namespace TabellaComandi

// The starters of the table's commands, each beside its command's class.
namespace Avvii {

// Building: the outline's first vertex armed, with the side readout shown; a zone's first corner; a
// zone deleted (a point picked on the plan, a question, then the zone holding it with its rows, unit
// heaters and their pipes; the other zones renumbered and the analyses discarded; the zone pages and
// the item follow whether zones remain); the window selection of unit heaters.
void mnDisegnaLocale(PlanEditor& editor);
void mnCreaZona(PlanEditor& editor);
void mnCancellaZona(PlanEditor& editor);
void mnSelezioneMultiplaVentilari(PlanEditor& editor);
// Free drawing and texts: each arms its command with its prompt; line and polyline also show the
// side-length readout.
void mnDisegnaLinea(PlanEditor& editor);
void mnDisegnaPolilinea(PlanEditor& editor);
void mnDisegnaRettangolo(PlanEditor& editor);
void mnInseriscifreccia(PlanEditor& editor);
void mnMisuraDistanza(PlanEditor& editor);
void mnCancellaTesto(PlanEditor& editor);
void mnModificaTesto(PlanEditor& editor);
void mnSpostaTesto(PlanEditor& editor);
// Asks for a text, its height and rotation, then for its point on the plan, and writes it on layer
// VESTIZIONE; nothing on Cancel or when the point input is abandoned.
void mnInserisciTesto(PlanEditor& editor);
// The heights of the unit-heater labels and the network numbers: both applied to the drawn texts and
// stored when one of them changed.
void mnDimensioneTestoTermostriscia(PlanEditor& editor);
// The pipe deletion by kind (all, paired, supply, return) after a question, No the default.
void mnCancellaTubiTutti(PlanEditor& editor);
void mnCancellaTubiAR(PlanEditor& editor);
void mnCancellaTubiA(PlanEditor& editor);
void mnCancellaTubiR(PlanEditor& editor);
// The pipe deletion by window and the multiple connection.
void mnCancellazioneMultipla(PlanEditor& editor);
void mnCollegamentoMultiplo(PlanEditor& editor);
// Pillars: placed at the points given, deleted, moved (ComandoPilastri).
void mnDisegnaPilastri(PlanEditor& editor);
void mnCancellaPilastri(PlanEditor& editor);
void mnSpostaPilastro(PlanEditor& editor);
// The pipe bar: the boiler room placed (a point asked on the plan), the pipe of each circuit armed.
void PosizionaCentrale(PlanEditor& editor);
void TuboAndataRitorno(PlanEditor& editor);
void TuboAndata(PlanEditor& editor);
void TuboRitorno(PlanEditor& editor);
// The door-unit bar: the placement cycle, with no model preselected and steel coil tubes.
void PosizionaUSP(PlanEditor& editor);

} // namespace Avvii
