// Integral model of a round buoyant jet in a stratified, still ambient. Lengths
// are in port diameters along the path s; B carries the momentum (b3 = B^(1/3) is
// proportional to the centre-line dilution per unit of path) and C the buoyancy,
// which the density gradient G of each layer erodes. The path angle follows from
// conservation of horizontal momentum: cos = cos0 x k1 / b3^2.
#include "riscol/plume.h"

#include <algorithm>
#include <cmath>

#include "riscol/cube_root.h"

namespace riscol {
namespace {

constexpr float kGravity = 9.81f;  // m/s2
constexpr float kDegreesPerRadian = 57.2958f;
constexpr float kQuarterPi = 0.7853982f;  // port area per squared diameter
constexpr float kHalfPi = 1.5708f;        // a vertical path (rad)

// The plume's growth: its diameter is 0.308 of the path length, the centre-line dilution
// 0.245 x B^(1/3) x s, the average over the section 1.77 times the centre-line value.
constexpr float kDiameterPerPath = 0.308f;
constexpr float kCentrelineDilution = 0.245f;
constexpr float kAverageToCentreline = 1.77f;
// Erosion of the buoyancy by the stratification: dC/ds = 0.109 x s x B^(1/3) x G x sin.
constexpr float kBuoyancyErosion = 0.109f;
// Travel time over a step: 0.218 x ds x DIA / ((b3 / s at both ends) x V).
constexpr float kTravelTime = 0.218f;

// Flow establishment: its length in diameters by three laws of the densimetric Froude number
// (below 4, up to 10.24, above), the path angle at its end, and the time to cover it.
constexpr float kSlowJetLength = 2.8f;  // 2.8 F^(1/3) below F = 4
constexpr float kSlowJetFroude = 4.0f;
constexpr float kMiddleJetSlope = 0.113f;  // 0.113 F + 4 up to F = 10.24
constexpr float kMiddleJetLength = 4.0f;
constexpr float kMiddleJetFroude = 10.24f;
constexpr float kFastJetLength = 5.6f;  // 5.6 F / sqrt(F^2 + 18) above
constexpr float kFastJetFroude2 = 18.0f;
constexpr float kStartAngleFactor = 1.416667f;  // t0 = atan(1.416667 Le / F)
constexpr float kStartTimeFactor = 36.77f;      // T0 = 2 Le DIA / ((36.77 / Le^2 + 1) V)

// The state at the end of flow establishment: B = (4 / Le)^3, C = 0.25, and the momentum
// term of dB/ds, 0.75 / F^2.
constexpr float kStartMomentum = 4.0f;
constexpr float kStartBuoyancy = 0.25f;
constexpr float kMomentumGrowth = 0.75f;

// The integration step: DEPTH / (177 DIA) in a uniform ambient, else
// 0.12 x 2^(log10 |0.01 / G|) x 1.6^(log10 (F / 10)) diameters.
constexpr float kUniformStepsPerDepth = 177.0f;
constexpr float kBaseStep = 0.12f;
constexpr float kReferenceGradient = 0.01f;
constexpr float kGradientStepBase = 2.0f;
constexpr float kFroudeStepBase = 1.6f;
constexpr float kReferenceFroude = 10.0f;

// Blocking begins at nine tenths of the depth.
constexpr float kBlockingFraction = 0.9f;

struct State {
    float s, x, z, b, c;
};

struct Slope {
    float x, z, b, c;
};

// The path direction, kept between evaluations: where B is 0 the angle stays as it was.
struct Direction {
    float cos, sin;
};

bool finite(const State& y) {
    return std::isfinite(y.s) && std::isfinite(y.x) && std::isfinite(y.z) && std::isfinite(y.b) &&
           std::isfinite(y.c);
}

float cubeRoot(float b) {
    return b > 0.0f ? singleCubeRoot(b) : 0.0f;
}

class PlumeEquations {
  public:
    PlumeEquations(const InitialConditions& init) : cos0_(init.cos0), k1_(init.k1), k2_(init.k2) {}

