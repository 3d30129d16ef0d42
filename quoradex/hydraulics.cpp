// The hydraulic pass along the manifold, the port discharge law and the
// search for the far-end energy.
#include "quoradex/hydraulics.h"

#include <cmath>
#include <cstdio>

namespace quoradex {
namespace {

// Velocity changes smaller than this end the port iteration.
constexpr double kVelocityTolerance = 1e-6;

// A port iteration that has not settled after this many steps never will:
// the fixed point is repelling or the numbers are no longer finite.
constexpr int kMaxPortSteps = 1000;

double sq(double x) {
    return x * x;
}

std::string number(double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", value);
    return buf;
}

}  // namespace

double signKeepingPow(double base, double exponent) {
    if (base == 0.0) return 0.0;
    const double magnitude = std::exp(exponent * std::log(std::fabs(base)));
    return base < 0.0 ? -magnitude : magnitude;
}

double frictionFactor(double manningN, double D) {
    return 124.58 * sq(manningN) / std::pow(D, 0.33333);
}

double firstFarEndEnergy(const Diffuser& diffuser) {
    const double q0 = diffuser.Qd / diffuser.np;
    const double a1 = kQuarterPi * sq(diffuser.sections.front().d);
    return sq(q0 / a1) / 2 / kG;
}

std::optional<PortFlow> portFlow(PortShape shape, double E, double Vin, double guess, double a,
                                 double A) {
    // w is 1 / (2 g E); s is the jet velocity sqrt(2 g E) scaled to the pipe
    // by the area ratio, so cd * s is the velocity the port takes out of the pipe.
    const double w = 0.05098399103 / E;
    const double s = (a / A) * std::sqrt(19.614 * E);
    double V = shape == PortShape::SharpEdged ? Vin : guess;
    for (int step = 0; step < kMaxPortSteps; ++step) {
        // The discharge coefficient falls as the pipe velocity head grows
        // relative to the energy head: the jet must turn out of the pipe flow.
        const double cd = shape == PortShape::SharpEdged
                              ? 0.63 - 0.58 * sq(V) * w
                              : 0.975 * signKeepingPow(1 - sq(V) * w, 0.375);
        const double Vout = cd * s + Vin;
        if (!std::isfinite(Vout)) return std::nullopt;
        if (std::fabs(V - Vout) < kVelocityTolerance) return PortFlow{cd, Vout};
        V = Vout;
    }
    return std::nullopt;
}

std::variant<Pass, SolveError> hydraulicPass(const Diffuser& diffuser, const std::vector<double>& f,
                                             double Es, double& vout, int passNo) {
    const double gReduced = diffuser.drho * kG;
    Pass pass;
    pass.ports.reserve(static_cast<std::size_t>(diffuser.np));
    double E = Es;
    double Vin = 0.0;  // the far end is closed
    for (std::size_t i = 0; i < diffuser.sections.size(); ++i) {
        const Section& sec = diffuser.sections[i];
        const double A = kQuarterPi * sq(sec.D);
        const double a = kQuarterPi * sq(sec.d);
        const double hd = sec.dz * diffuser.drho;         // buoyancy head gained per port spacing
        const double cf = f[i] * sec.L / sec.D / 2 / kG;  // friction head per velocity squared
        const double froudeFactor = 1 / a / std::sqrt(gReduced * sec.d);
        for (int port = sec.firstPort; port <= sec.lastPort; ++port) {
            if (!(E > 0.0) || !std::isfinite(E)) {
                return SolveError{"the specific energy at port " + std::to_string(port) + " is " +
                                  number(E) + " m in pass " + std::to_string(passNo) +
                                  "; the ports cannot discharge"};
            }
            const auto flow = portFlow(diffuser.shape, E, Vin, vout, a, A);
            if (!flow) {
                return SolveError{"the discharge of port " + std::to_string(port) +
                                  " does not settle in pass " + std::to_string(passNo)};
            }
            vout = flow->Vout;
            const double q = (flow->Vout - Vin) * A;
            pass.ports.push_back(PortValues{E, flow->cd, flow->Vout, q / a, q, q * froudeFactor});
            E = E + hd + cf * sq(flow->Vout);
            pass.Qcalc = pass.Qcalc + q;
            Vin = flow->Vout;
        }
        if (i + 1 < diffuser.sections.size()) {
            // Into a pipe of another diameter: continuity changes the velocity,
            // and 0.7 of the change's velocity head is lost.
            const double Vnext = sq(sec.D / diffuser.sections[i + 1].D) * Vin;
            E = E + 0.7 * sq(Vnext - Vin) / 2 / kG;
            Vin = Vnext;
        }
    }
    return pass;
}

std::variant<Search, SolveError> searchFarEndEnergy(double Qd, double E1,
                                                    const PassFunction& pass) {
    Search search;
    double Es = E1;
    for (int j = 1;; ++j) {
        auto result = pass(Es, j);
        if (auto* error = std::get_if<SolveError>(&result)) return *error;
        search.last = std::move(std::get<Pass>(result));
        const double Qcalc = search.last.Qcalc;
        const double R = Qd - Qcalc;
        search.iterations.push_back(Iteration{Es, R});

        // The next energy is worked out before the convergence test. The flow
        // grows about as the square root of the energy, so the first
        // correction scales the energy by the squared flow ratio; after that
        // a secant through the last two trials.
        const bool converged = std::fabs(R) < kFlowTolerance;
        double next = 0.0;
        if (j == 1) {
            next = sq(Qd / Qcalc) * E1;
        } else {
            const Iteration& prev = search.iterations[static_cast<std::size_t>(j - 2)];
            const double denominator = R - prev.R;
            if (denominator != 0.0) {
                next = (prev.Es * R - Es * prev.R) / denominator;
            } else if (!converged) {
                return SolveError{"the search for the far-end energy is stuck: passes " +
                                  std::to_string(j - 1) + " and " + std::to_string(j) +
                                  " leave the same flow residual R = " + number(R) + " m3/s"};
            }
        }
        if (converged) return search;
        if (j == kMaxPasses) {
            return SolveError{"no convergence within 50 passes: the last flow residual is R = " +
                              number(R) + " m3/s"};
        }
        Es = next;
    }
}

std::variant<Solution, SolveError> solve(const Diffuser& diffuser) {
    Solution solution;
    for (const Section& sec : diffuser.sections) {
        solution.f.push_back(frictionFactor(diffuser.manningN, sec.D));
    }
    // The last pipe velocity is carried from port to port and pass to pass:
    // it starts the bell-mouthed port iteration.
    double vout = 0.0;
    const auto pass = [&](double Es, int passNo) {
        return hydraulicPass(diffuser, solution.f, Es, vout, passNo);
    };
    auto searched = searchFarEndEnergy(diffuser.Qd, firstFarEndEnergy(diffuser), pass);
    if (auto* error = std::get_if<SolveError>(&searched)) return *error;
    Search& search = std::get<Search>(searched);
    solution.ports = std::move(search.last.ports);
    solution.Qcalc = search.last.Qcalc;
    solution.iterations = std::move(search.iterations);
    return solution;
}

}  // namespace quoradex
