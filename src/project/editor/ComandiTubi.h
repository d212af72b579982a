#pragma once

class PlanEditor;

// The commands of the pipe-drawing page's tool bar: placing the boiler room, and arming the three pipe
// commands (supply and return, supply, return) whose clicks the plan's state machine carries on.
namespace ComandiTubi {

// The tool bar's click: 0 places the boiler room, 1 to 3 arm the supply-and-return, supply and return
// pipe commands; any other button does nothing, nor does any while a point is asked for on the plan.
void tlbFunzioniTubi_BtnClick(PlanEditor& editor, int indice);

// Asks for one point on the plan (SNAP applied) and puts the boiler room there: the first one on layer
// "ANDATARITORNO" at the window's scale, shown without a redraw; an existing one moves there with the
// end of the pipe on its connection point, and the plan is redrawn. Only a point given (code 13) acts;
// Esc or the right button place nothing. The prompt is cleared at every end; the command code is not
// touched.
void PosizionaCentrale(PlanEditor& editor);

// Arm the pipe command of that circuit with an empty node list, no pipe id and no points yet.
void IniziaTuboAndataRitorno(PlanEditor& editor);
void IniziaTuboAndata(PlanEditor& editor);
void IniziaTuboRitorno(PlanEditor& editor);

} // namespace ComandiTubi
