/*
 * Pure functions on points and names: no state is kept, so calls can come in any order. The sign
 * of a cross product, with a tolerance scaled to the lengths, decides turns and contacts between
 * segments, and the check for a simple polygon is built on it. Closing an outline builds a
 * candidate and lets that check accept or refuse it. A point is placed by counting side crossings
 * after a boundary test, a rectangle by clipping the outline to it and comparing areas.
 */
#include "drawing/PlanRules.h"

#include "drawing/PlaneGeometry.h"

#include <algorithm>
#include <cmath>

namespace PlanRules {

namespace {

// Twice the signed area of the triangle o, a, b: (0,0), (1,0), (0,1) gives 1, and swapping a and b
// gives -1.
double cross(QPointF o, QPointF a, QPointF b) {
    return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
}

double dot(QPointF a, QPointF b) {
    return a.x() * b.x() + a.y() * b.y();
}

// Clicks are read back from text with a few decimals: a turn this small is no turn. The bound grows
// with the lengths multiplied, so that it means the same on a plan in metres and in centimetres.
bool collineari(QPointF o, QPointF a, QPointF b) {
    // Arms 100 and 200 long give a bound of 2e-5. The floor of 1.0 keeps the bound at 1e-9 for
    // very short arms, where it would otherwise shrink towards zero.
    const double scala =
        std::max(1.0, std::hypot(a.x() - o.x(), a.y() - o.y()) * std::hypot(b.x() - o.x(), b.y() - o.y()));
    return std::abs(cross(o, a, b)) <= 1e-9 * scala;
}

// The tolerance is asked first, so that rounding noise in the cross product is not taken for a
// side.
int verso(QPointF o, QPointF a, QPointF b) {
    if (collineari(o, a, b)) {
        return 0;
    }
    return cross(o, a, b) > 0 ? 1 : -1;
}

// p lies on the segment a-b, given that the three are collinear.
bool dentroEstensione(QPointF a, QPointF b, QPointF p) {
    return std::min(a.x(), b.x()) <= p.x() && p.x() <= std::max(a.x(), b.x()) &&
           std::min(a.y(), b.y()) <= p.y() && p.y() <= std::max(a.y(), b.y());
}

// Whether the closed segments a-b and c-d have a point in common.
bool siToccano(QPointF a, QPointF b, QPointF c, QPointF d) {
    const int o1 = verso(a, b, c), o2 = verso(a, b, d), o3 = verso(c, d, a), o4 = verso(c, d, b);
    // A true crossing: each segment has its ends strictly on opposite sides of the other. Any zero
    // falls through to the return below, which handles an end touching and collinear overlap.
    if (o1 != o2 && o3 != o4 && o1 != 0 && o2 != 0 && o3 != 0 && o4 != 0) {
        return true;
    }
    return (o1 == 0 && dentroEstensione(a, b, c)) || (o2 == 0 && dentroEstensione(a, b, d)) ||
           (o3 == 0 && dentroEstensione(c, d, a)) || (o4 == 0 && dentroEstensione(c, d, b));
}

// Shoelace sum, with the modulo joining the last vertex to the first. The sign follows the
// direction of travel, so callers take the absolute value; an empty list gives 0.
double areaConSegno(const std::vector<QPointF>& v) {
    double doppia = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const QPointF& p = v[i];
        const QPointF& q = v[(i + 1) % v.size()];
        doppia += p.x() * q.y() - q.x() * p.y();
    }
    return doppia / 2;
}

// The part of the polygon on the kept side of one edge of the rectangle (Sutherland-Hodgman): a
// concave polygon may come out with sides of no width joining its parts, which add no area.
template <typename Dentro, typename Taglio>
std::vector<QPointF> taglia(const std::vector<QPointF>& poligono, Dentro dentro, Taglio taglio) {
    std::vector<QPointF> risultato;
    for (std::size_t i = 0; i < poligono.size(); ++i) {
        const QPointF& corrente = poligono[i];
        const QPointF& precedente = poligono[(i + poligono.size() - 1) % poligono.size()];
        if (dentro(corrente)) {
            // Coming back in, the crossing point goes before the current vertex, so that the
            // result keeps the order along the outline.
            if (!dentro(precedente)) {
                risultato.push_back(taglio(precedente, corrente));
            }
            risultato.push_back(corrente);
        } else if (dentro(precedente)) {
            risultato.push_back(taglio(precedente, corrente));
        }
    }
    return risultato;
}

// taglia calls this only for a side with one end on each side of the cut, so the divisor is not
// zero. x is returned as given, not interpolated, which puts the new point exactly on the edge.
// From (0,0) to (4,2) at x = 1, t is 0.25 and y is 0.5.
QPointF aX(QPointF p, QPointF q, double x) {
    const double t = (x - p.x()) / (q.x() - p.x());
    return {x, p.y() + t * (q.y() - p.y())};
}

QPointF aY(QPointF p, QPointF q, double y) {
    const double t = (y - p.y()) / (q.y() - p.y());
    return {p.x() + t * (q.x() - p.x()), y};
}

// Inside the polygon or on its boundary.
bool puntoNelPoligono(QPointF p, const std::vector<QPointF>& v) {
    bool dentro = false;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        if (collineari(v[j], v[i], p) && dentroEstensione(v[j], v[i], p)) {
            return true;
        }
        // Strict on both ends, so a vertex level with p is not counted twice when the outline
        // passes through it; horizontal sides are skipped, which also keeps the division below
        // from dividing by zero.
        if ((v[i].y() > p.y()) != (v[j].y() > p.y()) &&
            p.x() < (v[j].x() - v[i].x()) * (p.y() - v[i].y()) / (v[j].y() - v[i].y()) + v[i].x()) {
            dentro = !dentro;
        }
    }
    return dentro;
}

} // namespace

