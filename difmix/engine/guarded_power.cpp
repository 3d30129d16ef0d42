// x^y computed as exp(y ln x), with the two messages for arguments where that cannot work.
#include "difmix/engine/guarded_power.h"

#include <cmath>
#include <limits>

namespace difmix {

namespace {
// |y ln x| above 40 (a result beyond about 2e17 or below about 4e-18) is reported as an
// overflow, although the Real itself reaches about e^88.
constexpr double kExponentLimit = 40.0;
}  // namespace

double guardedPower(double x, double y, CursorWriter* out) {
    constexpr double kFailed = std::numeric_limits<double>::quiet_NaN();
    if (y == 0.0) return 1.0;
    if (x == 0.0 && y > 0.0) return 0.0;
    if (!(x > 0.0)) {  // also catches a NaN base
        if (out) {
            out->bell();
            out->writeAtCursor(kInvalidLogMessage);
        }
        return kFailed;
    }
    const double t = y * std::log(x);
    if (!(std::fabs(t) <= kExponentLimit)) {
        if (out) out->writeAtCursor(kOverflowMessage);
        return kFailed;
    }
    return std::exp(t);
}

}  // namespace difmix
