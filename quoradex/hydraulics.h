// Flow distribution along a diffuser manifold. Starting from the closed far
// end with a trial specific energy, each port discharges according to its
// local energy and the pipe velocity arriving at it; friction, the rise of the
// pipe and diameter changes add to the energy toward the inlet. The far-end
// energy is searched until the port discharges add up to the desired flow.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "quoradex/diffuser.h"

namespace quoradex {

inline constexpr double kG = 9.807;
inline constexpr double kQuarterPi = 0.7853981634;
inline constexpr double kFlowTolerance = 0.001;  // m3/s the flow may miss Qd by
inline constexpr int kMaxPasses = 50;

// Hydraulic values at one port, as the report lists them.
struct PortValues {
    double E = 0.0;             // specific energy in the pipe at the port
    double cd = 0.0;            // discharge coefficient
    double V = 0.0;             // pipe velocity just past the port, toward the inlet
    double portVelocity = 0.0;  // q / a
    double q = 0.0;             // port discharge
    double froude = 0.0;        // densimetric Froude number of the port jet
};

// One trial of the far-end energy search.
struct Iteration {
    double Es = 0.0;  // far-end energy tried
    double R = 0.0;   // flow residual Qd - Qcalc
};

struct Solution {
    std::vector<double> f;          // friction factor of each section
    std::vector<PortValues> ports;  // ports 1..np of the last pass
    double Qcalc = 0.0;             // total flow of the last pass
    std::vector<Iteration> iterations;
};

struct SolveError {
    std::string message;
};

// Result of the port routine: discharge coefficient and pipe velocity after
// the port.
struct PortFlow {
    double cd = 0.0;
    double Vout = 0.0;
};

// b^p keeping the sign of b: -(|b|^p) for negative b, and 0 for b = 0.
double signKeepingPow(double base, double exponent);

// Darcy friction factor of a pipe from Manning's n: 124.58 n^2 / D^0.33333.
double frictionFactor(double manningN, double D);

// The far-end energy of the first pass: the velocity head of the average port
// flow through a port of the first section.
double firstFarEndEnergy(const Diffuser& diffuser);

// Solves the port equations at one port by fixed-point iteration on the pipe
// velocity after it. `guess` starts the bell-mouthed iteration (sharp-edged
// ports start from Vin). Empty when the iteration does not settle.
std::optional<PortFlow> portFlow(PortShape shape, double E, double Vin, double guess, double a,
                                 double A);

// One pass from the far end with far-end energy `Es`. `vout` carries the last
// pipe velocity between ports and passes, the first guess of the bell-mouthed
// iteration. `passNo` only names the pass in messages.
struct Pass {
    std::vector<PortValues> ports;
    double Qcalc = 0.0;
};
std::variant<Pass, SolveError> hydraulicPass(const Diffuser& diffuser, const std::vector<double>& f,
                                             double Es, double& vout, int passNo);

// The far-end energy search: runs `pass` (far-end energy, pass number) from
// `E1`, first scaling the energy by the squared flow ratio, then by secant
// steps, until the flow misses `Qd` by less than kFlowTolerance, within
// kMaxPasses passes. The result holds the last pass and every trial.
struct Search {
    Pass last;
    std::vector<Iteration> iterations;
};
using PassFunction = std::function<std::variant<Pass, SolveError>(double Es, int passNo)>;
std::variant<Search, SolveError> searchFarEndEnergy(double Qd, double E1, const PassFunction& pass);

// The whole computation: set-up, then passes until the flow misses Qd by less than
// kFlowTolerance, within kMaxPasses passes.
std::variant<Solution, SolveError> solve(const Diffuser& diffuser);

}  // namespace quoradex
