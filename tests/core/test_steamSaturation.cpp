#include "core/SteamSaturation.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using SteamSaturation::temperatureC;
using SteamSaturation::temperatureK;

// The verification values the formulation publishes for its saturation-temperature equation.
TEST(SteamSaturation, MatchesTheFormulationsVerificationValues) {
    const struct {
        double pressureMPa;
        double kelvin;
    } cases[] = {{0.1, 372.755919}, {1.0, 453.035632}, {10.0, 584.149488}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pressureMPa);
        const auto t = temperatureK(c.pressureMPa);
        ASSERT_TRUE(t.has_value());
        EXPECT_NEAR(*t, c.kelvin, 1e-6);
    }
}

// Bar absolute in, degrees Celsius out, across the range the general-data page offers.
TEST(SteamSaturation, GivesCelsiusForBar) {
    EXPECT_NEAR(*temperatureC(1.0), 372.755919 - 273.15, 1e-6);
    EXPECT_NEAR(*temperatureC(10.0), 453.035632 - 273.15, 1e-6);
    EXPECT_NEAR(*temperatureC(0.5), 81.3, 0.05);   // steam tables: 81.32 degC
    EXPECT_NEAR(*temperatureC(220.0), 373.7, 0.1); // just below the critical point
    // The critical point itself: 647.096 K.
    EXPECT_NEAR(*temperatureK(22.064), 647.096, 0.01);
}

TEST(SteamSaturation, HasNoValueOutsideTheLiquidVapourRange) {
    EXPECT_FALSE(temperatureC(0.0));
    EXPECT_FALSE(temperatureC(-1.0));
    EXPECT_FALSE(temperatureC(0.006)); // below the triple point
    EXPECT_TRUE(temperatureC(SteamSaturation::TriplePointBar));
    EXPECT_NEAR(*temperatureC(SteamSaturation::TriplePointBar), 0.01, 0.01);
    EXPECT_FALSE(temperatureC(220.65)); // above the critical point
    EXPECT_FALSE(temperatureC(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(temperatureC(std::numeric_limits<double>::infinity()));
}
