#include "drawing/Griglia.h"

#include "drawing/ImpostazioniDisegno.h"
#include "platform/cad/DrawingStore.h"
#include "platform/cad/PlanPalette.h"

#include <cmath>
#include <limits>

namespace Griglia {

namespace {

// The grid guides the hand and is no part of the building: it is drawn in the palette's light grey
// (229, 229, 229), lighter than the colour of any layer of the plan, in the thinnest line.
constexpr int ColoreGriglia = 241;

} // namespace

double NodiGriglia(double larghezza, double altezza, double passoH, double passoV) {
    if (!(passoH > 0) || !(passoV > 0)) {
        return std::numeric_limits<double>::infinity();
    }
    const double colonne = std::floor(std::max(0.0, larghezza) / passoH) + 1;
    const double righe = std::floor(std::max(0.0, altezza) / passoV) + 1;
    return colonne * righe;
}

double PassoMinimo(double larghezza, double altezza) {
    // The square root of the area per node is close below the answer; the hundredths above it are
    // tried in turn (a few at most).
    const double stima = std::sqrt(std::max(0.0, larghezza) * std::max(0.0, altezza) / MassimoNodi);
    long centesimi = std::max(1L, static_cast<long>(std::floor(stima * 100)));
    while (NodiGriglia(larghezza, altezza, centesimi / 100.0, centesimi / 100.0) > MassimoNodi) {
        ++centesimi;
    }
    return centesimi / 100.0;
}

void DisegnaGriglia(DrawingStore& dbc, const QString& path, const ImpostazioniDisegno& d) {
    const double firstX = d.PrimoNodoGrigliaX, firstY = d.PrimoNodoGrigliaY;
    const double startX = d.StartX, startY = d.StartY;
    const double width = d.DimensioneDisegnoH, height = d.DimensioneDisegnoV;
    const double u = d.UnitaDisegno;
    dbc.SelectWorkArea(1);
    dbc.OpenDrawingDb(path);
    dbc.DefineLayer(QStringLiteral("GRIGLIA"), ColoreGriglia, 0);
    dbc.SetCurrentLayer(QStringLiteral("GRIGLIA"));
    dbc.SetCurrentColor(PlanPalette::ByLayer);
    dbc.SetCurrentLineStyle(256);
    if (u > 0 && d.PassoHGrid > 0 && d.PassoVGrid > 0 &&
        NodiGriglia(width / u, height / u, d.PassoHGrid, d.PassoVGrid) > MassimoNodi) {
        dbc.OpenDrawingDb(QString());
        return;
    }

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
