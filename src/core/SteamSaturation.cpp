#include "core/SteamSaturation.h"

#include <cmath>

namespace SteamSaturation {

namespace {
// Coefficients n1 to n10 of the IF97 saturation equation.
constexpr double n[11] = {0.0,
                          0.11670521452767e4,
                          -0.72421316703206e6,
                          -0.17073846940092e2,
                          0.12020824702470e5,
                          -0.32325550322333e7,
                          0.14915108613530e2,
                          -0.48232657361591e4,
                          0.40511340542057e6,
                          -0.23855557567849,
                          0.65017534844798e3};
} // namespace

std::optional<double> temperatureK(double pressureMPa) {
    // The negated comparisons also turn away NaN.
    if (!(pressureMPa >= TriplePointBar / 10.0) || !(pressureMPa <= CriticalPointBar / 10.0)) {
        return std::nullopt;
    }
    // The equation's reduced pressure is beta = (p / 1 MPa)^(1/4); the temperature is the root of a
    // quadratic in theta whose coefficients are quadratics in beta.
    const double beta = std::pow(pressureMPa, 0.25);
    const double e = beta * beta + n[3] * beta + n[6];
    const double f = n[1] * beta * beta + n[4] * beta + n[7];
    const double g = n[2] * beta * beta + n[5] * beta + n[8];
    const double d = 2.0 * g / (-f - std::sqrt(f * f - 4.0 * e * g));
    const double sum = n[10] + d;
    return (sum - std::sqrt(sum * sum - 4.0 * (n[9] + n[10] * d))) / 2.0;
}

std::optional<double> temperatureC(double pressureBar) {
    const auto kelvin = temperatureK(pressureBar / 10.0);
    if (!kelvin) {
        return std::nullopt;
    }
    return *kelvin - 273.15;
}

} // namespace SteamSaturation
