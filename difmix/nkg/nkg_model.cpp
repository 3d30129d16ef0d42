// The NKG model run on one case and its result block.
#include "difmix/nkg/nkg_model.h"

#include <cmath>
#include <initializer_list>

#include "difmix/base/number_format.h"
#include "difmix/base/physical_constants.h"
#include "difmix/nkg/ambient_profile.h"
#include "difmix/nkg/nkg_formulas.h"

namespace difmix::nkg {

namespace {

// Added to the port's specific gravity when the column above it is uniform, so that the
// buoyancy frequency (and with it l_b) stays finite.
constexpr double kUniformRaise = 1e-5;
constexpr double kFluxAverageFactor = 1.15;
// The block is white on blue; the extrapolation warning on red.
constexpr int kTextColour = 15, kBlockBackground = 1, kWarningBackground = 4;

// The length scales of the current stratification estimate: the density difference between
// the port and the level rho0 at distance dz above it gives N.
class LengthScales {
  public:
    LengthScales(NkgResult& r, const NkgFormulas& f, CursorWriter* out) : r_(r), f_(f), out_(out) {}

    void update(double rho0, double dz) {
        if (r_.rhoP == rho0) r_.rhoP += kUniformRaise;
        const double n2 = kGravity * (r_.rhoP - rho0) / (r_.rhoP * dz);
        if (n2 < 0) unstable_ = true;  // lighter water below denser: no real N
        r_.N = std::sqrt(n2);
        r_.lb = guardedPower(r_.b, 1.0 / 3.0, out_) / r_.N;
        r_.uj = 4 * r_.Q / (kPi * r_.n * r_.d * r_.d);
        r_.m = r_.uj * r_.Q / r_.L;
        r_.lm = r_.m / guardedPower(r_.b, 2.0 / 3.0, out_);
        ratiosFrom(r_.lb);
    }
    // s / l_b and l_m / l_b for a given l_b.
    void ratiosFrom(double lb) {
        r_.slb = r_.s / lb;
        r_.lmlb = r_.lm / lb;
    }
    double rise() const { return f_.riseRatio(r_.F, {r_.slb, r_.lmlb}, r_.theta); }
    bool unstable() const { return unstable_; }

