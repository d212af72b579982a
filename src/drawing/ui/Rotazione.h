#pragma once

// A text on the plan lies either along the x axis or turned a quarter: the option "0°" stores 0.1,
// not 0, and "90°" stores 90.
namespace Rotazione {

inline constexpr double Zero = 0.1;
inline constexpr double Novanta = 90.0;

// The option a given rotation selects when a dialog loads: 90 or more is "90°", anything else "0°".
inline double Normalizzata(double rotazione) {
    return rotazione >= Novanta ? Novanta : Zero;
}

} // namespace Rotazione
