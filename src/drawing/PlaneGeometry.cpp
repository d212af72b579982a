#include "drawing/PlaneGeometry.h"

#include "core/Rounding.h"

#include <cmath>

namespace PlaneGeometry {

namespace {

const double Pi = 4 * std::atan(1.0);

// Two decimals as the plan's records keep them ("0.00", halves away from zero). A value that is not a
// number stays so (the format would make it 0, a point that could then snap to the origin).
double twoDecimals(double v) {
    return std::isfinite(v) ? formatRound(v, 2) : v;
}

bool strictlyBetween(double v, double a, double b) {
    return Minimo(a, b) < v && v < Massimo(a, b);
}

// One coordinate to the nearest node of the grid through `origin` with step `s`. The node count is
// rounded half to even in 64 bits (a 0.01 m step is still exact hundreds of metres away); the test
// against s / 2 then sends a point midway between two nodes to the larger one.
void snapCoordinate(double& v, double origin, double s) {
    if (!(s > 0)) {
        return;
    }
    const double count = (v - origin) / s;
    // Beyond 2^62 nodes there is nothing left to snap to; NaN fails the test too.
    if (!(std::abs(count) < 4.6e18)) {
        return;
    }
    const double n = s * static_cast<double>(CLngLng(count)) + origin;
    v = s / 2 > v - n ? n : n + s;
}

} // namespace

int PuntoSuSegmento(double& x, double& y, double& x1, double& y1, double& x2, double& y2, double t,
                    bool snap) {
    x1 = twoDecimals(x1);
    x2 = twoDecimals(x2);
    x = twoDecimals(x);
    y = twoDecimals(y);
    y1 = twoDecimals(y1);
    y2 = twoDecimals(y2);
    if (x1 == x2 && x1 - t < x && x < x1 + t) {
        if (strictlyBetween(y, y1, y2)) {
            if (snap) {
                x = x1;
            }
            return 1;
        }
        return 0;
    }
    if (y1 == y2 && y1 - t < y && y < y1 + t) {
        if (strictlyBetween(x, x1, x2)) {
            if (snap) {
                y = y1;
            }
            return 1;
        }
        return 0;
    }
    return 0;
}

int TrovaVerticeVicino(double& x, double& y, const std::vector<VerticePoligono>& vertices, double t) {
    for (const VerticePoligono& v : vertices) {
        if (v.X - t < x && x < v.X + t && v.Y - t < y && y < v.Y + t) {
            x = v.X;
            y = v.Y;
            return 1;
        }
    }
    return 0;
}

int PuntoSuLatoZona(double& x, double& y, std::vector<VerticePoligono>& zones, double t) {
    for (std::size_t i = 0; i + 3 < zones.size(); i += 4) {
        VerticePoligono* z = &zones[i];
        int hit = 0;
        // All four calls run: each rounds its corners and may move the point the next one sees.
        hit |= PuntoSuSegmento(x, y, z[0].X, z[0].Y, z[1].X, z[1].Y, t, true);
        hit |= PuntoSuSegmento(x, y, z[1].X, z[1].Y, z[2].X, z[2].Y, t, true);
        hit |= PuntoSuSegmento(x, y, z[2].X, z[2].Y, z[3].X, z[3].Y, t, true);
        hit |= PuntoSuSegmento(x, y, z[0].X, z[0].Y, z[3].X, z[3].Y, t, true);
        if (hit) {
            return 1;
        }
    }
    return 0;
}

int PuntoInternoRettangolo(double x, double y, double xa, double ya, double xb, double yb) {
    return Minimo(xa, xb) < x && x < Massimo(xa, xb) && Minimo(ya, yb) < y && y < Massimo(ya, yb) ? 1 : 0;
}

namespace {

// A rectangle by its smaller and larger corner.
struct Box {
    double minX, minY, maxX, maxY;
};

Box roundedBox(double xa, double ya, double xb, double yb) {
    xa = twoDecimals(xa);
    ya = twoDecimals(ya);
    xb = twoDecimals(xb);
    yb = twoDecimals(yb);
    return {Minimo(xa, xb), Minimo(ya, yb), Massimo(xa, xb), Massimo(ya, yb)};
}

// SegmentiIntersecanti on values already rounded: the sides of r from (minX, minY) around.
bool crossesSide(double x1, double y1, double x2, double y2, const Box& r) {
    const double corners[5][2] = {
        {r.minX, r.minY}, {r.maxX, r.minY}, {r.maxX, r.maxY}, {r.minX, r.maxY}, {r.minX, r.minY}};
    const bool vertical = x1 == x2;
    for (int i = 0; i < 4; ++i) {
        const double ax = corners[i][0], ay = corners[i][1];
        const double bx = corners[i + 1][0], by = corners[i + 1][1];
        const bool sideVertical = ax == bx;
        if (vertical && !sideVertical) {
            if (strictlyBetween(x1, ax, bx) && strictlyBetween(ay, y1, y2)) {
                return true;
            }
        } else if (!vertical && sideVertical) {
            if (strictlyBetween(y1, ay, by) && strictlyBetween(ax, x1, x2)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

int SegmentiIntersecanti(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                         double y4) {
    return crossesSide(twoDecimals(x1), twoDecimals(y1), twoDecimals(x2), twoDecimals(y2),
                       roundedBox(x3, y3, x4, y4))
               ? 1
               : 0;
}

int VerificaSovrapposizioneZone(double x1, double y1, double x2, double y2,
                                const std::vector<VerticePoligono>& zones) {
    if (zones.size() < 4) {
        return 1;
    }
    const std::size_t zoneCount = zones.size() / 4;
    for (std::size_t k = 0; k < zoneCount; ++k) {
        const VerticePoligono& a = zones[4 * k];
        const VerticePoligono& c = zones[4 * k + 2];
        if (PuntoInternoRettangolo(x1, y1, a.X, a.Y, c.X, c.Y) == 1) {
            return 0;
        }
    }
    for (const VerticePoligono& v : zones) {
        if (PuntoInternoRettangolo(v.X, v.Y, x1, y1, x2, y2) == 1) {
            return 0;
        }
    }
    // The side crossings (SegmentiIntersecanti of the new rectangle's four sides against each zone)
    // on values rounded once; then the interiors: the tests before let through a rectangle drawn
    // exactly over a zone, or over half of one along its sides (no corner strictly inside, no side
    // crossing), whose area and demand would count twice. Interiors meet when, on both axes, the
    // larger minimum lies below the smaller maximum.
    const double rx1 = twoDecimals(x1), ry1 = twoDecimals(y1), rx2 = twoDecimals(x2), ry2 = twoDecimals(y2);
    std::vector<Box> boxes;
    boxes.reserve(zoneCount);
    for (std::size_t k = 0; k < zoneCount; ++k) {
        const VerticePoligono& a = zones[4 * k];
        const VerticePoligono& c = zones[4 * k + 2];
        const Box zone = roundedBox(a.X, a.Y, c.X, c.Y);
        if (crossesSide(rx1, ry1, rx2, ry1, zone) || crossesSide(rx2, ry1, rx2, ry2, zone) ||
            crossesSide(rx2, ry2, rx1, ry2, zone) || crossesSide(rx1, ry2, rx1, ry1, zone)) {
            return 0;
        }
        boxes.push_back(zone);
    }
    const Box drawn{Minimo(rx1, rx2), Minimo(ry1, ry2), Massimo(rx1, rx2), Massimo(ry1, ry2)};
    for (const Box& zone : boxes) {
        if (Massimo(drawn.minX, zone.minX) < Minimo(drawn.maxX, zone.maxX) &&
            Massimo(drawn.minY, zone.minY) < Minimo(drawn.maxY, zone.maxY)) {
            return 0;
        }
    }
    return 1;
}

int RettangoloNonDegenere(double x1, double y1, double x2, double y2) {
    return x1 != x2 && y1 != y2 ? 1 : 0;
}

double Massimo(double a, double b) {
    return a > b ? a : b;
}

double Minimo(double a, double b) {
    return a < b ? a : b;
}

void AgganciaAllaGriglia(double& x, double& y, double x0, double y0, double stepX, double stepY, double u) {
    snapCoordinate(x, x0, stepX * u);
    snapCoordinate(y, y0, stepY * u);
}

void AgganciaAngolo45(double x0, double y0, double& x, double& y) {
    double a = AngoloVettore(x - x0, y - y0);
    const double length = Distanza(x, y, x0, y0);
    a = ArrotondaA45Gradi(a);
    x = x0 + length * std::cos(a * Pi / 180);
    y = y0 + length * std::sin(a * Pi / 180);
}

double AngoloVettore(double dx, double dy) {
    double a = 0;
    if (dx >= 0 && dy >= 0) {
        a = ArcoTangente(dx, dy);
    } else if (dx <= 0 && dy >= 0) {
        a = Pi - ArcoTangente(-dx, dy);
    } else if (dx <= 0 && dy <= 0) {
        a = Pi + ArcoTangente(-dx, -dy);
    } else {
        a = 2 * Pi - ArcoTangente(dx, -dy);
    }
    return a * 180 / Pi;
}

double ArcoTangente(double x, double y) {
    if (x == 0) {
        return y < 0 ? -Pi / 2 : Pi / 2;
    }
    return std::atan(y / x);
}

double ArrotondaA45Gradi(double angle) {
    for (int k = 0; k <= 7; ++k) {
        if (45.0 * k + 22.5 > angle) {
            return 45.0 * k; // a negative angle stops at k = 0
        }
    }
    return 0;
}

double Distanza(double x1, double y1, double x2, double y2) {
    return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

bool PiedeSulSegmento(double x1, double y1, double x2, double y2, double x, double y, double u, double& fx,
                      double& fy) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    if (dx == 0 && dy == 0) {
        return false;
    }
    const double c1 = dy * x1 - dx * y1;
    const double c2 = dx * x + dy * y;
    const double n = dx * dx + dy * dy;
    const double footX = (dx * c2 + dy * c1) / n;
    const double footY = (dy * c2 - dx * c1) / n;
    const double tolerance = PickDistanceMetres * u;
    // On an axis the segment spans the foot must lie within its extent; on one it does not span
    // (an axis-parallel segment) the computed foot may stray by rounding, so a band is allowed.
    const auto within = [tolerance](double f, double a, double b) {
        const double lo = Minimo(a, b), hi = Massimo(a, b);
        return lo != hi ? lo <= f && f <= hi : std::abs(f - lo) <= tolerance;
    };
    if (!within(footX, x1, x2) || !within(footY, y1, y2)) {
        return false;
    }
    fx = footX;
    fy = footY;
    return true;
}

bool PiedePerpendicolare(double x1, double y1, double x2, double y2, double x, double y, double u, double& fx,
                         double& fy) {
    double footX = 0, footY = 0;
    if (!PiedeSulSegmento(x1, y1, x2, y2, x, y, u, footX, footY)) {
        return false;
    }
    if (!(Distanza(x, y, footX, footY) < PickDistanceMetres * u)) {
        return false;
    }
    fx = footX;
    fy = footY;
    return true;
}

} // namespace PlaneGeometry
