// Knudsen-Ekman equation of state: sigma-t of sea water at the surface.
#include "batchcommon/seawater.h"

namespace batch {

float sigmaT(float salinity, float temperature) {
    const float s = salinity;
    const float t = temperature;
    // s0 is sigma-0, the density anomaly at 0 deg C; a and b carry the temperature dependence
    // of the salinity term and e the density anomaly of pure water.
    const float s0 = ((6.8e-6f * s - 0.000482f) * s + 0.8149f) * s - 0.093f;
    const float a = 1e-6f * t * ((0.01667f * t - 0.8164f) * t + 18.03f);
    const float b = 0.001f * t * ((0.0010843f * t - 0.09818f) * t + 4.7867f);
    const float e = (t - 3.98f) * (t - 3.98f) * (283.0f + t) / ((67.26f + t) * 503.57f);
    return (s0 + 0.1324f) * (1.0f - b + a * (s0 - 0.1324f)) - e;
}

float seawaterDensity(float salinity, float temperature) {
    return 1.0f + 0.001f * sigmaT(salinity, temperature);
}

}  // namespace batch
