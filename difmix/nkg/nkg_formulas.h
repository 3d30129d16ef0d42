// The empirical fits of the NKG multiport model: dimensionless rise height, thickness, height
// of the concentration maximum, mixing length and minimum dilution as functions of the current
// Froude number F = u^3 / b, the two length-scale ratios s/l_b and l_m/l_b and the angle theta
// between diffuser and current (degrees, 90 = perpendicular, 0 = along the diffuser).
#pragma once

#include "difmix/engine/guarded_power.h"

namespace difmix::nkg {

struct Ratios {
    double slb = 0.0;   // s / l_b, port spacing over the buoyancy length scale
    double lmlb = 0.0;  // l_m / l_b, momentum over buoyancy length scale
};

// Regime A: closely spaced, weak-momentum ports that act as a line plume.
bool isLinePlumeRegime(Ratios r);

// Results outside the range of the experiments the fits come from.
bool isExtrapolated(Ratios r, double F);

// The fitted powers go through the guarded power; `out` receives its messages (may be null).
class NkgFormulas {
  public:
    explicit NkgFormulas(CursorWriter* out) : out_(out) {}

    double riseRatio(double F, Ratios r, double theta) const;  // R = z_e / l_b
    double minDilutionRatio(double F, double theta) const;     // S_d
    double thicknessLinePlume(double F, double theta) const;   // T_A = h_e / l_b
    double thicknessOtherwise(double F, double theta) const;   // T_B = h_e / z_e
    double maxHeightLinePlume(double F, double theta) const;   // Z_A = z_m / l_b
    double mixingLengthRatio(double F, double theta) const;    // X = x_i / l_b

  private:
    double pow(double x, double y) const { return guardedPower(x, y, out_); }
    CursorWriter* out_;
};

}  // namespace difmix::nkg
