// Line-plume integration layer by layer: the trapezoidal rule for the dilution and the
// entrained-density integral, and linear interpolation of the trapping level inside
// the sub-step where the plume density first reaches the ambient density.
#include "treva/line_plume.h"

#include <cmath>
#include <limits>

#include "batchcommon/seawater.h"
#include "treva/dilution_table.h"

namespace treva {

using batch::seawaterDensity;
namespace {

constexpr float kGravity = 9.81f;
constexpr int kMaxSubSteps = 500;

// A level of the profile above the port: height (m), density (g/cm3), current (m/s).
struct Level {
    float height;
    float density;
    float current;
};

// The port level followed by the ambient lines above the port, shallowest last.
// `port` is the index of the first line not shallower than the port.
std::vector<Level> levelsAbovePort(const PlumeInput& in, std::span<const AmbientLine> lines,
                                   std::span<const float> density, std::size_t port,
                                   float rhoPort) {
    std::vector<Level> levels;
    levels.reserve(port + 1);
    levels.push_back({0.0f, rhoPort, lines[port].current});
    for (std::size_t i = port; i-- > 0;) {
        levels.push_back({in.pdep - lines[i].depth, density[i], lines[i].current});
    }
    return levels;
}

// The plume's state at the end of a sub-step.
struct State {
    float z = 0.0f;      // height above the port (m)
    float sd = 0.0f;     // dilution
    float rhoA = 0.0f;   // ambient density at z
    float rhoP = 0.0f;   // plume density
    float sigma = 0.0f;  // dilution gradient (per m)
};

}  // namespace

float effluentDensity(float s, float t) {
    return t == 0.0f ? s : seawaterDensity(s, t);
}

PlumeInput plumeInput(const TrevaCase& k) {
    PlumeInput in;
    in.qt = k.qt;
    in.np = k.np;
    in.space = k.space;
    in.hang = k.hang;
    in.pdep = k.pdep;
    in.saSm = k.saSm;
    in.step = k.step;
    in.rho0 = effluentDensity(k.s, k.t);
    return in;
}

bool salinityHoldsDensity(std::span<const AmbientLine> lines) {
    return !lines.empty() && lines.back().temperature == 0.0f;
}

std::vector<float> ambientDensities(std::span<const AmbientLine> lines) {
    const bool direct = salinityHoldsDensity(lines);
    std::vector<float> out;
    out.reserve(lines.size());
    for (const AmbientLine& l : lines) {
        out.push_back(direct ? l.salinity : seawaterDensity(l.salinity, l.temperature));
    }
    return out;
}

float checkDensityAtPort(std::span<const AmbientLine> lines, float pdep) {
    if (lines.empty()) return 0.0f;
    std::size_t k = 1;
    while (k < lines.size() && lines[k].depth < pdep) ++k;
    if (k >= lines.size()) k = lines.size() - 1;  // port below the profile: deepest line
    const AmbientLine& deep = lines[k];
    float s = deep.salinity;
    float t = deep.temperature;
    if (k > 0 && deep.depth != lines[k - 1].depth) {
        const AmbientLine& up = lines[k - 1];
        const float w = (pdep - up.depth) / (deep.depth - up.depth);
        s = up.salinity + (deep.salinity - up.salinity) * w;
        t = up.temperature + (deep.temperature - up.temperature) * w;
    }
    return deep.temperature == 0.0f ? s : seawaterDensity(s, t);
}

int subStepCount(float thickness, float step) {
    float n = thickness / step;
    if (!(n <= static_cast<float>(kMaxSubSteps))) n = static_cast<float>(kMaxSubSteps);
    if (!(n >= 1.0f)) n = 1.0f;
    return static_cast<int>(n);
}

namespace {

// Dilution gained per metre of rise at a current u. Without a current (or against it) the
// plume takes the stagnant line-plume value, which is also the limit of the first piece of
// the table as the current vanishes.
class DilutionRate {
  public:
    DilutionRate(const PlumeInput& in, float q, float b)
        : saSm_(in.saSm),
          q_(q),
          b_(b),
          b13_(std::pow(b, 1.0f / 3.0f)),
          theta_(foldedAngle(in.hang)) {}

    float operator()(float u) const {
        if (u > 0.0f) return saSm_ * u * dilutionFunction(u * u * u / b_, theta_) / q_;
        return kStagnantDilution * saSm_ * b13_ / q_;
    }

