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

    const float b13 = std::pow(out.b, 1.0f / 3.0f);
    const float theta = foldedAngle(in.hang);
    const float q = out.q;
    // Dilution gained per metre of rise. Without a current (or against it) the plume
    // takes the stagnant line-plume value, which is also the limit of the first piece
    // of the table as the current vanishes.
    auto sigmaAt = [&](float u) {
        if (u > 0.0f) return in.saSm * u * dilutionFunction(u * u * u / out.b, theta) / q;
        return 0.27f * in.saSm * b13 / q;
    };

    // At the port nothing is entrained yet: the dilution integral starts at 0. The plume
    // "before" the first sub-step is pure effluent, which is what the trapping
    // interpolation needs if the plume is trapped right away.
    State old;
    old.rhoA = out.rhoPort;
    old.rhoP = in.rho0;
    old.sigma = sigmaAt(u0);
    float integral = 0.0f;  // integral of sigma x ambient density over the rise

    for (std::size_t j = 0; j + 1 < levels.size(); ++j) {
        const Level& lo = levels[j];
        const Level& hi = levels[j + 1];
        const float thickness = hi.height - lo.height;
        if (!(thickness > 0.0f)) continue;  // two lines at one depth: no layer between them
        const float gradRho = (hi.density - lo.density) / thickness;
        const float gradU = (hi.current - lo.current) / thickness;
        const int n = subStepCount(thickness, in.step);
        const float h = thickness / static_cast<float>(n);
        for (int k = 0; k < n; ++k) {
            ++out.subSteps;
            State now;
            now.z = old.z + h;
            now.rhoA = lo.density + gradRho * (now.z - lo.height);
            const float u = lo.current + gradU * (now.z - lo.height);
            now.sigma = sigmaAt(u);
            integral += (old.sigma * old.rhoA + now.sigma * now.rhoA) * h / 2.0f;
            now.sd = old.sd + (old.sigma + now.sigma) * h / 2.0f;
            // Mixture of one part effluent with (Sd - 1) parts of the mean entrained water.
            now.rhoP = ((integral / now.sd) * (now.sd - 1.0f) + in.rho0) / now.sd;
            if (now.rhoP >= now.rhoA) {
                const float gA = (now.rhoA - old.rhoA) / h;
                const float gP = (now.rhoP - old.rhoP) / h;
                const float r = ((old.rhoP - old.rhoA) / (gA - gP)) / h;
                out.outcome = PlumeOutcome::Trapped;
                out.trapDepth = in.pdep - (old.z + r * h);
                out.dilution = (1.0f - r) * old.sd + r * now.sd;
                return out;
            }
            old = now;
        }
    }
    out.outcome = PlumeOutcome::Surfaces;
    out.trapDepth = 0.0f;
    out.dilution = old.sd;
    return out;
}

}  // namespace treva
