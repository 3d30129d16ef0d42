// Sea-water density as sigma-t (density - 1000 kg/m3) from salinity (ppt) and temperature
// (deg C), and the two inversions that fill a salinity or temperature from a known density.
#pragma once

#include <optional>

namespace difmix {

class EngineDialogue;

// Knudsen-Ekman sigma-t. Evaluated as written for any arguments; never fails.
double sigmaT(double salinity, double temperature);

// Newton search with a forward-difference slope (step 1e-8) for the x at which f(x) = target,
// from `start`; stops once a correction is below 1e-7. No root when 20 iterations are used up.
template <class F>
std::optional<double> searchRoot(F f, double target, double start) {
    constexpr double kStep = 1e-8;
    constexpr double kTolerance = 1e-7;
    constexpr int kLimit = 20;
    double x = start;
    double x2 = x + kStep;
    int count = 0;
    double correction = 0.0;
    do {
        ++count;
        const double rho1 = f(x);
        const double rho2 = f(x2);
        const double slope = (rho2 - rho1) / kStep;
        correction = slope == 0.0 ? kTolerance : (target - rho1) / slope;
        x += correction;
        x2 += correction;
    } while ((correction >= kTolerance || correction <= -kTolerance || correction != correction) &&
             count < kLimit);
    if (count >= kLimit) return std::nullopt;
    return x;
}

// Salinity whose sigma-t at `temperature` is `sigma`; one search from 15 ppt.
std::optional<double> salinityFromSigmaT(double temperature, double sigma);

// Temperature whose sigma-t at `salinity` is `sigma`. Searches from -4 and from 40 degrees;
// when they find two different roots, the one that prints like `previous` is taken, and
// otherwise the user is asked through `dialogue` ("A" takes the colder root). No value when the
// search from 40 does not settle.
std::optional<double> temperatureFromSigmaT(double salinity, double sigma, double previous,
                                            EngineDialogue& dialogue);

}  // namespace difmix
