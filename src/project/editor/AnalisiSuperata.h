#pragma once

#include "network/RigheCalcolo.h"

#include <QByteArray>

class PianoLavoro;
class PlanEditor;

// The network analysis follows the drawn network: an analysis whose network changed is thrown away in
// the step that changed it, node numbers included, and "Calcola" never computes on it.
namespace AnalisiSuperata {

// The digest of the plan's drawn network now (AnalisiCorrente::FirmaRete).
QByteArray FirmaAttuale(PianoLavoro& piano);

// The roots are the job's analysis from now on (a job opened, an analysis made): the plan remembers the
// drawn network's digest, or no analysis when every root is empty.
void Ricorda(PianoLavoro& piano, const RigheCalcolo::RadiciRete& radici);

// The job's analysis was thrown away (a deletion, the network's reset): its node numbers go at the end
// of the step.
void Azzerata(PianoLavoro& piano);

// At the end of a step of the plan, inside it: when the job has an analysis and the drawn network is no
// longer the one it was made from, the analysis goes (calculation rows, saved trees, valve list, pump
// fields, roots) and the plan remembers that it went stale; the node numbers of an analysis that went,
// now or earlier in the step, are deleted.
void DopoIlPasso(PlanEditor& editor);

// True when the job has an analysis made from another drawn network than today's (a unit's flow
// changed on its page), or had one that a change of the network threw away.
bool Superata(PianoLavoro& piano, const RigheCalcolo::RadiciRete& radici);

} // namespace AnalisiSuperata
