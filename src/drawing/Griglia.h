#pragma once

#include <QString>

class DrawingStore;

namespace Griglia {

// Adds the display grid's lines to the grid database at `path` (folder/NAME), on the layer "GRIGLIA":
// first every horizontal line, from y = firstY upward in steps of stepY × u while y ≤ startY + height,
// each spanning the whole area width; then every vertical line alike from x = firstX. Every line is
// its own entity with a new id. Positions, origin and sides are in drawing units, the steps in metres
// and u is the number of drawing units per metre. The database is closed on return.
//
// A step that is not positive (or u not positive) would never reach the end of the area: that
// direction gets no lines. Nothing is trapped: a failure of the control reaches the caller.
void DisegnaGriglia(DrawingStore& dbc, const QString& path, double firstX, double firstY, double startX,
                    double startY, double width, double height, double stepX, double stepY, double u);

} // namespace Griglia
