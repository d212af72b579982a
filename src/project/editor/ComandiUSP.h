#pragma once

#include "drawing/USP.h"

#include <cstdint>

class PlanEditor;

// The door air-curtain units on the plan (page 6): the placement cycle of the page's bar, and the
// items of the unit's popup (move, five turns, change of model, deletion) with the move's commit.
// Each works on the editor's plan, asks through its host and reaches pipes through its pipe services.
namespace ComandiUSP {

// The placement cycle: passes of the picker and a point, until the picker is closed without a choice
// or a point input is ended without a point. Each pass opens the picker on the model and coil kind of
// the pass before; a point in no zone is ignored, a zone without its row is refused (813) and another
// point awaited; a failed rating (812) draws nothing and ends the pass. A placed unit (its four
// entities and its DatiUSP row) is one plan step: a failure takes both back and goes on to the caller.
void PosizionaUSP(PlanEditor& editor, int idModello, std::int16_t tipoTubi);

// Popup items on the picked unit (IdUSPSelezionata; an empty one does nothing).
// The move armed: a ghost of the symbol in the working database, command 49 with prompt 815.
void mnSpostaVentilaroUSP_Click(PlanEditor& editor);
// A turn about the insertion point: the angle by the command's rule, then label, attachments and the
// pipe ends on them; the plan redrawn. The row is not changed.
void ruota(PlanEditor& editor, USP::Rotazione comando);
// Another model from the picker, rated for the zone: the row's rated values, model, name and coil
// kind, and the label's text. Nothing changes (and the symbol gets its colour back) without a row, a
// zone above 0 degC, a choice or a rating.
void mnCambiaTipoVentilaroUSP_Click(PlanEditor& editor);
// After question 817 (No by default): the four entities, the row, and the pipe on either attachment;
// the analyses reset when a pipe went. Without a row or on No the symbol gets its colour back.
void mnCancellaVentilaroUSP_Click(PlanEditor& editor);

// The move's commit: the unit to (X, Y) when the point lies strictly inside its own zone, with its
// label, attachments and the pipe ends on them. False without a row, outside the zone (after warning
// 816) or without the symbol.
bool SpostaUSP(PlanEditor& editor, double X, double Y);

} // namespace ComandiUSP
