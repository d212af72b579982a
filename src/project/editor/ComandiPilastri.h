#pragma once

#include <QString>

class PlanEditor;

// The pillar commands of the plan: placing pillars, deleting one and moving one, always inside the
// building outline. A pillar is an insert of block "PILASTRO" on layer "PILASTRO" of the main database,
// its centre the insertion point, scaled to 0.5 m by the window's drawing units.
//
// Unlike the other plan commands these do not arm a command code: each runs its own loop of modal
// point inputs on the window's control and leaves StatoComando alone. Only an accepted point (code 13)
// acts; any other end of an input ends the loop or the command. While a command runs the window's side
// bar and plan menus are locked; they are unlocked at every end, also when a step fails (the failure
// then goes on to the caller). None of them traps errors.
namespace ComandiPilastri {

// Places pillars at the points given, one per point inside the outline (SNAP applied first), until an
// input is cancelled. A point outside is refused with a message that stays for a moment; the next
// point may already be given meanwhile.
void mnDisegnaPilastri_Click(PlanEditor& editor);
// Deletes the pillar picked near the point given, without a question.
void mnCancellaPilastri_Click(PlanEditor& editor);
// Moves the pillar picked near the first point to the second (SNAP applied) when that lies inside the
// outline; the plan is redrawn whenever a pillar was picked.
void mnSpostaPilastro_Click(PlanEditor& editor);

// The id of the pillar nearest to (x, y) within the control's pick aperture of 20 pixels, or an empty
// text. The pick works on square copies of the pillars, 0.5 drawing units wide whatever the drawing
// units, made in the working database and removed again whatever happens; the working database is
// emptied of every entity and of its "PILASTRO" block.
QString TrovaPilastro(PlanEditor& editor, double x, double y);

} // namespace ComandiPilastri
