#pragma once

#include <optional>

struct ImpostazioniDisegno;

// The geometry of a plan print: which window of the plan is printed, and where it goes on the page.
// Windows are in drawing units; the device rectangle is in points, a along the device's width and b
// along its height, as the drawing control reports and takes them.
namespace StampaPiano {

struct Finestra {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // two corners, in the order given
    double larghezza() const;
    double altezza() const;
};

struct Dispositivo {
    long a0 = 0, a1 = 0, b0 = 0, b1 = 0;
};

// The whole drawing area less 0.1 m on every side. The area's origin and sides are already in drawing
// units (the border is drawn from them as they are), so only the inset is converted.
Finestra FinestraIntera(const ImpostazioniDisegno& disegno);

// The device rectangle fitted to the window's proportions: the full a-range and a centred b-range when the
// page is proportionally wider than the window, else the full b-range and a centred a-range. Each bound
// is rounded half to even. The window must have a width and a height.
Dispositivo Adatta(const Dispositivo& pagina, const Finestra& finestra);

// The window's size on paper, in points, at 1 : scala with `unita` drawing units per metre (the scaling
// the control prints with: a drawing unit is 1000 / unita / scala millimetres).
double PuntiSullaCarta(double lunghezza, double unita, double scala);

// The top-left corner (a0, b0) that centres the window printed at 1 : scala on the page, when it fits the
// page strictly in both directions; none when it does not.
std::optional<Dispositivo> CentraInScala(const Dispositivo& pagina, const Finestra& finestra, double unita,
                                         double scala);

} // namespace StampaPiano