bool PoligonoSemplice(const std::vector<QPointF>& v) {
    const std::size_t n = v.size();
    if (n < 3) {
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        // Must come before the pair tests: a side of zero length gives a dot product of 0 and
        // would pass the neighbour test.
        if (v[i] == v[(i + 1) % n]) {
            return false;
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        const QPointF a = v[i], b = v[(i + 1) % n];
        for (std::size_t j = i + 1; j < n; ++j) {
            const QPointF c = v[j], d = v[(j + 1) % n];
            const bool seguente = j == i + 1;
            const bool precedente = i == 0 && j == n - 1;
            if (seguente || precedente) {
                // Neighbours share a vertex; they must not run back along each other from it.
                const QPointF comune = seguente ? b : a;
                const QPointF altroI = seguente ? a : b;
                const QPointF altroJ = seguente ? d : c;
                // A positive dot product means both sides leave the shared vertex the same way.
                // From (4,0), ends (0,0) and (2,0) give 8 and are refused; (0,0) and (6,0) give
                // -8, a straight continuation, which is allowed.
                if (collineari(comune, altroI, altroJ) && dot(altroI - comune, altroJ - comune) > 0) {
                    return false;
                }
                continue;
            }
            if (siToccano(a, b, c, d)) {
                return false;
            }
        }
    }
    return std::abs(areaConSegno(v)) > 0;
}

std::optional<std::vector<QPointF>> ChiusuraContorno(const std::vector<QPointF>& cliccati, double yCursore,
                                                     double banda) {
    if (cliccati.size() < 2) {
        return std::nullopt;
    }
    const QPointF primo = cliccati.front();
    const QPointF ultimo = cliccati.back();
    // The last vertex is left out here because each branch below adds it back, as clicked or moved
    // level with the first.
    std::vector<QPointF> contorno(cliccati.begin(), cliccati.end() - 1);
    const bool diversaX = std::abs(ultimo.x() - primo.x()) >= banda;
    const bool diversaY = std::abs(ultimo.y() - primo.y()) >= banda;
    if (diversaX && diversaY) {
        contorno.push_back(ultimo);
        // With first (0,0), last (4,3) and yCursore 3 the corner is (0,3); with any other yCursore
        // it is (4,0). The comparison is exact.
        contorno.push_back(ultimo.y() == yCursore ? QPointF(primo.x(), ultimo.y())
                                                  : QPointF(ultimo.x(), primo.y()));
    } else if (diversaX) {
        contorno.emplace_back(ultimo.x(), primo.y());
    } else {
        // Also taken when the last vertex is within banda on both axes: only its x moves.
        contorno.emplace_back(primo.x(), ultimo.y());
    }
    if (PoligonoSemplice(contorno)) {
        return contorno;
    }
    // The straight closing side from the last vertex clicked to the first.
    if (PoligonoSemplice(cliccati)) {
        return cliccati;
    }
    return std::nullopt;
}

bool PuntoNelContorno(QPointF p, const std::vector<QPointF>& contorno) {
    return contorno.size() >= 3 && puntoNelPoligono(p, contorno);
}

bool RettangoloNelContorno(QPointF a, QPointF b, const std::vector<QPointF>& contorno) {
    if (contorno.size() < 3) {
        return false;
    }
    const double xmin = std::min(a.x(), b.x()), xmax = std::max(a.x(), b.x());
    const double ymin = std::min(a.y(), b.y()), ymax = std::max(a.y(), b.y());
    const double area = (xmax - xmin) * (ymax - ymin);
    // With no area to cover, the comparison at the end could not tell inside from outside.
    if (area <= 0) {
        return puntoNelPoligono(a, contorno) && puntoNelPoligono(b, contorno);
    }
    // The outline cut to the rectangle covers all of it exactly when no part of it is outside.
    std::vector<QPointF> parte = contorno;
    parte = taglia(
        parte, [&](QPointF p) { return p.x() >= xmin; },
        [&](QPointF p, QPointF q) { return aX(p, q, xmin); });
    parte = taglia(
        parte, [&](QPointF p) { return p.x() <= xmax; },
        [&](QPointF p, QPointF q) { return aX(p, q, xmax); });
    parte = taglia(
        parte, [&](QPointF p) { return p.y() >= ymin; },
        [&](QPointF p, QPointF q) { return aY(p, q, ymin); });
    parte = taglia(
        parte, [&](QPointF p) { return p.y() <= ymax; },
        [&](QPointF p, QPointF q) { return aY(p, q, ymax); });
    // The outline may run either way, hence the absolute value. For a 2 by 1 rectangle, a notch of
    // 0.5 leaves 1.5 of 2 and fails; the relative 1e-9 only absorbs rounding. The outline must be
    // simple, since loops of opposite direction would cancel in the sum.
    return parte.size() >= 3 && std::abs(areaConSegno(parte)) >= area * (1 - 1e-9);
}

bool AgganciaAmmesso(QPointF primoCliccato, QPointF secondoCliccato, QPointF primo, QPointF secondo) {
    const auto lato = [](double da, double a) { return a > da ? 1 : (a < da ? -1 : 0); };
    const int x = lato(primo.x(), secondo.x()), y = lato(primo.y(), secondo.y());
    // Corners clicked (5,5) then (1,1) and snapped to (4,5) and (1,1) keep signs -1, -1 and pass;
    // snapped to the same x they give 0 and fail. Clicks without a width or height are refused
    // too, as 0 matches no nonzero sign.
    return x != 0 && y != 0 && x == lato(primoCliccato.x(), secondoCliccato.x()) &&
           y == lato(primoCliccato.y(), secondoCliccato.y());
}

std::optional<std::size_t> PrimaUnitaFuoriZona(const std::vector<UnitaSpostata>& unita,
                                               const std::vector<VerticePoligono>& zone) {
    for (std::size_t u = 0; u < unita.size(); ++u) {
        const UnitaSpostata& s = unita[u];
        bool dentro = false;
        // Records i and i + 2 supply the opposite corners; a trailing group of fewer than four is
        // ignored. The first group with the unit's id decides, and a unit whose zone is not in the
        // array counts as outside.
        for (std::size_t i = 0; i + 3 < zone.size(); i += 4) {
            if (zone[i].IdGrafico.trimmed() == s.idZona.trimmed()) {
                dentro = PlaneGeometry::PuntoInternoRettangolo(s.punto.x(), s.punto.y(), zone[i].X, zone[i].Y,
                                                               zone[i + 2].X, zone[i + 2].Y) == 1;
                break;
            }
        }
        if (!dentro) {
            return u;
        }
    }
    return std::nullopt;
}

QString NomeZonaNuova(qint64 numero, const QStringList& nomiEsistenti) {
    QStringList nomi;
    for (const QString& nome : nomiEsistenti) {
        nomi << nome.trimmed();
    }
    // Numbers below 1 start from 1. With numero 3 and existing names "zona3 " and "Zona4" the
    // result is "Zona5"; free numbers below the start are not tried. The loop ends because the
    // list of names is finite.
    for (qint64 n = std::max<qint64>(numero, 1);; ++n) {
        const QString nome = QStringLiteral("Zona") + QString::number(n);
        if (!nomi.contains(nome, Qt::CaseInsensitive)) {
            return nome;
        }
    }
}

} // namespace PlanRules