    // The cosine of the path angle that B gives, before it is limited to 1.
    float cosine(float b) const {
        const float b3 = cubeRoot(b);
        return cos0_ * k1_ / (b3 * b3);
    }

    // Updates the direction from B; returns true when the path has become horizontal.
    bool direction(float b, Direction& dir) const { return turn(cubeRoot(b), dir); }

    // The same from b3 = B^(1/3), which the caller has at hand: the cube root is the dearest
    // part of a slope, and each is taken once.
    bool turn(float b3, Direction& dir) const {
        if (b3 <= 0.0f) return false;
        const float cs = cos0_ * k1_ / (b3 * b3);
        if (cs >= 1.0f || cs <= -1.0f) {
            // Also a cosine below -1, which a vertical start (cos0 a hair below 0) can
            // produce as B vanishes: the path cannot turn any further.
            dir = {cs >= 1.0f ? 1.0f : -1.0f, 0.0f};
            return true;
        }
        dir = {cs, std::sqrt(1.0f - cs * cs)};
        return false;
    }

    // The slopes at (s, B, C) in a layer of gradient g; `flat` records the direction the first
    // time the path turns horizontal.
    Slope slope(float s, float b, float c, float g, Direction& dir,
                std::optional<Direction>& flat) const {
        return slopeFromRoot(s, cubeRoot(b), c, g, dir, flat);
    }

    Slope slopeFromRoot(float s, float b3, float c, float g, Direction& dir,
                        std::optional<Direction>& flat) const {
        if (turn(b3, dir) && !flat) flat = dir;
        return {dir.cos, dir.sin, k2_ * s * c * dir.sin, kBuoyancyErosion * s * b3 * g * dir.sin};
    }

    // One classical fourth-order Runge-Kutta step of length h over s; b3 is y.b^(1/3).
    State step(const State& y, float b3, float h, float g, Direction& dir,
               std::optional<Direction>& flat) const {
        const float half = 0.5f * h;
        const Slope k1 = slopeFromRoot(y.s, b3, y.c, g, dir, flat);
        const Slope k2 = slope(y.s + half, y.b + half * k1.b, y.c + half * k1.c, g, dir, flat);
        const Slope k3 = slope(y.s + half, y.b + half * k2.b, y.c + half * k2.c, g, dir, flat);
        const Slope k4 = slope(y.s + h, y.b + h * k3.b, y.c + h * k3.c, g, dir, flat);
        auto advance = [h](float v, float a, float b, float c, float d) {
            return v + h * (a + 2.0f * b + 2.0f * c + d) / 6.0f;
        };
        return {y.s + h, advance(y.x, k1.x, k2.x, k3.x, k4.x), advance(y.z, k1.z, k2.z, k3.z, k4.z),
                advance(y.b, k1.b, k2.b, k3.b, k4.b), advance(y.c, k1.c, k2.c, k3.c, k4.c)};
    }

