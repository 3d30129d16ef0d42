// Density of sea water from salinity and temperature at atmospheric pressure, in the
// single precision the program computes in throughout.
#pragma once

namespace treva {

// sigma-t = (density in g/cm3 - 1) x 1000, from salinity (o/oo) and temperature (deg C),
// by the Knudsen-Ekman equation of state.
float sigmaT(float s, float t);

// Density in g/cm3: 1 + 0.001 x sigma-t.
float seawaterDensity(float s, float t);

}  // namespace treva
