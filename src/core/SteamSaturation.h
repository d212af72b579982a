#pragma once

#include <optional>

// Saturation temperature of water from its pressure: the region-4 saturation equation of the IAPWS
// industrial formulation of 1997 (IF97), solved for the temperature. It holds from the triple point to
// the critical point; outside that range water has no liquid-vapour equilibrium and there is no value.
namespace SteamSaturation {

// Pressure limits of the equation, in bar absolute.
inline constexpr double TriplePointBar = 0.00611657; // 611.657 Pa
inline constexpr double CriticalPointBar = 220.64;   // 22.064 MPa

// Saturation temperature in kelvin for a pressure in megapascal; none outside the two limits (a value
// that is not a number included).
std::optional<double> temperatureK(double pressureMPa);

// Saturation temperature in degrees Celsius for a pressure in bar absolute; none outside the limits.
std::optional<double> temperatureC(double pressureBar);

} // namespace SteamSaturation