  private:
    float cos0_, k1_, k2_;
};

}  // namespace

float flowEstablishmentLength(float froude) {
    if (froude < kSlowJetFroude) return kSlowJetLength * std::cbrt(froude);
    if (froude <= kMiddleJetFroude) return kMiddleJetSlope * froude + kMiddleJetLength;
    return kFastJetLength * froude / std::sqrt(froude * froude + kFastJetFroude2);
}

std::optional<InitialConditions> initialConditions(const PlumeInput& in) {
    InitialConditions ic;
    const float dia = in.dia;
    // Flow over the area of all ports: NP times DIA squared, times pi / 4.
    ic.velocity = in.q / (static_cast<float>(in.np) * (dia * dia) * kQuarterPi);
    ic.drho0 = in.effluentDensity - densityAtDepth(*in.ambient, in.depth);
    ic.froude2 = ic.velocity * ic.velocity * in.effluentDensity / (-(dia * kGravity * ic.drho0));
    ic.froude = std::sqrt(std::fabs(ic.froude2));
    ic.le = flowEstablishmentLength(ic.froude);
    const float t0 = std::atan(kStartAngleFactor * ic.le / ic.froude);
    ic.theta0 = (in.angle / 90.0f) * (kHalfPi - t0) + t0;
    ic.cos0 = std::cos(ic.theta0);

    ic.layers = buildLayers(*in.ambient, in.depth, dia, ic.drho0);
    const float g1 = ic.layers.empty() ? 0.0f : ic.layers.front().gradient;
    if (g1 == 0.0f) {
        ic.ds = in.depth / (kUniformStepsPerDepth * dia);
    } else {
        const float ratio = std::fabs(kReferenceGradient / g1);
        ic.ds = kBaseStep * std::pow(kGradientStepBase, std::log10(ratio)) *
                std::pow(kFroudeStepBase, std::log10(ic.froude / kReferenceFroude));
    }
    const float lines = in.printInterval / (ic.ds * dia) + 0.5f;
    // At least one step per printed line; far more steps than any run takes means "never".
    ic.printEvery = std::isfinite(lines) ? static_cast<int>(std::clamp(lines, 1.0f, 1e9f)) : 1;

    ic.s = ic.le;
    ic.z = ic.le * std::sin(ic.theta0);
    ic.x = ic.le * ic.cos0;
    const float r = kStartMomentum / ic.le;
    ic.b = r * r * r;
    ic.c = kStartBuoyancy;
    ic.k1 = std::pow(ic.b, 2.0f / 3.0f);
    ic.k2 = kMomentumGrowth / ic.froude2;
    ic.t = 2.0f * ic.le * dia / ((kStartTimeFactor / (ic.le * ic.le) + 1.0f) * ic.velocity);
    while (ic.startLayer < ic.layers.size() && ic.z > ic.layers[ic.startLayer].top) {
        ++ic.startLayer;
    }

    const float values[] = {ic.velocity, ic.drho0, ic.froude2, ic.le, ic.theta0,
                            ic.ds,       ic.k1,    ic.k2,      ic.b,  ic.t};
    for (float v : values) {
        if (!std::isfinite(v)) return std::nullopt;
    }
    if (!(ic.ds > 0.0f) || !(ic.le > 0.0f) || !(ic.velocity > 0.0f)) return std::nullopt;
    return ic;
}

namespace {

State mixed(const State& a, const State& b, float f) {
    auto mix = [f](float u, float v) { return u + f * (v - u); };
    return State{mix(a.s, b.s), mix(a.x, b.x), mix(a.z, b.z), mix(a.b, b.b), mix(a.c, b.c)};
}

// One step's end, before it becomes the current point.
struct StepEnd {
    State n;
    float tn = 0;
    float h = 0;
    float rawB = 0;  // B before a negative value was set to 0
    float b3 = 0;    // the cube root of B at the step's end
    bool crossed = false;
    std::optional<Direction> flat;  // set when the path turned horizontal in this step
};

// The integration of one case from the end of flow establishment to its stop: the state, the
// layer it climbs through and the rows and events recorded on the way.
class PlumeIntegration {
  public:
    PlumeIntegration(const PlumeInput& in, const InitialConditions& init)
        : in_(in),
          init_(init),
          eq_(init),
          dia_(in.dia),
          zBlock_(kBlockingFraction * in.depth / in.dia),
          sMerge_(in.space / (kDiameterPerPath * in.dia)),
          ports_(in.np > 1),
          dir_{init.cos0, std::sin(init.theta0)},
          y_{init.s, init.x, init.z, init.b, init.c},
          b3_(cubeRoot(init.b)),
          t_(init.t),
          layer_(init.startLayer) {
        run_.init = init;
    }

    PlumeRun run() {
        if (!start()) return std::move(run_);
        int untilPrinted = init_.printEvery;  // steps left before the next printed line
        for (long step = 1; step <= kMaxSteps; ++step) {
            run_.steps = step;
            StepEnd e = integrate();
            if (!finite(e.n) || !std::isfinite(e.tn)) {
                finish(StopCode::NotFinite, y_, t_);
                return std::move(run_);
            }
            recordEvents(e);
            if (advance(e)) return std::move(run_);
            if (--untilPrinted == 0) {
                untilPrinted = init_.printEvery;
                run_.rows.push_back({RowKind::Interval, pointAt(y_, t_)});
            }
        }
        finish(StopCode::StepLimit, y_, t_);
        return std::move(run_);
    }

