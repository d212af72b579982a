#pragma once

#include "network/CancellazioneTubi.h"

class PlanEditor;

// The deletion of pipes by kind from the building menu's submenu "Cancella tubazioni": all pipes, the
// paired, the supply or the return pipes.
namespace ComandiCancellaTubi {

// Without stored pipes nothing is asked. Otherwise the command's question (Yes/No, No the default);
// on Yes the kind's pipes go with every calculation row and the network numbers drawn on the plan,
// the boiler room staying; the pipe grid is read again, the analyses are reset and the plan redrawn.
// Nothing is trapped: a failure ends the command and the step it runs in puts the plan back.
void CancellaTubiPerTipo(PlanEditor& editor, CancellazioneTubi::Tipo tipo);

// The four menu items.
void mnCancellaTubiTutti_Click(PlanEditor& editor);
void mnCancellaTubiAR_Click(PlanEditor& editor);
void mnCancellaTubiA_Click(PlanEditor& editor);
void mnCancellaTubiR_Click(PlanEditor& editor);

} // namespace ComandiCancellaTubi
