// The physical constants and fixed conversions the models compute with, in double precision.
// The equation engine keeps its own copies rounded to the 6-byte Real beside its formulas
// (engine/alternatives_common.h): the cells it derives are Reals and must come out as before.
#pragma once

#include <numbers>

namespace difmix {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kGravity = 9.807;       // m/s2
inline constexpr double kDensityOffset = 1000;  // kg/m3 between a density and its sigma-t
inline constexpr double kSecondsPerDay = 86400;

}  // namespace difmix
