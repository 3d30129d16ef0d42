// The unit factor table by unit-1 name, and the t90 rule of the decay rate.
#include "difmix/base/unit_factors.h"

#include <array>
#include <cmath>

namespace difmix {
namespace {

struct FactorRow {
    std::string_view unit1;
    ConversionFactors factors;
};

// ft = 3.28084 m, in = 39.37 m; 1 m3/s = 22.8245 million gallons a day = 35.315 cubic feet a
// second; densities are sigma-t (density - 1000 kg/m3).
constexpr std::array<FactorRow, 9> kFactorTable = {{
    {"m", {3.28084, 0.0, 39.37, 0.0}},
    {"m/s", {3.28084, 0.0, 39.37, 0.0}},
    {"m/s2", {3.28084, 0.0, 39.37, 0.0}},
    {"deg C", {1.8, 32.0, 1.0, 0.0}},
    {"m3/s", {22.8245, 0.0, 35.315, 0.0}},
    {"sec-1", {3600.0, 0.0, 86400.0, 0.0}},
    {"sigma-t", {1.0, 1000.0, 0.001, 1.0}},
    {"kPa(10/m)", {0.1, 0.0, 0.00986923, 0.0}},
    {"m2/s", {10000.0, 0.0, 1.0, 0.0}},
}};

}  // namespace

ConversionFactors conversionFactors(std::string_view unit1, double v, int unitIndex) {
    if (unit1 == "day-1") {
        if (!(std::fabs(v) <= kMaxConvertibleDecay)) return ConversionFactors{};
        // t90 = 24 ln 10 / k hours; ln 10 taken as -ln 0.1.
        const double t90Constant = 24.0 * -std::log(0.1);
        ConversionFactors f{1.0 / 24.0, 0.0, 1.0, 0.0};
        if (v != 0.0) f.factor3 = unitIndex == 2 ? v * v / t90Constant : t90Constant / (v * v);
        return f;
    }
    for (const FactorRow& row : kFactorTable)
        if (row.unit1 == unit1) return row.factors;
    return ConversionFactors{};
}

double toUnit(double value, const ConversionFactors& f, int unitIndex) {
    if (unitIndex == 1) return value * f.factor2 + f.offset2;
    if (unitIndex == 2) return value * f.factor3 + f.offset3;
    return value;
}

double fromUnit(double typed, const ConversionFactors& f, int unitIndex) {
    if (unitIndex == 1) return (typed - f.offset2) / f.factor2;
    if (unitIndex == 2) return (typed - f.offset3) / f.factor3;
    return typed;
}

}  // namespace difmix
