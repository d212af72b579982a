#pragma once

#include <QString>

class DrawingStore;
struct ImpostazioniDisegno;

namespace Griglia {

// Adds the display grid's lines to the grid database at `path` (folder/NAME), on the layer "GRIGLIA":
// first every horizontal line, from y = PrimoNodoGrigliaY upward in steps of PassoVGrid × UnitaDisegno
// while y ≤ StartY + DimensioneDisegnoV, each spanning the whole area width; then every vertical line
// alike from x = PrimoNodoGrigliaX in steps of PassoHGrid. Every line is its own entity with a new id.
// The database is closed on return.
//
// A step that is not positive (or UnitaDisegno not positive) would never reach the end of the area:
// that direction gets no lines. Nothing is trapped: a failure of the control reaches the caller.
void DisegnaGriglia(DrawingStore& dbc, const QString& path, const ImpostazioniDisegno& d);

} // namespace Griglia
