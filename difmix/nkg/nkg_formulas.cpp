// The NKG fits. Each has a value for a current perpendicular to the diffuser (P) and one for
// a current along it (Q_p); angles below 45 degrees interpolate linearly between them.
#include "difmix/nkg/nkg_formulas.h"

#include <cmath>

namespace difmix::nkg {

namespace {

// P from 45 degrees up, the straight line from Q_p at 0 to P at 45 below.
double fromAngle(double perp, double par, double theta) {
    return theta >= 45.0 ? perp : par - (par - perp) * theta / 45.0;
}

// The same, for the fits that take P only above 45 degrees (at 45 both give P).
double fromAngleAbove45(double perp, double par, double theta) {
    return theta > 45.0 ? perp : par - (par - perp) * theta / 45.0;
}

// The rise heights were fitted for angles 0..90 only. A diffuser is a line, so a
// current turned by 180 degrees meets the same geometry (200 is 20), and one meeting it at
// theta in 90..180 meets it at 180 - theta from the other side.
double mirroredAngle(double theta) {
    if (theta <= 90.0) return theta;
    const double t = std::fmod(theta, 180.0);
    return t > 90.0 ? 180.0 - t : t;
}

}  // namespace

bool isLinePlumeRegime(Ratios r) {
    return r.slb <= 0.31 && r.lmlb <= 0.2;
}

bool isExtrapolated(Ratios r, double F) {
    return r.slb > 1.92 || r.lmlb > 0.5 || F > 100.0;
}

double NkgFormulas::riseRatio(double F, Ratios r, double theta) const {
    if (isLinePlumeRegime(r)) {
        if (F <= 1.0) return 2.6;
        const double perp = 2.6 / pow(F, 1.0 / 6.0);
        const double par = 2.6 / pow(F, 1.0 / 24.0);
        const double t = mirroredAngle(theta);
        return t >= 45.0 ? perp : par - (par - perp) * t / 45.0;
    }
    // a: from closely spaced (0) to separate plumes (1); c: from plume (0) to jet (1).
    double a = r.slb <= 0.31 ? 0.0 : (r.slb - 0.31) / 1.61;
    if (r.slb > 1.92) a = 1.0;
    double c = r.lmlb <= 0.2 ? 0.0 : (r.lmlb - 0.2) / 0.3;
    if (r.lmlb > 0.5) c = 1.0;
    double zp = 0.0;
    double zj = 0.0;
    if (F < 1.0) {
        zp = 1.2 * a + 2.6;
        zj = 0.5 * a + 2.1;
    } else {
        const double zpPerp =
            (3.3 / pow(F, 1.0 / 24.0) - 2.6 / pow(F, 1.0 / 6.0)) * a + 2.6 / pow(F, 1.0 / 6.0);
        const double zjPerp = (0.6 * a + 2.0) / pow(F, 1.0 / 8.0);
        const double zpPar = 2.8 / pow(F, 1.0 / 24.0);
        const double zjPar = (2.5 - 0.5 * a) / pow(F, 1.0 / 15.0);
        // Mirrored as for the line plume: the line through the parallel and perpendicular
        // values, continued past 90 degrees, would halve the rise at 91 and turn it negative.
        const double t = mirroredAngle(theta);
        if (t >= 45.0) {
            zp = zpPerp;
            zj = zjPerp;
        } else {
            zp = zpPar - (zpPar - zpPerp) * t / 45.0;
            zj = zjPar - (zjPar - zjPerp) * t / 45.0;
        }
    }
    return zp + (zj - zp) * c;
}

double NkgFormulas::minDilutionRatio(double F, double theta) const {
    if (F <= 0.1) return 0.97;
    const double perp = 2.19 * pow(F, 1.0 / 6.0) - 0.52;
    const double par = 1.25 * pow(F, 1.0 / 9.0);
    return perp - (perp - par) * (90.0 - theta) / 90.0;
}

double NkgFormulas::thicknessLinePlume(double F, double theta) const {
    if (F <= 0.1) return 1.8;
    if (F <= 1.0) return 2.0;
    return fromAngleAbove45(2.0 / pow(F, 1.0 / 8.0), 2.0, theta);
}

double NkgFormulas::thicknessOtherwise(double F, double theta) const {
    if (F <= 0.1) return 0.75;
    return fromAngle(F <= 10.0 ? 0.89 : 0.95, 0.82, theta);
}

double NkgFormulas::maxHeightLinePlume(double F, double theta) const {
    if (F <= 0.1) return 1.7;
    if (F <= 1.0) return 1.9;
    const double par = F <= 10.0 ? 1.9 : 2.45 / pow(F, 1.0 / 9.0);
    return fromAngleAbove45(1.9 / pow(F, 1.0 / 4.0), par, theta);
}

double NkgFormulas::mixingLengthRatio(double F, double theta) const {
    if (F < 0.1) return 2.0;
    return fromAngle(8.5 * pow(F, 1.0 / 3.0), 10.0 * pow(F, 1.0 / 6.0), theta);
}

}  // namespace difmix::nkg
