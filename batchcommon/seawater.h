// Density of sea water from salinity and temperature at atmospheric pressure, in the single
// precision the batch plume programs compute in throughout.
#pragma once

namespace batch {

// sigma-t = (density in g/cm3 - 1) x 1000, from salinity (o/oo) and temperature (deg C), by the
// Knudsen-Ekman equation of state.
float sigmaT(float salinity, float temperature);

// Density in g/cm3: 1 + 0.001 x sigma-t.
float seawaterDensity(float salinity, float temperature);

}  // namespace batch
