// The TD plume element: a disc of radius b and thickness h followed from the port through the
// ambient water in time steps. Each step it entrains ambient water by shear (aspiration) over
// its free perimeter and by the current through the area it presents to it, mixes momentum,
// salt and heat (or density) and pollutant, moves and grows; neighbouring elements merge once
// the radius passes half the reduced port spacing. The time step is chosen so that the element
// mass grows by a fixed fraction per step (it doubles every 100 steps).
#pragma once

#include <array>
#include <limits>

#include "difmix/base/physical_constants.h"
#include "difmix/cases/variable_catalogue.h"

namespace difmix {

inline constexpr double kMassGrowth = 0.0069555;        // 1.0069555^100 = 2
inline constexpr double kFirstTimeStep = 0.01;          // s
inline constexpr int kAmbientTableRows = kAmbientRows;  // the rows of the sheet's table

// The ambient table as a run reads it: rows 1..rows have a depth; an empty current or ambient
// concentration reads 0.
struct AmbientProfile {
    int rows = 0;
    std::array<double, kAmbientTableRows> depth{}, current{}, density{}, salinity{}, temperature{},
        conc{};  // density as sigma-t
};

// The ambient at one depth.
struct AmbientAt {
    double density = 0;  // kg/m3
    double current = 0;  // m/s, signed
    double conc = 0, salinity = 0, temperature = 0;
};

// Linear interpolation in the bracket of `depth` (the first row from 2 down whose depth is at
// or below it, and the row above), extrapolated beyond the ends. In nonlinear mode the density
// comes from the interpolated salinity and temperature.
AmbientAt ambientAtDepth(const AmbientProfile& table, double depth, bool nonlinear);

// Two neighbouring ambient rows as the interpolation reads them: the upper row's values and
// the differences to the lower row, worked out once while the element stays between them.
struct AmbientBracket {
    struct Line {
        double base = 0, rise = 0;
    };
    int row = -1;  // the lower row, 0-based
    double top = 0, span = 0;
    Line density, salinity, temperature, conc, current;

    void set(const AmbientProfile& table, int lower);
    void interpolate(double depth, bool nonlinear, AmbientAt& into) const;
};

// The forced-entrainment terms E2 (radius growth) and E3 (path curvature) as the directions
// of growth, current and element motion turn them: whether the current feeds the element's
// side or leaves it.
double correctedE2(double e2, double db, double ua, double u);
double correctedE3(double e3, double v, double ua, double u);

// Events raised by a step (read by the run driver).
struct TdEvents {
    bool trap = false;           // the density difference changed sign
    bool reversal = false;       // the vertical displacement changed sign
    bool merging = false;        // the merging measure s2 - b changed sign
    bool overlap = false;        // the radius exceeds the radius of curvature of the path
    bool overlapBefore = false;  // overlap at the end of the previous step
    bool surface = false;
    bool bottom = false;
    bool bottomBefore = false;
};

// The entrainment of the last step, for whoever wants to see it. The terms are masses for the
// time step of the previous step; the new time step scales them by 1 / ratio into `total`.
struct EntrainmentTerms {
    double e1 = 0, e2 = 0, e3 = 0;  // forced: side, radius growth, path curvature
    double forced = 0, aspiration = 0;
    double ratio = 0;  // r: the factor that scaled the time step
    double total = 0;  // the mass entrained in this step
};

// Run variables kept outside the cells.
struct TdVariables {
    double b = 0, h = 0;         // radius and thickness, m
    double mass = 0, mass0 = 0;  // kg
    double rho0 = 0, c0 = 0;
    double pollutant = 0, pollutant0 = 0;
    double dt = kFirstTimeStep, dtMax = 20;
    double ds = 0, db = 0, dz = 0;
    double uPrev = 0, vPrev = 0;             // u and speed before the last update
    double v0 = 0;                           // initial speed
    double s2 = 0;                           // half the reduced spacing
    double phi = 0, fp = 1, fc = 1, fa = 1;  // merging half-angle and fractions
    double m = 1;                            // merging measure
    double bottomDepth = 0;                  // H
    double decay = 0;                        // 1/s
    double z1 = 0, d1 = 0, z2 = 0, d2 = 0;   // depth and diameter at the last two reversals
    AmbientAt ambient;                       // at the current depth
    int step = 0;
    int reversals = 0;
    bool nonlinear = false;
};

using CaseValues = std::array<double, kVariableCount>;

class TdElement {
  public:
    enum class StepResult {
        Done,
        NoEntrainment,  // the step would entrain nothing (or the time step is undefined)
        NotANumber,     // a value of the new state is not finite
        LeftTable,      // the element has left the depths of the table: nothing was done
    };

    // Start of a run from the case's values (unit 1; `den` as sigma-t). The element works on its
    // own copy: the case is never touched.
    void start(const CaseValues& caseValues, const AmbientProfile& ambient, bool nonlinear);
    // Finds the ambient rows around the current element depth, starting from where they were
    // the step before; false when no row from 2 down is at or below it (the element has left
    // the depths of the table).
    bool locateDepth();
    // The ambient at the current element depth.
    void updateAmbient();
    // Both at once, as a run moves the element: false, with the ambient left as it was, when
    // the element has left the depths of the table.
    bool followAmbient();
    // One integration step after the driver counted it and updated the ambient.
    StepResult step();
    // The ambient at the element's depth, then the step: the two as a run does them after
    // counting the step.
    StepResult advance();
    // Whether the element's state is free of NaN and infinity.
    bool finiteState() const;
    // Sets CLco from the current state.
    void centreLineConcentration();

    double cell(VarNo v) const { return cells_[v]; }
    const CaseValues& cells() const { return cells_; }
    const TdVariables& vars() const { return vars_; }
    TdVariables& vars() { return vars_; }
    TdEvents& events() { return events_; }
    const TdEvents& events() const { return events_; }
    const EntrainmentTerms& lastTerms() const { return terms_; }

  private:
    double& at(VarNo v) { return cells_[v]; }
    bool inBracket(double depth) const;
    bool locate(double depth);
    [[gnu::noinline]] bool relocate(double depth);
    [[gnu::noinline]] StepResult advanceWithCalls(double depth);
    template <bool Nonlinear>
    StepResult stepIn();
    void interpolateAmbient(double depth);
    void setBracketDepths();

    CaseValues cells_{};
    TdVariables vars_;
    TdEvents events_;
    EntrainmentTerms terms_;
    double sin2phi_ = 0;  // sin(2 phi) of the merging half-angle now in use
    AmbientProfile profile_;
    AmbientBracket bracket_;
    int firstBelow_ = 0;    // the first row from 2 down at or below the depth, rows when none
    bool inOrder_ = false;  // rows 2 and down in depth order: the bracket moves row by row
    // The depths between which the bracket found last still holds, upper < z <= lower: no depth
    // passes (lower is NaN) when the rows are out of order or none was at or below; the first
    // bracket has no upper limit (the rows above it are extrapolated).
    double upperDepth_ = -std::numeric_limits<double>::infinity();
    double lowerDepth_ = std::numeric_limits<double>::quiet_NaN();
};

}  // namespace difmix
