#pragma once

#include <QString>
#include <span>

class PlanEditor;

// The plan commands the window's menus start, by the name of their menu item: the one list the
// window binds its plan menus from, and the tests arm every command from. Each entry's starter arms
// its command with its prompt (or runs a modal one at once) on the editor; a starter does nothing
// while a point is asked for on the plan.
struct VoceComando {
    const char* nome;
    void (*avvia)(PlanEditor& editor);
};

namespace TabellaComandi {

// Every entry, in the order of the menus.
std::span<const VoceComando> voci();
// The entry of that name; nullptr for a name that is no plan command.
const VoceComando* voce(const QString& nome);
// Starts the command of that name as its menu item does; false for a name that is no plan command.
bool avvia(PlanEditor& editor, const QString& nome);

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
// The pipe deletion by window and the multiple connection.
void mnCancellazioneMultipla(PlanEditor& editor);
void mnCollegamentoMultiplo(PlanEditor& editor);

} // namespace Avvii