  private:
    NkgResult& r_;
    const NkgFormulas& f_;
    CursorWriter* out_;
    bool unstable_ = false;
};

// The rise height is iterated until it agrees with the stratification it implies. A
// wastefield that reaches the surface has its rise fixed at the depth and l_b adjusted to it;
// a trapped one takes N from the density at its own top. Both stop after kMaxIterations.
// No wastefield rises above the water: a surfacing iteration that did not settle (it can
// swing for ever between two states on either side of the depth) and a trapped one that
// climbed past the depth both report the rise as the depth itself.
void iterateStratification(NkgResult& r, LengthScales& scales, const AmbientProfile& profile,
                           CursorWriter* out) {
    if (r.ze >= r.H) {
        r.surfacing = true;
        while (std::fabs(r.ze - r.H) / r.H > 0.001) {
            if (r.steps == kMaxIterations) {
                r.truncated = true;
                r.ze = r.H;
                break;
            }
            ++r.steps;
            const double lb = r.H / scales.rise();
            r.lb = lb;
            scales.ratiosFrom(lb);
            r.ze = scales.rise() * lb;
        }
        r.N = guardedPower(r.b, 1.0 / 3.0, out) / r.lb;
        return;
    }
    double dz = r.H;
    while (std::fabs(dz - r.ze) / r.ze > 0.01 && r.steps < kMaxIterations) {
        ++r.steps;
        dz = r.ze;
        scales.update(profile.gravityAt(r.H - dz), dz);
        r.ze = (3 * dz + scales.rise() * r.lb) / 4;
    }
    r.truncated = std::fabs(dz - r.ze) / r.ze > 0.01;
    if (r.ze > r.H) r.ze = r.H;
}

bool allFinite(const NkgResult& r) {
    for (double v : {r.slb, r.lmlb, r.F, r.Fj, r.ze, r.he, r.zm, r.xi, r.Sm, r.Sfa, r.N, r.lb})
        if (!std::isfinite(v)) return false;
    return !r.tovanek || (std::isfinite(r.width) && std::isfinite(r.widthDilution));
}

// Dilution, wastefield thickness and height, and mixing length from the length scales.
void wastefieldResults(NkgResult& r, const NkgFormulas& f, CursorWriter* out) {
    r.Sd = f.minDilutionRatio(r.F, r.theta);
    r.Sm = r.Sd * r.L * guardedPower(r.b, 2.0 / 3.0, out) / r.Q / r.N;
    r.Sfa = kFluxAverageFactor * r.Sm;
    const Ratios ratios{r.slb, r.lmlb};
    r.linePlume = isLinePlumeRegime(ratios);
    if (r.linePlume) {
        r.he = f.thicknessLinePlume(r.F, r.theta) * r.lb;
        r.zm = f.maxHeightLinePlume(r.F, r.theta) * r.lb;
    } else {
        r.he = f.thicknessOtherwise(r.F, r.theta) * r.ze;
        r.zm = 0.67 * r.ze;
    }
    r.xi = f.mixingLengthRatio(r.F, r.theta) * r.lb;
    r.extrapolated = isExtrapolated(ratios, r.F);
}

}  // namespace

std::string_view reasonText(Incompatibility reason) {
    switch (reason) {
        case Incompatibility::NoStratification:
            return "stratification not defined";
        case Incompatibility::NoDensityOrCurrent:
            return "effluent density or current no";
        case Incompatibility::NoProfile:
            return "no ambient depth and density";
        case Incompatibility::NegativeBuoyancy:
            return "negative buoyancy";
        case Incompatibility::UnstableAmbient:
            return "ambient density not stable";
        case Incompatibility::NoFiniteResult:
            return "results not finite";
    }
    return {};
}

NkgOutcome computeNkg(const CellTable& cells, CursorWriter* out) {
    NkgOutcome outcome;
    NkgResult& r = outcome.result;
    auto refuse = [&](Incompatibility why) {
        outcome.reason = why;
        return outcome;
    };
    if (!cells.isKnown(kSP)) return refuse(Incompatibility::NoStratification);
    if (!cells.isKnown(kUw) || !cells.isKnown(kDen))
        return refuse(Incompatibility::NoDensityOrCurrent);
    const AmbientProfile profile = AmbientProfile::fromCells(cells);
    if (profile.empty()) return refuse(Incompatibility::NoProfile);

    r.Q = cells.value(kQt);
    r.n = cells.value(kNp);
    r.d = cells.value(kDia);
    r.s = 2 * cells.value(kSpc);
    r.L = (r.n / 2 - 1) * r.s;
    r.H = cells.value(kPdep);
    r.u = cells.value(kUw);
    r.theta = cells.value(kHang);
    r.rhoE = (cells.value(kDen) + 1000) / 1000;
    r.rhoP = profile.gravityAt(r.H);
    if (r.rhoP < r.rhoE) return refuse(Incompatibility::NegativeBuoyancy);

    const NkgFormulas f(out);
    r.gp = kGravity * (r.rhoP - r.rhoE) / r.rhoP;
    r.b = r.gp * r.Q / r.L;
    r.F = r.u * r.u * r.u / r.b;

    LengthScales scales(r, f, out);
    scales.update(profile.gravityAt(0), r.H);
    // The jet Froude number takes the reduced gravity of the (possibly raised) port density.
    r.Fj = r.uj / std::sqrt(kGravity * (r.rhoP - r.rhoE) / r.rhoP * r.d);
    r.ze = scales.rise() * r.lb;
    iterateStratification(r, scales, profile, out);

    wastefieldResults(r, f, out);

    r.tovanek = cells.value(kFTov) > 0.1;
    if (r.tovanek) {
        r.width = (r.n - 1) * cells.value(kEspc) + r.d;
        r.widthDilution = r.width * r.he * r.u / r.Q;
    }
    if (!allFinite(r))
        return refuse(scales.unstable() ? Incompatibility::UnstableAmbient
                                        : Incompatibility::NoFiniteResult);
    return outcome;
}

std::string cautionText(int steps) {
    std::string count = std::to_string(steps);
    if (count.size() < 3) count.insert(0, 3 - count.size(), ' ');
    return "CAUTION: convergence criterion not met after " + count + " steps.  Process truncated.";
}

void writeNkgBlock(const NkgResult& r, int caseNumber, std::string_view title, OutputSink& out,
                   RunScreen& screen) {
    std::string number = std::to_string(caseNumber);
    if (number.size() < 3) number.insert(0, 3 - number.size(), ' ');
    const auto fixed = [](double v, int w, int d) { return pascalFixed(v, w, d); };

    out.line("");
    out.line(std::string(35, ' ') + "NKG");
    out.line("");
    out.line(" Case:" + number + ": " + std::string(title));
    out.line("");
    out.line(" Lengthscale ratios are: s/lb = " + fixed(r.slb, 6, 2) +
             " lm/lb = " + fixed(r.lmlb, 6, 2));
    out.line(" Froude number, u3/b =         " + fixed(r.F, 7, 2));
    out.line(" Jet Froude number, Fj =        " + fixed(r.Fj, 5, 1));
    out.line("");
    out.line(" Rise height to top of wastefield, ze = " + fixed(r.ze, 5, 1) + " m");
    const double submergence = r.H - r.ze;
    out.line(" Wastefield submergence below surface = " +
             (submergence < 0.1 ? std::string("  0.0 m    PLUME SURFACES")
                                : fixed(submergence, 5, 1) + " m"));
    out.line(" Wastefield thickness, he =             " + fixed(r.he, 5, 1) + " m");
    out.line(" Height to level of cmax, zm =          " + fixed(r.zm, 5, 1) + " m");
    out.line(" Length of initial mixing region, xi = " + fixed(r.xi, 6, 1) + " m");
    out.line("");
    out.line(" Minimum dilution,       Sm = " + fixed(r.Sm, 7, 1));
    out.line(" Flux-average dilution, Sfa = " + fixed(r.Sfa, 7, 1) + " (" +
             fixed(kFluxAverageFactor, 5, 2) + " x Sm)");
    if (r.extrapolated) {
        screen.setColours(kTextColour, kWarningBackground);
        out.line(kExtrapolatedText);
        screen.setColours(kTextColour, kBlockBackground);
    }
    if (r.truncated) out.line(cautionText(r.steps));
    if (r.tovanek)
        out.line("Wastefield width: " + fixed(r.width, 10, 2) + "m  " +
                 " Avg. flux dilution (width*he*u/Q): " + fixed(r.widthDilution, 10, 1));
    else
        out.line(" Tovanek Fr. # < 0.1 (aspiration dominated), no avg. flux dilution formed");
}

}  // namespace difmix::nkg
