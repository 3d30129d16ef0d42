// One TD element: start, the ambient at its depth, one integration step and the centre-line
// concentration of its top-hat profile.
#include "difmix/td/td_element.h"

#include <algorithm>
#include <cmath>

#include "difmix/engine/guarded_power.h"
#include "difmix/engine/seawater.h"

namespace difmix {

namespace {

double lerp(const std::array<double, kAmbientTableRows>& column, int j, int i, double f) {
    return column[static_cast<std::size_t>(j)] +
           f * (column[static_cast<std::size_t>(i)] - column[static_cast<std::size_t>(j)]);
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

AmbientAt ambientAtDepth(const AmbientProfile& table, double z, bool nonlinear) {
    // Below the deepest row the last two filled rows are extended (the run ends before it
    // gets there, but nothing must ever read an empty row).
    int i = std::max(table.rows, 2) - 1;  // 0-based row index
    for (int row = 1; row < kAmbientTableRows; ++row)
        if (row < table.rows && table.depth[static_cast<std::size_t>(row)] >= z) {
            i = row;
            break;
        }
    const int j = i - 1;
    const double f =
        (z - table.depth[static_cast<std::size_t>(j)]) /
        (table.depth[static_cast<std::size_t>(i)] - table.depth[static_cast<std::size_t>(j)]);
    AmbientAt a;
    if (nonlinear) {
        a.temperature = lerp(table.temperature, j, i, f);
        a.salinity = lerp(table.salinity, j, i, f);
        a.density = sigmaT(a.salinity, a.temperature) + kDensityOffset;
    } else {
        a.density = lerp(table.density, j, i, f) + kDensityOffset;
    }
    a.conc = lerp(table.conc, j, i, f);
    a.current = lerp(table.current, j, i, f);
    return a;
}

void TdElement::start(const CaseValues& caseValues, const AmbientProfile& ambient, bool nonlinear) {
    cells_ = caseValues;
    profile_ = ambient;
    vars_ = TdVariables{};
    events_ = TdEvents{};
    terms_ = EntrainmentTerms{};
    sin2phi_ = 0;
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

void TdElement::updateAmbient() {
    vars_.ambient = ambientAtDepth(profile_, cell(kPdep), vars_.nonlinear);
    at(kDena) = vars_.ambient.density;
    at(kUw) = vars_.ambient.current;
}

TdElement::StepResult TdElement::step() {
    TdVariables& r = vars_;
    TdEvents& ev = events_;
    const double u = cell(kU), v = cell(kV), speed = cell(kVel);
    const double sinT = v / speed;
    const double cosT = u / speed;
    const double cosP = r.uPrev / r.vPrev;
    const double b = r.b, h = r.h;
    const double rhoA = cell(kDena), ua = cell(kUw);

    // Overlap: the element is wider than the radius of curvature of its path.
    if (sinT != 0 && r.step > 1) {
        const double kappa = cosT - cosP;
        const double radius = kappa == 0 ? 2 * b : std::fabs(r.ds * sinT / kappa);
        ev.overlap = b > radius && r.step > 5;
    }
    // Merging geometry: neighbours cut the element at the half spacing s2.
    if (r.s2 <= b) {
        r.phi = std::atan(std::sqrt(b * b - r.s2 * r.s2) / r.s2);
        r.fp = 1 - 2 * r.phi / kPi;
        r.fc = r.s2 / b;
        sin2phi_ = std::sin(2 * r.phi);
        r.fa = 1 - 2 * r.phi / kPi + sin2phi_ / kPi;
    }
    // Forced entrainment over the time step of the previous step.
    const double slab = rhoA * r.dt * b * h;
    EntrainmentTerms t;
    t.e1 = std::fabs(sinT) * 2 * r.fc * std::fabs(ua) * slab;
    t.e2 = correctedE2((kPi / r.ds) * std::fabs(cosT) * r.db * r.fp * ua * slab, r.db, ua, u);
    t.e3 = correctedE3((kPi / r.ds) * (b / 2) * (cosT - cosP) * r.fa * ua * slab, v, ua, u);
    // Shielding by the plume's own earlier path between the last two reversals.
    const double z = cell(kPdep);
    double dOv = 0;
    if ((r.z1 < z && z < r.z2) || (r.z2 < z && z < r.z1))
        dOv = r.d1 + (z - r.z1) / (r.z2 - r.z1) * (r.d2 - r.d1);
    dOv = std::clamp(dOv, 0.0, cell(kDia));
    const double exposed = 1 - dOv / cell(kDia);
    t.e3 *= exposed;
    t.e1 *= exposed;
    t.forced = t.e1 + t.e3 < 0 ? t.e2 : t.e1 + t.e2 + t.e3;
    // Aspiration: shear entrainment at the velocity difference, reduced by a strong cross-flow.
    const double un = std::fabs(ua * sinT);
    const double us =
        cell(kA) * (ua < 0 && u >= 0 ? std::fabs(speed + ua * cosT) : std::fabs(speed - ua * cosT));
    const double alpha = us < un ? std::atan(std::sqrt(un / us - 1)) : 0;
    const double w = us - (alpha / kPi) * us - (un / kPi) * (alpha == 0 ? 1 : 1 - std::sin(alpha));
    t.aspiration = rhoA * 2 * kPi * h * b * std::fabs(w) * r.fp * r.dt;
    // Step size: scale dt so that the mass grows by kMassGrowth, unless dt would pass dt_max.
    t.total = t.forced + t.aspiration;
    t.ratio = (t.total / kMassGrowth) / r.mass;
    if (!(t.ratio > 0) || !std::isfinite(t.ratio)) {
        terms_ = t;
        return StepResult::NoEntrainment;
    }
    double dt = r.dt / t.ratio;
    if (dt > r.dtMax) {
        t.ratio = t.ratio * dt / r.dtMax;
        dt = r.dtMax;
    }
    if (!(dt > 0) || !std::isfinite(dt)) {
        terms_ = t;
        return StepResult::NoEntrainment;
    }
    r.dt = dt;
    t.total = t.forced / t.ratio + t.aspiration / t.ratio;
    terms_ = t;
    const double e = t.total;
    const double m = r.mass;
    const double m1 = m + e;

    // Mixing of momentum, salt and heat (or density).
    r.uPrev = u;
    at(kU) = (m * u + e * ua) / m1;
    if (r.nonlinear) {
        at(kT) = (m * cell(kT) + e * r.ambient.temperature) / m1;
        at(kS) = (m * cell(kS) + e * r.ambient.salinity) / m1;
        at(kDen) = sigmaT(cell(kS), cell(kT)) + kDensityOffset;
    } else {
        at(kDen) = (m * cell(kDen) + e * rhoA) / m1;
    }
    const double drhoOld = cell(kDrho);
    at(kDrho) = rhoA - cell(kDen);
    ev.trap = drhoOld * cell(kDrho) < 0;
    // Buoyancy.
    at(kV) = m * v / m1 + (cell(kDrho) * kGravity / cell(kDen)) * dt;
    r.vPrev = speed;
    at(kVel) = std::sqrt(cell(kU) * cell(kU) + cell(kV) * cell(kV));
    r.mass = m1;
    at(kTime) += dt;
    // Reversal of the vertical motion.
    const double dzOld = r.dz;
    r.dz = cell(kV) * dt;
    ev.reversal = dzOld * r.dz < 0;
    if (ev.reversal) ++r.reversals;
    // Merging begins (or ends) when the radius at the start of the step crosses s2.
    const double mOld = r.m;
    r.m = r.s2 - b;
    ev.merging = r.m * mOld < 0;
    const double dx = cell(kU) * dt;
    r.ds = cell(kVel) * dt;
    // Radius from mass and thickness; merged, the lost segments widen the rest.
    const double bOld = r.b;
    r.b = std::sqrt(m1 / cell(kDen) / kPi / h);
    if (r.s2 < r.b && r.phi != 0)  // with phi = 0 the factor is 1
        r.b *= std::sqrt(kPi / (kPi - 2 * r.phi + sin2phi_));
    r.db = r.b - bOld;
    r.h = (cell(kVel) / r.vPrev) * h;
    at(kX) += dx;
    at(kPdep) -= r.dz;
    at(kDil) = (m1 / r.mass0) * r.rho0 / cell(kDen);
    // Pollutant: first-order decay of what is carried and of what comes in.
    const double decay = r.decay == 0 ? 1.0 : std::exp(-r.decay * dt);
    r.pollutant = r.pollutant * decay + e * r.ambient.conc * decay;
    at(kEchi) = r.pollutant / m1;
    at(kDia) = 2 * r.b;
    // Contacts, with cos_t from the start of the step.
    ev.bottomBefore = ev.bottom;
    const double reach = std::fabs(r.b * cosT);
    ev.bottom = (r.bottomDepth - cell(kPdep)) <= reach;
    ev.surface = cell(kPdep) <= reach;
    return StepResult::Done;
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
