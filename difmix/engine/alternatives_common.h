// Constants and small helpers shared by the formula files of the equation catalogue.
//
// The catalogue's constants are 6-byte Reals: each literal below is the nearest Real (40
// significant bits) to the decimal the program was written with, so that, for example, a
// contraction coefficient typed as 0.61 (and stored as a Real) is not below the bound 0.61.
// That is why pi and g are kept here and not taken from base/physical_constants.h, whose
// double values the models use: a derived cell computed with the double pi differs in its
// last bits, and after rounding to a Real now and then in the digit the sheet shows.
#pragma once

#include <cmath>
#include <optional>

#include "difmix/cases/real48.h"
#include "difmix/cases/variable_catalogue.h"
#include "difmix/engine/alternative.h"

namespace difmix::alt {

inline constexpr double g = 0x1.39d2f1a9fcp+3;                  // 9.807 m/s2
inline constexpr double kPi = 0x1.921fb53c8ep+1;                // 3.14159265
inline constexpr double kPiOver4 = 0x1.921fb67eacp-1;           // 0.7853982, one stored constant
inline constexpr double kFourOverPi = 0x1.45f3061c7ap+0;        // 1.2732395, one stored constant
inline constexpr double kOneThird = 0x1.5555555556p-2;          // the Real nearest to 1/3
inline constexpr double kTwoThirds = 0x1.5555555556p-1;         // the Real nearest to 2/3
inline constexpr double kFourThirds = 0x1.5555555556p+0;        // the Real nearest to 4/3
inline constexpr double kCubeRootShort = 0x1.55553ef6b6p-2;     // 0.333333 (uw from FTov, bflu)
inline constexpr double kOneFifth = 0x1.999999999ap-3;          // 0.2
inline constexpr double kSharpEdge = 0x1.3851eb851ep-1;         // 0.61, the sharp-edged port
inline constexpr double kRadiansPerDegree = 0x1.1df467707cp-6;  // 0.01745329 (spacing)
inline constexpr double kDegreesPerRadian = 0x1.ca5dc1e796p+5;  // 57.29578 (horizontal angle)

// Cells of the ambient table that the formulas name directly.
inline constexpr CellNo kDa1 = densityCell(1);  // density of the surface row
inline constexpr CellNo kSa1 = salinityCell(1);
inline constexpr CellNo kTa1 = tempCell(1);
inline constexpr CellNo kDax = densityCell(10);  // the bottom row
inline constexpr CellNo kSax = salinityCell(10);
inline constexpr CellNo kTax = tempCell(10);

// Sigma-t values are densities less 1000 kg/m3.
inline constexpr double kSigmaOffset = 1000.0;

// An angle in degrees as radians, with the catalogue's pi.
inline double radians(double degrees) {
    return degrees * kPi / 180.0;
}

// A formula's result: a division by zero, an overflow or the square root of a negative number
// that no check guards against gives no value instead of an infinite or NaN cell; so does a
// finite value too large for a Real, which a cell could not hold.
inline std::optional<double> result(double v) {
    if (!std::isfinite(v) || std::fabs(v) > kReal48Max) return std::nullopt;
    return v;
}
inline std::optional<double> result(std::optional<double> v) {
    return v ? result(*v) : std::nullopt;
}

}  // namespace difmix::alt
