/*
 * Works out where a plan print lands on the page, by arithmetic alone. FinestraIntera gives a
 * window, then either Adatta shapes the page rectangle to its proportions or CentraInScala places
 * it at a fixed scale, measuring it with PuntiSullaCarta. The page passed in is copied and nothing
 * is kept between calls.
 */
#include "drawing/StampaPiano.h"

#include "core/Rounding.h"
#include "drawing/ImpostazioniDisegno.h"
#include "drawing/PlaneGeometry.h"

#include <cmath>

namespace StampaPiano {

namespace {

// Millimetres per typographic point.
constexpr double MillimetriPerPunto = 0.35278;
// The margin left inside the drawing area's border, in metres.
constexpr double Rientro = 0.1;

} // namespace

double Finestra::larghezza() const {
    // The corners may come in either order: x1 = 30 and x2 = 10 still give 20.
    return std::abs(x2 - x1);
}

double Finestra::altezza() const {
    return std::abs(y2 - y1);
}

Finestra FinestraIntera(const ImpostazioniDisegno& d) {
    const double rientro = Rientro * d.UnitaDisegno;
    return {d.StartX + rientro, d.StartY + rientro, d.StartX + d.DimensioneDisegnoH - rientro,
            d.StartY + d.DimensioneDisegnoV - rientro};
}

Dispositivo Adatta(const Dispositivo& pagina, const Finestra& finestra) {
    Dispositivo d = pagina;
    const double r = finestra.larghezza() / finestra.altezza();
    const double larghezzaPagina = std::abs(double(d.a1 - d.a0));
    const double altezzaPagina = std::abs(double(d.b1 - d.b0));
    if (larghezzaPagina / altezzaPagina >= r) {
        // The page is wider than the window in proportion: the window takes the full height.
        d.a0 = CLng(PlaneGeometry::Minimo(d.a0, d.a1) + std::abs(double(d.a0 - d.a1)) / 2);
        const double w = r * altezzaPagina;
        // For a page of 300 by 200 points and a square window the centre is 150 and w is 200, so a
        // runs from 50 to 250 while b stays as given.
        d.a0 = CLng(d.a0 - w / 2);
        d.a1 = CLng(d.a0 + w);
    } else {
        d.b0 = CLng(PlaneGeometry::Minimo(d.b0, d.b1) + std::abs(double(d.b0 - d.b1)) / 2);
        const double h = larghezzaPagina / r;
        d.b0 = CLng(d.b0 - h / 2);
        d.b1 = CLng(d.b0 + h);
    }
    return d;
}

double PuntiSullaCarta(double lunghezza, double unita, double scala) {
    return lunghezza * 1000.0 / unita / scala / MillimetriPerPunto;
}

std::optional<Dispositivo> CentraInScala(const Dispositivo& pagina, const Finestra& finestra, double unita,
                                         double scala) {
    const double dx = PuntiSullaCarta(finestra.larghezza(), unita, scala);
    const double dy = PuntiSullaCarta(finestra.altezza(), unita, scala);
    // Negated as a whole so that a size that is not a number is refused too; a window exactly as
    // large as the page also fails.
    if (!(dx < std::abs(double(pagina.a1 - pagina.a0)) && dy < std::abs(double(pagina.b1 - pagina.b0)))) {
        return std::nullopt;
    }
    Dispositivo d = pagina;
    d.a0 = CLng(PlaneGeometry::Minimo(d.a0, d.a1) + std::abs(double(d.a0 - d.a1)) / 2);
    d.b0 = CLng(PlaneGeometry::Minimo(d.b0, d.b1) + std::abs(double(d.b0 - d.b1)) / 2);
    d.a0 = CLng(d.a0 - dx / 2);
    d.b0 = CLng(d.b0 - dy / 2);
    // a1 and b1 are still the page's own, so only a0 and b0 describe the placed window.
    return d;
}

} // namespace StampaPiano
