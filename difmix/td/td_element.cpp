// One TD element: start, the ambient at its depth, one integration step and the centre-line
// concentration of its top-hat profile.
#include "difmix/td/td_element.h"

#include <algorithm>
#include <cmath>

#include "difmix/engine/guarded_power.h"
#include "difmix/engine/seawater.h"

namespace difmix {

namespace {

using Column = std::array<double, kAmbientTableRows>;

double rowValue(const Column& column, int row) {
    return column[static_cast<std::size_t>(row)];
}

// The self-similar profile 1 - 2 r^1.5 + r^3 at the midpoints of ten rings.
std::array<double, 10> ringProfile() {
    std::array<double, 10> f{};
    for (int k = 0; k < 10; ++k) {
        const double r = 0.05 + 0.1 * k;
        f[static_cast<std::size_t>(k)] = 1 - 2 * guardedPower(r, 1.5, nullptr) + r * r * r;
    }
    return f;
}

// The first row from 2 down (0-based 1..rows-1) whose depth is at or below `z`, or `rows` when
// there is none.
int searchFirstRowBelow(const AmbientProfile& table, double z) {
    for (int row = 1; row < table.rows; ++row)
        if (rowValue(table.depth, row) >= z) return row;
    return table.rows;
}

// The lower row of the interpolation bracket for the search result `found`: below the deepest
// row the last two filled rows are extended (the run ends before it gets there, but nothing
// must ever read an empty row).
int bracketRow(const AmbientProfile& table, int found) {
    return found < table.rows ? found : std::max(table.rows, 2) - 1;
}

// Whether rows 2..rows are in depth order, so that a bracket can move row by row from where it
// was instead of searching from the top. (A table out of order is searched every time.)
bool depthsInOrder(const AmbientProfile& table) {
    if (table.rows < 2) return false;
    for (int row = 2; row < table.rows; ++row)
        if (!(rowValue(table.depth, row) >= rowValue(table.depth, row - 1))) return false;
    return true;
}

}  // namespace

double correctedE2(double e2, double db, double ua, double u) {
    if (db > 0) {
        if (ua > 0) return u >= 0 ? e2 : 0;
        return u > 0 ? 0 : -e2;
    }
    if (ua > 0) return u >= 0 ? 0 : -e2;
    return u > 0 ? 0 : e2;
}

double correctedE3(double e3, double v, double ua, double u) {
    if ((v < 0 && ua < 0 && u > 0) || (v >= 0 && ua > 0 && u < 0)) return -e3;
    return e3;
}

void AmbientBracket::set(const AmbientProfile& table, int lower) {
    const int i = lower, j = lower - 1;
    row = lower;
    top = rowValue(table.depth, j);
    span = rowValue(table.depth, i) - top;
    auto column = [&](const Column& c, Line& line) {
        line.base = rowValue(c, j);
        line.rise = rowValue(c, i) - line.base;
    };
    column(table.density, density);
    column(table.salinity, salinity);
    column(table.temperature, temperature);
    column(table.conc, conc);
    column(table.current, current);
}

// In place, so that a run's ambient is written where it is kept. A linear ambient leaves the
// salinity and temperature as they are.
[[gnu::always_inline]] inline void AmbientBracket::interpolate(double z, bool nonlinear,
                                                               AmbientAt& a) const {
    const double f = (z - top) / span;
    if (nonlinear) {
        a.temperature = temperature.base + f * temperature.rise;
        a.salinity = salinity.base + f * salinity.rise;
        a.density = sigmaT(a.salinity, a.temperature) + kDensityOffset;
    } else {
        a.density = density.base + f * density.rise + kDensityOffset;
    }
    a.conc = conc.base + f * conc.rise;
    a.current = current.base + f * current.rise;
}

AmbientAt ambientAtDepth(const AmbientProfile& table, double z, bool nonlinear) {
    AmbientBracket bracket;
    bracket.set(table, bracketRow(table, searchFirstRowBelow(table, z)));
    AmbientAt a;
    bracket.interpolate(z, nonlinear, a);
    return a;
}

void TdElement::start(const CaseValues& caseValues, const AmbientProfile& ambient, bool nonlinear) {
    cells_ = caseValues;
    profile_ = ambient;
    vars_ = TdVariables{};
    events_ = TdEvents{};
    terms_ = EntrainmentTerms{};
    sin2phi_ = 0;
    inOrder_ = depthsInOrder(profile_);
    firstBelow_ = profile_.rows;
    setBracketDepths();
    bracket_.set(profile_, bracketRow(profile_, firstBelow_));
    TdVariables& r = vars_;
    r.nonlinear = nonlinear;
    at(kTime) = 0;
    at(kX) = 0;
    r.dt = kFirstTimeStep;
    r.b = cell(kDia) / 2;
    r.h = r.b / 10;
    r.s2 = cell(kEspc) / 2;
    r.decay = cell(kDcay) / kSecondsPerDay;
    r.dz = cell(kV) * r.dt;
    r.ds = cell(kVel) * r.dt;
    updateAmbient();
    at(kDen) = cell(kDen) + kDensityOffset;
    r.rho0 = cell(kDen);
    at(kDrho) = cell(kDena) - cell(kDen);
    r.uPrev = cell(kU);
    r.vPrev = cell(kVel);
    r.v0 = cell(kVel);
    r.mass = kPi * r.b * r.b * r.h * cell(kDen);
    r.mass0 = r.mass;
    r.pollutant = cell(kEchi) * r.mass;
    r.pollutant0 = r.pollutant;
    at(kQ) = cell(kVel) * kPi * r.b * r.b;
    at(kDil) = 1;
    r.c0 = cell(kEchi);
    r.dtMax = std::max(10 * r.b / r.v0, 20.0);
    r.z1 = r.z2 = cell(kPdep);
    r.d1 = r.d2 = cell(kDia);
    r.bottomDepth = cell(kPdep) + cell(kHo);
}

void TdElement::setBracketDepths() {
    const int k = firstBelow_;
    lowerDepth_ = inOrder_ && k < profile_.rows ? rowValue(profile_.depth, k)
                                                : std::numeric_limits<double>::quiet_NaN();
    upperDepth_ =
        k > 1 ? rowValue(profile_.depth, k - 1) : -std::numeric_limits<double>::infinity();
}

// Most steps stay between the rows of the step before. (A NaN depth fails here and in the
// search.)
[[gnu::always_inline]] inline bool TdElement::inBracket(double z) const {
    return z <= lowerDepth_ && upperDepth_ < z;
}

bool TdElement::locate(double z) {
    return inBracket(z) || relocate(z);
}

bool TdElement::relocate(double z) {
    int k = firstBelow_;
    if (inOrder_) {
        // The element moves a fraction of a row per step: the bracket is where it was or next
        // to it. Rows in order make the first row at or below z the one this walk stops at.
        while (k > 1 && rowValue(profile_.depth, k - 1) >= z) --k;
        while (k < profile_.rows && !(rowValue(profile_.depth, k) >= z)) ++k;
    } else {
        k = searchFirstRowBelow(profile_, z);
    }
    if (k != firstBelow_) {
        firstBelow_ = k;
        setBracketDepths();
        const int lower = bracketRow(profile_, k);
        if (lower != bracket_.row) bracket_.set(profile_, lower);
    }
    return k < profile_.rows;
}

[[gnu::always_inline]] inline void TdElement::interpolateAmbient(double z) {
    bracket_.interpolate(z, vars_.nonlinear, vars_.ambient);
    at(kDena) = vars_.ambient.density;
    at(kUw) = vars_.ambient.current;
}

bool TdElement::locateDepth() {
    return locate(cell(kPdep));
}

void TdElement::updateAmbient() {
    const double z = cell(kPdep);
    locate(z);
    interpolateAmbient(z);
}

bool TdElement::followAmbient() {
    const double z = cell(kPdep);
    if (!locate(z)) return false;
    interpolateAmbient(z);
    return true;
}

namespace {

// The parts of a step below are inlined (always: each mode has a step of its own, so each part
// is called twice) into one body whose values stay in registers.

// The values one step works on, held in locals: loaded from the element once at the start of
// the step and stored back at its end.
struct StepValues {
    // The motion at the start of the step.
    double u, v, speed, sinT, cosT, cosP;
    // The ambient at the element's depth.
    double rhoA, ua;
    // The element.
    double z, dia, b, h, mass, dt;
    // Merging geometry: half-angle, free perimeter, projection and free area, sin(2 phi).
    double phi, fp, fc, fa, sin2phi;
};

// Overlap: the element is wider than the radius of curvature of its path.
[[gnu::always_inline]] inline void overlapTest(const StepValues& s, const TdVariables& r,
                                               TdEvents& ev) {
    if (s.sinT != 0 && r.step > 1) {
        // A straight path (kappa = 0) has no curvature: its radius comes out infinite (or NaN),
        // which b passes no more than it passes the 2b that stands for it.
        const double kappa = s.cosT - s.cosP;
        const double radius = std::fabs(r.ds * s.sinT / kappa);
        ev.overlap = s.b > radius && r.step > 5;
    }
}

// Merging geometry: neighbours cut the element at the half spacing s2. (First in the step, so
// that little is held across the calls of the trigonometric functions.)
[[gnu::always_inline]] inline void mergingGeometry(TdVariables& r, double& sin2phi) {
    const double b = r.b, s2 = r.s2;
    if (s2 <= b) {
        const double phi = std::atan(std::sqrt(b * b - s2 * s2) / s2);
        r.phi = phi;
        r.fp = 1 - 2 * phi / kPi;
        r.fc = s2 / b;
        sin2phi = std::sin(2 * phi);
        r.fa = 1 - 2 * phi / kPi + sin2phi / kPi;
    }
}

// The part of the element's side left exposed by the plume's own earlier path between the
// last two reversals.
[[gnu::always_inline]] inline double exposedFraction(const StepValues& s, const TdVariables& r) {
    const double z = s.z;
    double dOv = 0;
    if ((r.z1 < z && z < r.z2) || (r.z2 < z && z < r.z1))
        dOv = r.d1 + (z - r.z1) / (r.z2 - r.z1) * (r.d2 - r.d1);
    dOv = std::clamp(dOv, 0.0, s.dia);
    return 1 - dOv / s.dia;
}

// Whether the element lies between the last two reversal depths, where the earlier plume may
// shield it. Elsewhere (with a diameter, which a running element has) the exposed fraction is
// exactly 1 and changes nothing.
[[gnu::always_inline]] inline bool maybeShielded(const StepValues& s, const TdVariables& r) {
    const double z = s.z;
    return (std::min(r.z1, r.z2) < z && z < std::max(r.z1, r.z2)) || !(s.dia > 0);
}

// Forced entrainment over the time step of the previous step: the side, the growth of the
// radius and the curvature of the path, shielded by the earlier plume.
[[gnu::always_inline]] inline void forcedEntrainment(const StepValues& s, const TdVariables& r,
                                                     EntrainmentTerms& t) {
    const double slab = s.rhoA * s.dt * s.b * s.h;
    const double ua = s.ua;
    t.e1 = std::fabs(s.sinT) * 2 * s.fc * std::fabs(ua) * slab;
    t.e2 = correctedE2((kPi / r.ds) * std::fabs(s.cosT) * r.db * s.fp * ua * slab, r.db, ua, s.u);
    t.e3 =
        correctedE3((kPi / r.ds) * (s.b / 2) * (s.cosT - s.cosP) * s.fa * ua * slab, s.v, ua, s.u);
    if (maybeShielded(s, r)) {
        const double exposed = exposedFraction(s, r);
        t.e3 *= exposed;
        t.e1 *= exposed;
    }
    t.forced = t.e1 + t.e3 < 0 ? t.e2 : t.e1 + t.e2 + t.e3;
}

// Aspiration: shear entrainment at the velocity difference, reduced by a strong cross-flow.
// (Early in the step and from the element itself, so that little is held across the
// trigonometric functions of a cross-flow.)
[[gnu::always_inline]] inline double aspiration(const CaseValues& cells, const TdVariables& r) {
    const double u = cells[kU], speed = cells[kVel], ua = cells[kUw];
    const double sinT = cells[kV] / speed;
    const double cosT = u / speed;
    const double un = std::fabs(ua * sinT);
    const double us = cells[kA] * (ua < 0 && u >= 0 ? std::fabs(speed + ua * cosT)
                                                    : std::fabs(speed - ua * cosT));
    double w;
    if (us < un) {
        const double alpha = std::atan(std::sqrt(un / us - 1));
        w = us - (alpha / kPi) * us - (un / kPi) * (alpha == 0 ? 1 : 1 - std::sin(alpha));
    } else {
        // alpha = 0, where us - 0 us is us but for the sign of a zero, which |w| drops (or for
        // an infinite us, which leaves the entrainment undefined either way).
        w = us - un / kPi;
    }
    // (2 pi in one factor: a product by 2 is exact, so that is the same number.)
    return cells[kDena] * (2 * kPi) * r.h * r.b * std::fabs(w) * r.fp * r.dt;
}

constexpr double kLargest = std::numeric_limits<double>::max();

// Step size: dt scaled so that the mass grows by kMassGrowth, unless it would pass dt_max; the
// terms scaled with it. False when the step entrains nothing (or the time step is undefined):
// a ratio or a time step that is not above 0 and finite (one comparison each way, which a NaN
// fails as well).
[[gnu::always_inline]] inline bool scaleTimeStep(StepValues& s, double dtMax, EntrainmentTerms& t) {
    t.total = t.forced + t.aspiration;
    t.ratio = (t.total / kMassGrowth) / s.mass;
    if (!(t.ratio > 0 && t.ratio <= kLargest)) return false;
    double dt = s.dt / t.ratio;
    if (dt > dtMax) {
        t.ratio = t.ratio * dt / dtMax;
        dt = dtMax;
    }
    if (!(dt > 0 && dt <= kLargest)) return false;
    s.dt = dt;
    t.total = t.forced / t.ratio + t.aspiration / t.ratio;
    return true;
}

// The element after the step, in locals until it is stored.
struct StepResultValues {
    double u, v, speed, den, drho, dx, dz;
};

// Mixing of momentum, salt and heat (or density) with the entrained mass e, then buoyancy.
template <bool kNonlinear>
[[gnu::always_inline]] inline StepResultValues mix(const StepValues& s, double e,
                                                   const TdVariables& r, CaseValues& cells,
                                                   TdEvents& ev) {
    const double m = s.mass;
    const double m1 = m + e;
    StepResultValues n;
    n.u = (m * s.u + e * s.ua) / m1;
    if (kNonlinear) {
        cells[kT] = (m * cells[kT] + e * r.ambient.temperature) / m1;
        cells[kS] = (m * cells[kS] + e * r.ambient.salinity) / m1;
        n.den = sigmaT(cells[kS], cells[kT]) + kDensityOffset;
    } else {
        n.den = (m * cells[kDen] + e * s.rhoA) / m1;
    }
    const double drhoOld = cells[kDrho];
    n.drho = s.rhoA - n.den;
    ev.trap = drhoOld * n.drho < 0;
    n.v = m * s.v / m1 + (n.drho * kGravity / n.den) * s.dt;
    n.speed = std::sqrt(n.u * n.u + n.v * n.v);
    n.dx = n.u * s.dt;
    n.dz = n.v * s.dt;
    return n;
}

// Reversal of the vertical motion, and merging beginning (or ending) as the radius at the
// start of the step crosses s2.
[[gnu::always_inline]] inline void motionEvents(const StepValues& s, const StepResultValues& n,
                                                TdVariables& r, TdEvents& ev) {
    const double dzOld = r.dz;
    r.dz = n.dz;
    ev.reversal = dzOld * r.dz < 0;
    if (ev.reversal) ++r.reversals;
    const double mOld = r.m;
    r.m = r.s2 - s.b;
    ev.merging = r.m * mOld < 0;
}

// Radius from mass and thickness (merged, the lost segments widen the rest), thickness from
// the stretch of the path.
[[gnu::always_inline]] inline void grow(const StepValues& s, const StepResultValues& n, double m1,
                                        TdVariables& r) {
    double b = std::sqrt(m1 / n.den / kPi / s.h);
    if (r.s2 < b && s.phi != 0)  // with phi = 0 the factor is 1
        b *= std::sqrt(kPi / (kPi - 2 * s.phi + s.sin2phi));
    r.db = b - s.b;
    r.b = b;
    r.h = (n.speed / s.speed) * s.h;
}

// Pollutant: first-order decay of what is carried and of what comes in.
[[gnu::always_inline]] inline void carryPollutant(double e, double dt, TdVariables& r) {
    if (r.decay == 0) {  // the same sum without the factors of 1
        r.pollutant = r.pollutant + e * r.ambient.conc;
        return;
    }
    const double decay = std::exp(-r.decay * dt);
    r.pollutant = r.pollutant * decay + e * r.ambient.conc * decay;
}

// Contacts, with cos_t from the start of the step.
[[gnu::always_inline]] inline void contacts(const StepValues& s, double z, const TdVariables& r,
                                            TdEvents& ev) {
    ev.bottomBefore = ev.bottom;
    const double reach = std::fabs(r.b * s.cosT);
    ev.bottom = (r.bottomDepth - z) <= reach;
    ev.surface = z <= reach;
}

// Whether a step that started from a finite state and passed its time step (so that the time
// step, the ambient density and current and the entrained mass are finite) left every value
// finite, tested where one that is not can arise. A sum of these values is finite when each
// of them is; the caller tests every value of the state on its own only when it is not (a
// value is not finite, or the sum of finite values overflowed). Each of them takes up the
// others within the step: the speed a u or v that is not finite, and through v the density
// (a density difference over it), and in nonlinear mode s and t (the density comes from
// them); the diameter a radius from a division by the density or the thickness; dil an
// overflowing mass and a division by a density near 0; the concentration the pollutant mass
// and the ambient concentration. The thickness (divided by the old speed), the depth and x (a
// displacement that overflows) stand for themselves; the time cannot overflow.
[[gnu::always_inline]] inline bool surelyFinite(const CaseValues& cells, double h) {
    return std::isfinite(cells[kVel] + cells[kDia] + cells[kDil] + cells[kEchi] + cells[kPdep] +
                         cells[kX] + h);
}

// The element's values as the step finds them, after its merging geometry.
[[gnu::always_inline]] inline StepValues startOfStep(const CaseValues& cells, const TdVariables& r,
                                                     double sin2phi) {
    StepValues s;
    s.u = cells[kU];
    s.v = cells[kV];
    s.speed = cells[kVel];
    s.sinT = s.v / s.speed;
    s.cosT = s.u / s.speed;
    s.cosP = r.uPrev / r.vPrev;
    s.rhoA = cells[kDena];
    s.ua = cells[kUw];
    s.z = cells[kPdep];
    s.dia = cells[kDia];
    s.b = r.b;
    s.h = r.h;
    s.mass = r.mass;
    s.dt = r.dt;
    s.phi = r.phi;
    s.fp = r.fp;
    s.fc = r.fc;
    s.fa = r.fa;
    s.sin2phi = sin2phi;
    return s;
}

}  // namespace

// A step of a linear ambient that stays between the rows of the step before goes straight on
// (without a frame of its own); one that crossed a row first moves the bracket, and a
// nonlinear one calls the density function.
TdElement::StepResult TdElement::advance() {
    const double z = cell(kPdep);
    if (!inBracket(z) || vars_.nonlinear) return advanceWithCalls(z);
    bracket_.interpolate(z, false, vars_.ambient);
    at(kDena) = vars_.ambient.density;
    at(kUw) = vars_.ambient.current;
    return step();
}

TdElement::StepResult TdElement::advanceWithCalls(double z) {
    if (!locate(z)) return StepResult::LeftTable;
    interpolateAmbient(z);
    return step();
}

TdElement::StepResult TdElement::step() {
    // The mode holds for the whole run: a step of its own for each.
    return vars_.nonlinear ? stepIn<true>() : stepIn<false>();
}

template <bool kNonlinear>
TdElement::StepResult TdElement::stepIn() {
    TdVariables& r = vars_;
    mergingGeometry(r, sin2phi_);
    EntrainmentTerms t;
    t.aspiration = aspiration(cells_, r);
    StepValues s = startOfStep(cells_, r, sin2phi_);

    // Geometry and entrainment.
    overlapTest(s, r, events_);
    forcedEntrainment(s, r, t);
    const bool entrains = scaleTimeStep(s, r.dtMax, t);
    terms_ = t;
    if (!entrains) return StepResult::NoEntrainment;
    r.dt = s.dt;

    // Mixing, motion and growth.
    const double e = t.total;
    const double m1 = s.mass + e;
    const StepResultValues n = mix<kNonlinear>(s, e, r, cells_, events_);
    r.uPrev = s.u;
    r.vPrev = s.speed;
    r.mass = m1;
    motionEvents(s, n, r, events_);
    r.ds = n.speed * s.dt;
    grow(s, n, m1, r);
    const double z = s.z - n.dz;
    contacts(s, z, r, events_);

    // The new state into the cells.
    at(kU) = n.u;
    at(kV) = n.v;
    at(kVel) = n.speed;
    at(kDen) = n.den;
    at(kDrho) = n.drho;
    at(kTime) += s.dt;
    at(kX) += n.dx;
    at(kPdep) = z;
    at(kDil) = (m1 / r.mass0) * r.rho0 / n.den;
    at(kDia) = 2 * r.b;
    // The decay last: nothing is held across its exponential.
    carryPollutant(e, s.dt, r);
    at(kEchi) = r.pollutant / m1;
    return surelyFinite(cells_, r.h) || finiteState() ? StepResult::Done : StepResult::NotANumber;
}

bool TdElement::finiteState() const {
    const TdVariables& r = vars_;
    const double values[] = {
        r.b,        r.h,         r.mass,     r.dt,        r.pollutant, r.ambient.conc, cell(kPdep),
        cell(kU),   cell(kV),    cell(kVel), cell(kDen),  cell(kDena), cell(kUw),      cell(kDrho),
        cell(kDia), cell(kEchi), cell(kDil), cell(kTime), cell(kX)};
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return !r.nonlinear || (std::isfinite(cell(kS)) && std::isfinite(cell(kT)));
}

void TdElement::centreLineConcentration() {
    static const std::array<double, 10> kProfile = ringProfile();
    const TdVariables& r = vars_;
    const double b = r.b;
    const double ca = r.ambient.conc, ua = cell(kUw), c = cell(kEchi);
    if (c == ca) {  // no excess concentration: no profile to weigh
        at(kCLco) = std::min(ca, r.c0);
        return;
    }
    const double halfSpacing = cell(kSpc) / 2;
    const double w = halfSpacing < b ? std::sqrt(b * b - halfSpacing * halfSpacing) : 0;
    const double uc = r.v0 / cell(kDil) + ua;
    constexpr std::array<double, 2> kPeak = {3.89, 2.22};  // single and merged plumes
    std::array<double, 2> ratio{};
    for (int j = 0; j < 2; ++j) {
        const double peak = kPeak[static_cast<std::size_t>(j)];
        const double cPk = (c - ca) * peak + ca;
        const double uPk = (uc - ua) * peak + ua;
        double flux = 0, volume = 0;
        for (int k = 1; k <= 10; ++k) {
            const double f = kProfile[static_cast<std::size_t>(k - 1)];
            const double ck = (cPk - ca) * f + ca;
            const double uk = (uPk - ua) * f + ua;
            const double rk = 0.1 * k, rk1 = 0.1 * (k - 1);
            const double area = j == 0 ? kPi * (rk * rk - rk1 * rk1) : kPi * (rk - rk1);
            flux += uk * ck * area;
            volume += uk * area;
        }
        ratio[static_cast<std::size_t>(j)] = cPk / (flux / volume);
    }
    const double mix = ((b - w) / b) * ratio[0] + (w / b) * ratio[1];
    at(kCLco) = std::min(mix * (c - ca) + ca, r.c0);
}

}  // namespace difmix
