// The NKG empirical multiport model: from the case's diffuser, effluent and ambient cells it
// forms the buoyancy, momentum and stratification length scales, classifies the discharge by
// their ratios, evaluates the fitted rise height, thickness, height of the concentration
// maximum, mixing length and minimum dilution, and iterates the stratification over the rise.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "difmix/base/output_sink.h"
#include "difmix/base/run_screen.h"
#include "difmix/cases/cell_table.h"
#include "difmix/engine/guarded_power.h"

namespace difmix::nkg {

// Why NKG cannot run on a case. The texts follow kIncompatiblePrefix on one output line.
enum class Incompatibility {
    NoStratification,    // the stratification number SP is not known
    NoDensityOrCurrent,  // uw or den is not known
    NoProfile,           // no ambient row with both a depth and a density
    NegativeBuoyancy,    // the effluent is heavier than the water at the port
    UnstableAmbient,     // the water above the port is denser than at the port
    NoFiniteResult,      // a length scale or fitted value came out infinite or undefined
};

inline constexpr std::string_view kIncompatiblePrefix =
    " NKG not compatible with input conditions: ";
std::string_view reasonText(Incompatibility reason);

// The iterations over the rise height stop after this many steps without converging.
inline constexpr int kMaxIterations = 20;

struct NkgResult {
    // Inputs as used.
    double Q = 0, n = 0, d = 0, s = 0, L = 0, H = 0, u = 0, theta = 0;
    double rhoE = 0, rhoP = 0;  // specific gravities; rhoP after any raise for N
    // Fluxes, length scales and numbers (final values after the iteration). gp is the reduced
    // gravity of b, formed before any raise of rhoP.
    double gp = 0, b = 0, m = 0, uj = 0, N = 0, lb = 0, lm = 0;
    double slb = 0, lmlb = 0, F = 0, Fj = 0;
    // Results.
    double ze = 0, he = 0, zm = 0, xi = 0, Sd = 0, Sm = 0, Sfa = 0;
    bool linePlume = false;  // regime A at the end of the iteration
    bool surfacing = false;  // the surfacing branch of the iteration ran
    int steps = 0;           // iteration steps taken
    bool truncated = false;  // the iteration stopped at kMaxIterations unconverged
    bool extrapolated = false;
    // The wastefield width line, or the aspiration-dominated line when FTov <= 0.1.
    bool tovanek = false;
    double width = 0, widthDilution = 0;
};

struct NkgOutcome {
    std::optional<Incompatibility> reason;  // set: no result
    NkgResult result;
};

// Runs the model on the case in `cells` (values in unit 1). Messages of the guarded power go
// to `messages` (may be null).
NkgOutcome computeNkg(const CellTable& cells, CursorWriter* messages);

// The lines of the result block. The extrapolation warning is returned separately so that the
// writer can colour it on the screen.
inline constexpr std::string_view kExtrapolatedText =
    " Results extrapolated beyond their experimental values, may be unreliable";
std::string cautionText(int steps);

// Writes the block for case `caseNumber` (1-based) to `out`, the warning on red on the screen.
void writeNkgBlock(const NkgResult& r, int caseNumber, std::string_view title, OutputSink& out,
                   RunScreen& screen);

}  // namespace difmix::nkg
