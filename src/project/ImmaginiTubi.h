#pragma once

#include <QPixmap>

// The pictures of the project window's tool bars on the door-unit, pipe-drawing and pipe-calculation
// pages (the window's image list imlTubiImages, 1-based), drawn in code so the program needs no image
// files: 1 the boiler room, 2 a supply-and-return pipe, 3 a supply pipe, 4 a return pipe, 5 the network
// analysis, 6 the calculation, 7 the recalculation, 8 a pipe's diameter, 9 the pump, 10 a door air
// curtain. A number without a picture gives an empty (transparent) one.
QPixmap imlTubiImages(int n);
