#pragma once

#include <QtMath>

// Window geometry is designed in twips (1/1440 inch). A pixel is 1440 / dpi twips for the screen's
// logical dpi: 15 twips at 96 dpi.
inline int twipsToPixels(double twips, int dpi) {
    return qRound(twips * dpi / 1440.0);
}
inline int pixelsToTwips(double pixels, int dpi) {
    return qRound(pixels * 1440.0 / dpi);
}
