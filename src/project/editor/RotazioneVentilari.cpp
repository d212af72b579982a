/*
 * Computes a unit heater's stored angle after a turn, swapping 0 and 360 first so the step starts
 * from the convenient end.
 */
#include "project/editor/RotazioneVentilari.h"

namespace RotazioneVentilari {

double NuovoAngolo(Comando comando, double r) {
    switch (comando) {
    case Comando::P45:
        return (r == 0 ? 360 : r) - 45;
    case Comando::M45:
        return (r == 360 ? 0 : r) + 45;
    case Comando::P90: {
        const double n = (r == 0 ? 360 : r) - 90;
        // From 45 the subtraction gives -45, stored as 315.
        return n < 0 ? n + 360 : n;
    }
    case Comando::M90: {
        const double n = (r == 360 ? 0 : r) + 90;
        // 315 becomes 405, hence 45; 270 becomes 360 and stays so.
        return n > 360 ? n - 360 : n;
    }
    case Comando::P180:
        if (r == 360) {
            r = 0;
        }
        return r < 180 ? r + 180 : r - 180;
    }
    return r;
}

} // namespace RotazioneVentilari
