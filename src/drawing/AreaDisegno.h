#pragma once

#include "core/UserInterface.h"

#include <QString>

// The drawing area and its background, apart from the widgets: the file request of a background and
// the check of the area's sides.
namespace AreaDisegno {

// The open-file request of a background: a raster picture (.bmp) or a vector drawing (.dwg, .dxf), from
// the user's home folder. The area dialog and the check of a job's background file ask alike.
FileDialogRequest RichiestaFileSfondo(bool vettoriale);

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