  private:
    PlumePoint pointAt(const State& y, float t) const {
        Direction d = dir_;
        eq_.direction(y.b, d);
        const float b3 = cubeRoot(y.b);
        PlumePoint p;
        p.time = t;
        p.s = y.s * dia_;
        p.x = y.x * dia_;
        p.depth = in_.depth - y.z * dia_;
        p.diameter = kDiameterPerPath * y.s * dia_;
        p.elevation = y.z * dia_;
        p.theta = std::atan2(d.sin, d.cos) * kDegreesPerRadian;
        p.dilutionCl = kCentrelineDilution * b3 * y.s;
        p.dilutionAve = kAverageToCentreline * p.dilutionCl;
        return p;
    }

    PlumePoint between(const State& a, float ta, const State& b, float tb, float f) const {
        return pointAt(mixed(a, b, f), ta + f * (tb - ta));
    }

    void finishAt(StopCode code, const PlumePoint& p) {
        run_.stop = code;
        run_.last = p;
        run_.rows.push_back({RowKind::Final, run_.last});
    }

    void finish(StopCode code, const State& y, float t) { finishAt(code, pointAt(y, t)); }

    // The start row and the events already true there; false when the start point is above
    // the last layer (the plume starts at the surface).
    bool start() {
        run_.rows.push_back({RowKind::Start, pointAt(y_, t_)});
        if (ports_ && y_.s >= sMerge_) {
            run_.merge = pointAt(y_, t_);
            run_.rows.push_back({RowKind::Merged, *run_.merge});
        }
        if (y_.z > zBlock_) {
            run_.blocked = true;
            run_.rows.push_back({RowKind::Blocked, pointAt(y_, t_)});
        }
        if (layer_ >= init_.layers.size()) {
            finish(StopCode::Surfaces, y_, t_);
            return false;
        }
        return true;
    }

    // One Runge-Kutta step in the current layer, repeated shorter when it would pass the
    // layer's top so that it ends on it.
    StepEnd integrate() {
        const Layer& current = init_.layers[layer_];
        const Direction before = dir_;
        StepEnd e;
        e.h = init_.ds;
        e.n = eq_.step(y_, b3_, e.h, current.gradient, dir_, e.flat);
        if (e.n.z > current.top) {
            dir_ = before;
            e.flat.reset();
            e.h = (current.top - y_.z) / (e.n.z - y_.z) * init_.ds;
            e.n = eq_.step(y_, b3_, e.h, current.gradient, dir_, e.flat);
            e.n.z = current.top;
            e.crossed = true;
        }
        e.rawB = e.n.b;
        if (e.n.b < 0.0f) e.n.b = 0.0f;
        e.b3 = cubeRoot(e.n.b);
        const float rate = b3_ / y_.s + e.b3 / e.n.s;
        e.tn = rate > 0.0f ? t_ + kTravelTime * e.h * dia_ / (rate * init_.velocity) : t_;
        return e;
    }

