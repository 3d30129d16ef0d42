// Conversion between a cell's unit 1 (the SI unit its value is held in) and its units 2 and 3,
// chosen by the name of unit 1: value in unit k = value x factor k + offset k.
#pragma once

#include <string_view>

namespace difmix {

struct ConversionFactors {
    double factor2 = 1.0, offset2 = 0.0;
    double factor3 = 1.0, offset3 = 0.0;
    friend bool operator==(const ConversionFactors&, const ConversionFactors&) = default;
};

// Unit index: 0 unit 1, 1 unit 2, 2 unit 3 (the unit the user types in).
inline constexpr int kUnitIndexCount = 3;

// Above this magnitude a decay rate is not converted at all (the defaults apply).
inline constexpr double kMaxConvertibleDecay = 1e19;

// The factors for a cell whose unit 1 is `unit1`. For "day-1" (the decay rate) unit 3 is the
// t90 time in hours, 24 ln 10 / k, which is not linear: its factor is worked out from the
// cell value `v` each time, for showing (unit index 0 or 1: v x factor = t90) or for
// converting a typed t90 back (unit index 2, v is the typed t90: v / factor = k).
ConversionFactors conversionFactors(std::string_view unit1, double v, int unitIndex);

// A unit-1 value in unit `unitIndex` and a value typed in unit `unitIndex` back in unit 1.
double toUnit(double value, const ConversionFactors& f, int unitIndex);
double fromUnit(double typed, const ConversionFactors& f, int unitIndex);

}  // namespace difmix
