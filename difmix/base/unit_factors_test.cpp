#include "difmix/base/unit_factors.h"

#include <gtest/gtest.h>

#include <cmath>

namespace difmix {
namespace {

TEST(UnitFactors, ConversionBothWays) {
    struct Case {
        const char* unit1;
        int unitIndex;
        double value;  // in unit 1
        double shown;  // in the chosen unit, worked out by hand
    };
    const Case cases[] = {
        {"m", 1, 3.048, 10.0000003},  // 3.048 m x 3.28084 ft/m
        {"m", 2, 1.0, 39.37},
        {"m/s", 1, 2.0, 6.56168},
        {"m/s2", 2, 0.5, 19.685},
        {"deg C", 1, 10.0, 50.0},
        {"deg C", 1, -40.0, -40.0},
        {"m3/s", 1, 1.0, 22.8245},
        {"m3/s", 2, 2.0, 70.63},
        {"sec-1", 1, 0.01, 36.0},
        {"sec-1", 2, 0.01, 864.0},
        {"sigma-t", 1, 25.0, 1025.0},
        {"sigma-t", 2, 25.0, 1.025},
        {"kPa(10/m)", 1, 50.0, 5.0},
        {"kPa(10/m)", 2, 100.0, 0.986923},
        {"m2/s", 1, 0.0003, 3.0},
        {"m2/s", 2, 0.0003, 0.0003},
        {"day-1", 1, 48.0, 2.0},
        {"o/oo", 1, 33.0, 33.0},  // no conversion
        {"", 2, 7.0, 7.0},
        {"M", 1, 7.0, 7.0},  // names are compared exactly
    };
    for (const auto& c : cases) {
        ConversionFactors f = conversionFactors(c.unit1, c.value, c.unitIndex);
        double shown = toUnit(c.value, f, c.unitIndex);
        EXPECT_NEAR(shown, c.shown, 1e-6 * std::max(1.0, std::fabs(c.shown)))
            << c.unit1 << " unit " << c.unitIndex + 1;
        EXPECT_NEAR(fromUnit(shown, f, c.unitIndex), c.value, 1e-9 * std::max(1.0, c.value))
            << c.unit1 << " back";
        EXPECT_EQ(toUnit(c.value, f, 0), c.value) << c.unit1 << " unit 1 is the value itself";
    }
}

TEST(UnitFactors, DecayShowsAndReadsT90) {
    const double k = 2.302585;  // per day: falls to a tenth in 24 h
    ConversionFactors show = conversionFactors("day-1", k, 0);
    EXPECT_NEAR(toUnit(k, show, 2), 24.0, 1e-5);
    EXPECT_NEAR(toUnit(k, show, 1), k / 24.0, 1e-12);
    // Typing 24 t90hr: the cell holds the typed 24 when the factor is worked out.
    ConversionFactors typed = conversionFactors("day-1", 24.0, 2);
    EXPECT_NEAR(fromUnit(24.0, typed, 2), 24.0 * std::log(10.0) / 24.0, 1e-12);
    ConversionFactors t12 = conversionFactors("day-1", 12.0, 2);
    EXPECT_NEAR(fromUnit(12.0, t12, 2), 2.0 * std::log(10.0), 1e-12);
    // A decay of 0 shows 0 t90hr rather than dividing by zero.
    ConversionFactors zero = conversionFactors("day-1", 0.0, 0);
    EXPECT_EQ(zero.factor3, 1.0);
    EXPECT_EQ(toUnit(0.0, zero, 2), 0.0);
    // Beyond 1E19 (and for the empty-cell value) no decay conversion at all.
    EXPECT_EQ(conversionFactors("day-1", 1e20, 0), ConversionFactors{});
    EXPECT_EQ(conversionFactors("day-1", -9.88854e24, 1), ConversionFactors{});
    EXPECT_EQ(conversionFactors("day-1", 1e19, 1).factor2, 1.0 / 24.0);
    EXPECT_EQ(conversionFactors("day-1", std::nan(""), 0), ConversionFactors{});
}

}  // namespace
}  // namespace difmix
