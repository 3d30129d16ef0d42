// The far-field estimate that follows an initial-dilution model: the wastefield drifts
// downstream with the far-field current and spreads by lateral turbulent diffusion (Brooks,
// 1960). Two classical solutions are tabulated side by side at the same distances: the 4/3
// power law (eddy diffusivity growing with the plume width to the power 4/3) and the constant
// eddy diffusivity. Both the TD and the NKG model call it at the end of a run.
#pragma once

#include <optional>
#include <vector>

#include "difmix/base/output_sink.h"
#include "difmix/base/run_screen.h"
#include "difmix/engine/engine_dialogue.h"

namespace difmix {

// The plume as the near-field model hands it over.
struct FarFieldStart {
    double ambientConc = 0;    // c_a: pollutant concentration of the entrained water
    double dilution = 1;       // S0: dilution at the start of the far field
    double referenceMass = 1;  // M0: the mass of one unit of dilution
    double mass = 1;           // M: mass at the start
    double pollutantMass = 0;  // P: pollutant mass at the start
    double width = 0;          // W: wastefield width, m
    double startX = 0;         // X0: starting longitudinal coordinate, m
};

// The case's far-field cells and settings, as the calling model read them.
struct FarFieldSettings {
    double fard = 0;  // dispersion coefficient alpha, m^(2/3)/s: diffusivity alpha * W^(4/3)
    double farv = 0;  // far-field current, m/s
    double dinc = 0;  // distance between rows, m
    double dmax = 0;  // largest distance, m (raised so that at least one row follows X0)
    bool cellsKnown = false;    // fard, farv, dinc and dmax are all known
    double decayPerSecond = 0;  // first-order decay rate k, 1/s
    bool askStart = false;      // Brooks input "R": ask the user for W and X0
};

struct FarFieldRow {
    double conc43 = 0, dilution43 = 0;        // 4/3 power law
    double concConst = 0, dilutionConst = 0;  // constant eddy diffusivity
    double distance = 0;                      // X, m
    double time = 0;                          // far-field travel time, s
};

struct FarFieldResult {
    bool tabulated = false;        // the table header was written (rows may still be none)
    double width = 0, startX = 0;  // W and X0 as used (after the "R" questions)
    double dmax = 0;               // the largest distance as used
    double gridStart = 0;          // the grid point the rows count from (X0 rounded down)
    FarFieldStart start;           // the plume as handed over (width and startX as asked)
    FarFieldSettings settings;     // the cells and decay the table was made with
    std::vector<FarFieldRow> rows;
    // Set when the table ended early: the line that was written.
    std::optional<std::string> stopLine;
};

// Writes the far-field block to `out`. Lines meant for the screen only go to `screen`; the
// guarded power reports through `messages`.
FarFieldResult farField(const FarFieldStart& start, const FarFieldSettings& settings,
                        OutputSink& out, MessageSide& messages, RunScreen& screen);

// The far field at one distance, evaluated there rather than read off the table: both
// dilutions from their solutions at the travel time to that distance, and both concentrations
// from the table's recursion over its grid rows before the distance and one partial step to it.
struct FarFieldAtDistance {
    double distance = 0, time = 0;
    double dilution43 = 0, dilutionEddy = 0;
    double conc43 = 0, concEddy = 0;
};

// The point at `distance` of a far field that was tabulated, for startX <= distance <= dmax;
// nothing outside that span or when the table has none.
std::optional<FarFieldAtDistance> farFieldAt(const FarFieldResult& table, double distance);

// Which of the two solutions.
enum class FarFieldMethod { PowerLaw43, ConstantEddy };

// The first distance at which the dilution of `method` reaches `dilution`, within startX..dmax:
// the first table row that reaches it brackets the crossing, which bisection then finds to
// 1e-12 relative. Nothing when the table never reaches it (or has no rows).
std::optional<double> farFieldDistanceFor(const FarFieldResult& table, FarFieldMethod method,
                                          double dilution);

// The error function for x >= 0 as the far field evaluates it: a table of erf at every 0.1
// up to 2.0, continued by a 20-point rectangle sum from the nearest table point.
double farFieldErf(double x);

}  // namespace difmix
