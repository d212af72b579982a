#pragma once

#include "core/UserInterface.h"

#include <QString>
#include <array>

struct ImpostazioniDisegno;
#include <optional>

// The drawing area and its background apart from the widgets: the file request of a background, the
// check of the area's typed sides, and the numbers of the area set-up for each background option: the
// background's size in pixels and its placement on the plan (pixel to world point pairs, as the drawing
// control's SetBackgroundPlacement takes them), and the border of the area. Pixel sizes are whole numbers,
// rounded half to even.
namespace AreaDisegno {

// Two pixel positions of the background and the world points they lie on:
// pixel (px1, py1) on (x1, y1), pixel (px2, py2) on (x2, y2).
struct Posizionamento {
    double px1 = 0, py1 = 0, x1 = 0, y1 = 0;
    double px2 = 0, py2 = 0, x2 = 0, y2 = 0;
    bool operator==(const Posizionamento&) const = default;
};

struct Sfondo {
    int larghezza = 0; // pixels
    int altezza = 0;
    Posizionamento posizionamento;
};

// Option 1, no background: a white picture of half a pixel per metre plus 5 pixels on each side, its top-left
// pixel on (0, height) and its pixel at the two unrounded half-metre sizes on (width, 0). The area's sides
// and units per metre come from `d`.
Sfondo SfondoBianco(const ImpostazioniDisegno& d);

// Option 2, raster picture of w × h pixels: stretched over the area of `d` from (0, 0) to (width, height),
// whatever its proportions.
Posizionamento PosizionamentoRaster(const ImpostazioniDisegno& d, int w, int h);

// Extents of a vector drawing, in its own units (which become drawing units).
struct Estensioni {
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    double larghezza() const { return xmax - xmin; }
    double altezza() const { return ymax - ymin; }
};

// Option 3, vector drawing: the longer side of the extents gets 400 pixels in the placement and 405 in
// the background's size, the other side in proportion. A drawing with a side of zero (or negative)
// length has no area to draw on: no value, and the caller treats it as a drawing it cannot open.
std::optional<Sfondo> SfondoVettoriale(const Estensioni& e);

// The four sides of the border of the area of `d`, from (x0, y0), counter-clockwise: bottom, right, top,
// left; each as {x1, y1, x2, y2}.
std::array<std::array<double, 4>, 4> LatiBordo(const ImpostazioniDisegno& d, double x0, double y0);

// The open-file request of a background: a raster picture (.bmp) or a vector drawing (.dxf first, the
// one it reads; .dwg), from the user's home folder. The area dialog and the check of a job's background file
// ask alike.
FileDialogRequest RichiestaFileSfondo(bool vettoriale);

// The plan and its grid are drawn for buildings up to a kilometre a side: the longest side an area may
// have, in metres, typed or taken from a background's extents.
inline constexpr double LatoMassimo = 1000;

// The extents of a vector background taken as the area, with `unita` drawing units per metre: an empty
// text when neither side is longer than LatoMassimo, else the refusal (text 356) naming the sides found
// in metres. A stray entity far from the plan makes such extents.
QString ControllaEstensioni(const Estensioni& e, double unita);

struct Lati {
    int messaggio = 0; // text number of the refusal, 0 when accepted
    double x = 0;      // the sides read, in drawing units (also when refused for their size)
    double y = 0;
};

// The two typed sides of an area with `unita` drawing units per metre. Refused with text 355 when a
// side is empty, not a number (decimal comma or point), or 0 or below, since such an area cannot be
// set up, drawn or zoomed; with text 356 when a side is longer than 1000 m.
Lati ControllaLati(const QString& latoX, const QString& latoY, double unita);

} // namespace AreaDisegno
