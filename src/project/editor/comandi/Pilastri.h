#pragma once

#include "project/editor/comandi/ComandoPiano.h"

#include <QString>

// The pillar commands of the plan: placing pillars, deleting one and moving one, always inside the
// building outline. A pillar is an insert of block "PILASTRO" on layer "PILASTRO" of the main database,
// its centre the insertion point, scaled to 0.5 m by the window's drawing units.
//
// Each runs its own loop of modal point inputs on the window's control. Only an accepted point acts;
// any other end of an input ends the loop or the command. While a command runs the window's side bar
// and plan menus are locked; they are unlocked at every end, also when a step fails (the failure then
// goes on to the caller). None of them traps errors.
class ComandoPilastri : public ComandoModale {
public:
    // Disegna places pillars at the points given, one per point inside the outline (SNAP applied
    // first), until an input is cancelled; a point outside is refused with a message that stays for a
    // moment, and the next point may already be given meanwhile. Cancella deletes the pillar picked
    // near the point given, without a question. Sposta moves the pillar picked near the first point to
    // the second (SNAP applied) when that lies inside the outline; the plan is redrawn whenever a
    // pillar was picked.
    enum class Azione { Disegna, Cancella, Sposta };
    ComandoPilastri(PlanEditor& editor, Azione azione) : ComandoModale(editor), azione_(azione) {}
    void esegui() override;

private:
    void disegna();
    void cancella();
    void sposta();

    Azione azione_;
};
