// Sigma-t of sea water (Knudsen-Ekman) and its inversions for salinity and temperature.
#include "difmix/engine/seawater.h"

#include <cmath>
#include <string>

#include "difmix/base/number_format.h"
#include "difmix/engine/engine_dialogue.h"

namespace difmix {

double sigmaT(double s, double t) {
    // sigma-0: density anomaly at 0 deg C as a cubic in salinity.
    const double sigma0 = ((6.8e-6 * s - 0.000482) * s + 0.8149) * s - 0.093;
    const double a = t * (4.7867 - 0.09818 * t + 0.0010843 * t * t) * 1e-3;
    const double b = t * (18.03 - 0.8164 * t + 0.01667 * t * t) * 1e-6;
    // Temperature term of pure water, zero at its density maximum near 3.98 deg C.
    const double sigmaTerm = (t - 3.98) * (t - 3.98) * (t + 283.0) / (503.57 * (t + 67.26));
    return (sigma0 + 0.1324) * (1.0 - a + b * (sigma0 - 0.1324)) - sigmaTerm;
}

std::optional<double> salinityFromSigmaT(double temperature, double sigma) {
    return searchRoot([temperature](double s) { return sigmaT(s, temperature); }, sigma, 15.0);
}

std::optional<double> temperatureFromSigmaT(double salinity, double sigma, double previous,
                                            EngineDialogue& dialogue) {
    // Fresh and brackish water have a density maximum, so one density can belong to a colder
    // and a warmer temperature: search from both ends of the range.
    const auto f = [salinity](double t) { return sigmaT(salinity, t); };
    const std::optional<double> cold = searchRoot(f, sigma, -4.0);
    const std::optional<double> warm = searchRoot(f, sigma, 40.0);
    if (!warm) return std::nullopt;
    // Sea water is densest below its freezing point (about -3 degrees at S = 33), so the search
    // from -4 starts near the flat top of the curve: it either runs to the mirror root below
    // -4 or overshoots and never settles (S = 33 at 18 degrees, S = 36 at 4 degrees). Neither
    // is a second physical root, so the warm root is the temperature.
    if (!cold || std::fabs(*cold - *warm) < 0.0001 || *cold < -4.0) return warm;

    // Two roots: the one that prints like the previous choice wins without asking.
    const std::string coldText = formatNumber(*cold, 10, 4);
    const std::string warmText = formatNumber(*warm, 10, 4);
    const std::string previousText = formatNumber(previous, 10, 4);
    if (coldText == previousText) return cold;
    if (warmText == previousText) return warm;

    const std::string question =
        "Temperature ~A) " + coldText + " or" + " ~<key~>" + " " + warmText + "? ";
    const DialogueKey key = dialogue.askKey(question, true);
    if (answerKey(key) == 'A') return cold;
    return warm;
}

}  // namespace difmix
