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
// that direction gets no lines. A grid of more than MassimoNodi nodes gets none at all: it could not
// be seen, and its file would run to tens of megabytes. Nothing is trapped: a failure of the control
// reaches the caller.
void DisegnaGriglia(DrawingStore& dbc, const QString& path, const ImpostazioniDisegno& d);

// The most nodes a grid may have on its area.
inline constexpr double MassimoNodi = 1'000'000;

// The nodes of a grid with the steps passoH and passoV over an area larghezza by altezza (all in one
// unit): a line at each end of each side at most. Infinite for a step that is not positive.
double NodiGriglia(double larghezza, double altezza, double passoH, double passoV);

// The smallest step, in the hundredths of a metre the grid dialog keeps, whose square grid on an area
// larghezza by altezza metres has at most MassimoNodi nodes.
double PassoMinimo(double larghezza, double altezza);

} // namespace Griglia