  private:
    static constexpr float kStagnantDilution = 0.27f;
    float saSm_, q_, b_, b13_, theta_;
};

// The rise through the levels above the port, sub-step by sub-step with the trapezoidal rule,
// until the plume is as dense as the water around it (trapped) or reaches the surface.
class Rise {
  public:
    Rise(const PlumeInput& in, const DilutionRate& rate, float rhoPort, float u0)
        : in_(in), rate_(rate) {
        // At the port nothing is entrained yet: the dilution integral starts at 0. The plume
        // "before" the first sub-step is pure effluent, which is what the trapping
        // interpolation needs if the plume is trapped right away.
        old_.rhoA = rhoPort;
        old_.rhoP = in.rho0;
        old_.sigma = rate_(u0);
    }

    void run(const std::vector<Level>& levels, PlumeResult& out) {
        for (std::size_t j = 0; j + 1 < levels.size(); ++j) {
            if (layer(levels[j], levels[j + 1], out)) return;
        }
        out.outcome = PlumeOutcome::Surfaces;
        out.trapDepth = 0.0f;
        out.dilution = old_.sd;
    }

  private:
    // The sub-steps of one layer; true when the plume was trapped in it.
    bool layer(const Level& lo, const Level& hi, PlumeResult& out) {
        const float thickness = hi.height - lo.height;
        if (!(thickness > 0.0f)) return false;  // two lines at one depth: no layer between them
        const float gradRho = (hi.density - lo.density) / thickness;
        const float gradU = (hi.current - lo.current) / thickness;
        const int n = subStepCount(thickness, in_.step);
        const float h = thickness / static_cast<float>(n);
        for (int k = 0; k < n; ++k) {
            ++out.subSteps;
            State now;
            now.z = old_.z + h;
            now.rhoA = lo.density + gradRho * (now.z - lo.height);
            now.sigma = rate_(lo.current + gradU * (now.z - lo.height));
            integral_ += (old_.sigma * old_.rhoA + now.sigma * now.rhoA) * h / 2.0f;
            now.sd = old_.sd + (old_.sigma + now.sigma) * h / 2.0f;
            // Mixture of one part effluent with (Sd - 1) parts of the mean entrained water.
            now.rhoP = ((integral_ / now.sd) * (now.sd - 1.0f) + in_.rho0) / now.sd;
            if (now.rhoP >= now.rhoA) {
                trapped(now, h, out);
                return true;
            }
            old_ = now;
        }
        return false;
    }

    // The trapping level, interpolated inside the sub-step where the plume density reaches
    // the ambient density.
    void trapped(const State& now, float h, PlumeResult& out) const {
        const float gA = (now.rhoA - old_.rhoA) / h;
        const float gP = (now.rhoP - old_.rhoP) / h;
        const float r = ((old_.rhoP - old_.rhoA) / (gA - gP)) / h;
        out.outcome = PlumeOutcome::Trapped;
        out.trapDepth = in_.pdep - (old_.z + r * h);
        out.dilution = (1.0f - r) * old_.sd + r * now.sd;
    }

    const PlumeInput& in_;
    const DilutionRate& rate_;
    State old_;
    float integral_ = 0.0f;  // integral of sigma x ambient density over the rise
};

}  // namespace

PlumeResult computeLinePlume(const PlumeInput& in, std::span<const AmbientLine> lines,
                             std::span<const float> density) {
    PlumeResult out;
    // The port bracket: the first line not shallower than the port and the line above it.
    std::size_t port = 0;
    while (port < lines.size() && lines[port].depth < in.pdep) ++port;
    if (port == 0 || port >= lines.size() || density.size() != lines.size()) return out;

    const AmbientLine& up = lines[port - 1];
    const AmbientLine& down = lines[port];
    out.rhoPort = density[port - 1] + (density[port] - density[port - 1]) * (in.pdep - up.depth) /
                                          (down.depth - up.depth);

    const float length = (static_cast<float>(in.np) - 1.0f) * in.space;
    out.q = in.qt / length;
    if (!(out.q > 0.0f) || !std::isfinite(out.q)) {
        out.froude = std::numeric_limits<float>::quiet_NaN();  // not computed
        out.outcome = PlumeOutcome::NoFlow;
        return out;
    }
    if (!(in.rho0 > 0.0f)) {
        out.outcome = PlumeOutcome::BadEffluentDensity;
        return out;
    }
    const float gPrime = kGravity * (out.rhoPort - in.rho0) / in.rho0;
    out.b = gPrime * out.q;
    const std::vector<Level> levels = levelsAbovePort(in, lines, density, port, out.rhoPort);
    const float u0 = levels.front().current;
    if (!(out.b > 0.0f) || !std::isfinite(out.b)) {
        // No buoyancy flux: the Froude number has no finite value.
        out.froude = std::numeric_limits<float>::infinity();
        out.outcome = PlumeOutcome::NoBuoyancy;
        return out;
    }
    out.froude = u0 * u0 * u0 / out.b;
    const DilutionRate rate(in, out.q, out.b);
    Rise(in, rate, out.rhoPort, u0).run(levels, out);
    return out;
}

}  // namespace treva
