#include "drawing/Griglia.h"

#include "drawing/ImpostazioniDisegno.h"
#include "platform/cad/DrawingStore.h"

namespace Griglia {

void DisegnaGriglia(DrawingStore& dbc, const QString& path, const ImpostazioniDisegno& d) {
    const double firstX = d.PrimoNodoGrigliaX, firstY = d.PrimoNodoGrigliaY;
    const double startX = d.StartX, startY = d.StartY;
    const double width = d.DimensioneDisegnoH, height = d.DimensioneDisegnoV;
    const double u = d.UnitaDisegno;
    dbc.SelectWorkArea(1);
    dbc.OpenDrawingDb(path);
    dbc.SetCurrentLayer(QStringLiteral("GRIGLIA"));

    // The position advances by repeated addition, not by multiplying a count: the last line's presence
    // at the far side of the area depends on the sum reaching it exactly, as it always has.
    const double dy = d.PassoVGrid * u;
    if (dy > 0) {
        for (double y = firstY; y <= startY + height; y += dy) {
            dbc.AddLine(QString(), startX, y, startX + width, y);
        }
    }
    const double dx = d.PassoHGrid * u;
    if (dx > 0) {
        for (double x = firstX; x <= startX + width; x += dx) {
            dbc.AddLine(QString(), x, startY, x, startY + height);
        }
    }
    dbc.OpenDrawingDb(QString());
}

} // namespace Griglia