    // The events of a step (trapping, merging, blocking), each at its interpolated point, in
    // the order they happen; two in one step share a row where the report names both.
    void recordEvents(const StepEnd& e) {
        struct Event {
            float f;
            RowKind kind;
            PlumePoint point;
        };
        const State& n = e.n;
        const bool trapHere = !run_.trap && y_.c > 0.0f && n.c <= 0.0f;
        const bool mergeHere = ports_ && !run_.merge && n.s >= sMerge_;
        const bool blockHere = !run_.blocked && n.z > zBlock_;
        if (!trapHere && !mergeHere && !blockHere) return;  // most steps
        float fTrap = 0, fMerge = 0, fBlock = 0;
        if (trapHere) {
            fTrap = y_.c / (y_.c - n.c);
            run_.trap = between(y_, t_, n, e.tn, fTrap);
        }
        if (mergeHere) {
            fMerge = std::clamp((sMerge_ - y_.s) / (n.s - y_.s), 0.0f, 1.0f);
            run_.merge = between(y_, t_, n, e.tn, fMerge);
            run_.mergeTiming = trapHere    ? MergeTiming::SameStep
                               : run_.trap ? MergeTiming::AfterTrapping
                                           : MergeTiming::BeforeTrapping;
        }
        if (blockHere) {
            fBlock = std::clamp((zBlock_ - y_.z) / (n.z - y_.z), 0.0f, 1.0f);
            run_.blocked = true;
        }
        std::vector<Event> events;
        if (mergeHere && blockHere) {
            events.push_back({fBlock, RowKind::BlockedAndMerged, between(y_, t_, n, e.tn, fBlock)});
            if (trapHere) events.push_back({fTrap, RowKind::Trapped, *run_.trap});
        } else if (mergeHere && trapHere) {
            events.push_back({fMerge, RowKind::MergedAndTrapped, *run_.merge});
        } else {
            if (trapHere) events.push_back({fTrap, RowKind::Trapped, *run_.trap});
            if (mergeHere) events.push_back({fMerge, RowKind::Merged, *run_.merge});
            if (blockHere) {
                events.push_back({fBlock, RowKind::Blocked, between(y_, t_, n, e.tn, fBlock)});
            }
        }
        std::stable_sort(events.begin(), events.end(),
                         [](const Event& a, const Event& b) { return a.f < b.f; });
        for (const auto& event : events) run_.rows.push_back({event.kind, event.point});
    }

    // Moves to the step's end; true when the plume stopped there.
    bool advance(const StepEnd& e) {
        const State old = y_;
        const float told = t_;
        y_ = e.n;
        b3_ = e.b3;
        t_ = e.tn;
        if (e.crossed && ++layer_ >= init_.layers.size()) {
            finish(StopCode::Surfaces, y_, t_);  // the step already ends on the surface
            return true;
        }
        if (y_.b == 0.0f) {
            stopWhereVelocityVanishes(old, told, e);
            return true;
        }
        if (e.flat) {
            stopWherePathIsHorizontal(old, told, e);
            return true;
        }
        return false;
    }

    // The stop lies where B, taken linearly over the step, reaches zero.
    void stopWhereVelocityVanishes(const State& old, float told, const StepEnd& e) {
        State end = e.n;
        end.b = e.rawB;
        const float f = old.b > 0.0f && e.rawB < 0.0f ? old.b / (old.b - e.rawB) : 1.0f;
        State stop = mixed(old, end, f);
        stop.b = 0.0f;
        finishAt(StopCode::VelocityZero, pointAt(stop, told + f * (e.tn - told)));
    }

    // The stop lies where the cosine, taken linearly over the step, reaches one, or at the
    // step's end when only a stage inside the step turned horizontal. Either way the path is
    // horizontal there.
    void stopWherePathIsHorizontal(const State& old, float told, const StepEnd& e) {
        const float c0 = eq_.cosine(old.b);
        const float c1 = eq_.cosine(e.n.b);
        const float f =
            c0 < 1.0f && c1 > 1.0f && std::isfinite(c1) ? (1.0f - c0) / (c1 - c0) : 1.0f;
        PlumePoint p = between(old, told, e.n, e.tn, f);
        p.theta = std::atan2(e.flat->sin, e.flat->cos) * kDegreesPerRadian;
        finishAt(StopCode::Horizontal, p);
    }

    const PlumeInput& in_;
    const InitialConditions& init_;
    const PlumeEquations eq_;
    const float dia_;
    const float zBlock_;
    const float sMerge_;
    const bool ports_;
    Direction dir_;
    State y_;
    float b3_;  // y_.b^(1/3)
    float t_;
    std::size_t layer_;
    PlumeRun run_;
};

}  // namespace

PlumeRun runPlume(const PlumeInput& in, const InitialConditions& init) {
    return PlumeIntegration(in, init).run();
}

}  // namespace riscol
