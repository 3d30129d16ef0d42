// Integral model of a round buoyant jet in a stratified, still ambient. Lengths
// are in port diameters along the path s; B carries the momentum (b3 = B^(1/3) is
// proportional to the centre-line dilution per unit of path) and C the buoyancy,
// which the density gradient G of each layer erodes. The path angle follows from
// conservation of horizontal momentum: cos = cos0 x k1 / b3^2.
#include "riscol/plume.h"

#include <algorithm>
#include <cmath>

namespace riscol {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kDegreesPerRadian = 57.2958f;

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
    return b > 0.0f ? std::cbrt(b) : 0.0f;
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
    bool direction(float b, Direction& dir) const {
        const float b3 = cubeRoot(b);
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
        if (direction(b, dir) && !flat) flat = dir;
        const float b3 = cubeRoot(b);
        return {dir.cos, dir.sin, k2_ * s * c * dir.sin, 0.109f * s * b3 * g * dir.sin};
    }

    // One classical fourth-order Runge-Kutta step of length h over s.
    State step(const State& y, float h, float g, Direction& dir,
               std::optional<Direction>& flat) const {
        const float half = 0.5f * h;
        const Slope k1 = slope(y.s, y.b, y.c, g, dir, flat);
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
    if (froude < 4.0f) return 2.8f * std::cbrt(froude);
    if (froude <= 10.24f) return 0.113f * froude + 4.0f;
    return 5.6f * froude / std::sqrt(froude * froude + 18.0f);
}

std::optional<InitialConditions> initialConditions(const PlumeInput& in) {
    InitialConditions ic;
    const float dia = in.dia;
    // Flow over the area of all ports: NP times DIA squared, times pi / 4.
    ic.velocity = in.q / (static_cast<float>(in.np) * (dia * dia) * 0.7853982f);
    ic.drho0 = in.effluentDensity - densityAtDepth(*in.ambient, in.depth);
    ic.froude2 = ic.velocity * ic.velocity * in.effluentDensity / (-(dia * kGravity * ic.drho0));
    ic.froude = std::sqrt(std::fabs(ic.froude2));
    ic.le = flowEstablishmentLength(ic.froude);
    const float t0 = std::atan(1.416667f * ic.le / ic.froude);
    ic.theta0 = (in.angle / 90.0f) * (1.5708f - t0) + t0;
    ic.cos0 = std::cos(ic.theta0);

    ic.layers = buildLayers(*in.ambient, in.depth, dia, ic.drho0);
    const float g1 = ic.layers.empty() ? 0.0f : ic.layers.front().gradient;
    if (g1 == 0.0f) {
        ic.ds = in.depth / (177.0f * dia);
    } else {
        const float ratio = std::fabs(0.01f / g1);
        ic.ds = 0.12f * std::pow(2.0f, std::log10(ratio)) *
                std::pow(1.6f, std::log10(ic.froude / 10.0f));
    }
    const float lines = in.printInterval / (ic.ds * dia) + 0.5f;
    // At least one step per printed line; far more steps than any run takes means "never".
    ic.printEvery = std::isfinite(lines) ? static_cast<int>(std::clamp(lines, 1.0f, 1e9f)) : 1;

    ic.s = ic.le;
    ic.z = ic.le * std::sin(ic.theta0);
    ic.x = ic.le * ic.cos0;
    const float r = 4.0f / ic.le;
    ic.b = r * r * r;
    ic.c = 0.25f;
    ic.k1 = std::pow(ic.b, 2.0f / 3.0f);
    ic.k2 = 0.75f / ic.froude2;
    ic.t = 2.0f * ic.le * dia / ((36.77f / (ic.le * ic.le) + 1.0f) * ic.velocity);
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

PlumeRun runPlume(const PlumeInput& in, const InitialConditions& init) {
    PlumeRun run;
    run.init = init;
    const PlumeEquations eq(init);
    const float dia = in.dia;
    const float zBlock = 0.9f * in.depth / dia;
    const float sMerge = in.space / (0.308f * dia);
    const bool ports = in.np > 1;

    Direction dir{init.cos0, std::sin(init.theta0)};
    auto pointAt = [&](const State& y, float t) {
        Direction d = dir;
        eq.direction(y.b, d);
        const float b3 = cubeRoot(y.b);
        PlumePoint p;
        p.time = t;
        p.s = y.s * dia;
        p.x = y.x * dia;
        p.depth = in.depth - y.z * dia;
        p.diameter = 0.308f * y.s * dia;
        p.elevation = y.z * dia;
        p.theta = std::atan2(d.sin, d.cos) * kDegreesPerRadian;
        p.dilutionCl = 0.245f * b3 * y.s;
        p.dilutionAve = 1.77f * p.dilutionCl;
        return p;
    };
    auto mixed = [](const State& a, const State& b, float f) {
        auto mix = [f](float u, float v) { return u + f * (v - u); };
        return State{mix(a.s, b.s), mix(a.x, b.x), mix(a.z, b.z), mix(a.b, b.b), mix(a.c, b.c)};
    };
    auto between = [&](const State& a, float ta, const State& b, float tb, float f) {
        return pointAt(mixed(a, b, f), ta + f * (tb - ta));
    };
    auto finishAt = [&](StopCode code, const PlumePoint& p) {
        run.stop = code;
        run.last = p;
        run.rows.push_back({RowKind::Final, run.last});
    };
    auto finish = [&](StopCode code, const State& y, float t) { finishAt(code, pointAt(y, t)); };

    State y{init.s, init.x, init.z, init.b, init.c};
    float t = init.t;
    run.rows.push_back({RowKind::Start, pointAt(y, t)});
    if (ports && y.s >= sMerge) {
        run.merge = pointAt(y, t);
        run.rows.push_back({RowKind::Merged, *run.merge});
    }
    if (y.z > zBlock) {
        run.blocked = true;
        run.rows.push_back({RowKind::Blocked, pointAt(y, t)});
    }
    std::size_t layer = init.startLayer;
    if (layer >= init.layers.size()) {
        finish(StopCode::Surfaces, y, t);
        return run;
    }

    for (long step = 1; step <= kMaxSteps; ++step) {
        run.steps = step;
        const Layer& current = init.layers[layer];
        const Direction before = dir;
        std::optional<Direction> flat;  // set when the path turned horizontal in this step
        float h = init.ds;
        State n = eq.step(y, h, current.gradient, dir, flat);
        bool crossed = false;
        if (n.z > current.top) {
            // Repeat the step, shortened so that it ends on the layer top.
            dir = before;
            flat.reset();
            h = (current.top - y.z) / (n.z - y.z) * init.ds;
            n = eq.step(y, h, current.gradient, dir, flat);
            n.z = current.top;
            crossed = true;
        }
        const float rawB = n.b;
        if (n.b < 0.0f) n.b = 0.0f;
        const float rate = cubeRoot(y.b) / y.s + cubeRoot(n.b) / n.s;
        const float tn = rate > 0.0f ? t + 0.218f * h * dia / (rate * init.velocity) : t;
        if (!finite(n) || !std::isfinite(tn)) {
            finish(StopCode::NotFinite, y, t);
            return run;
        }

        // Events of this step, each at its interpolated point, in the order they happen.
        struct Event {
            float f;
            RowKind kind;
            PlumePoint point;
        };
        std::vector<Event> events;
        const bool trapHere = !run.trap && y.c > 0.0f && n.c <= 0.0f;
        const bool mergeHere = ports && !run.merge && n.s >= sMerge;
        const bool blockHere = !run.blocked && n.z > zBlock;
        float fTrap = 0, fMerge = 0, fBlock = 0;
        if (trapHere) {
            fTrap = y.c / (y.c - n.c);
            run.trap = between(y, t, n, tn, fTrap);
        }
        if (mergeHere) {
            fMerge = std::clamp((sMerge - y.s) / (n.s - y.s), 0.0f, 1.0f);
            run.merge = between(y, t, n, tn, fMerge);
            run.mergeTiming = trapHere   ? MergeTiming::SameStep
                              : run.trap ? MergeTiming::AfterTrapping
                                         : MergeTiming::BeforeTrapping;
        }
        if (blockHere) {
            fBlock = std::clamp((zBlock - y.z) / (n.z - y.z), 0.0f, 1.0f);
            run.blocked = true;
        }
        if (mergeHere && blockHere) {
            events.push_back({fBlock, RowKind::BlockedAndMerged, between(y, t, n, tn, fBlock)});
            if (trapHere) events.push_back({fTrap, RowKind::Trapped, *run.trap});
        } else if (mergeHere && trapHere) {
            events.push_back({fMerge, RowKind::MergedAndTrapped, *run.merge});
        } else {
            if (trapHere) events.push_back({fTrap, RowKind::Trapped, *run.trap});
            if (mergeHere) events.push_back({fMerge, RowKind::Merged, *run.merge});
            if (blockHere) {
                events.push_back({fBlock, RowKind::Blocked, between(y, t, n, tn, fBlock)});
            }
        }
        std::stable_sort(events.begin(), events.end(),
                         [](const Event& a, const Event& b) { return a.f < b.f; });
        for (const auto& e : events) run.rows.push_back({e.kind, e.point});

        const State old = y;
        const float told = t;
        y = n;
        t = tn;
        if (crossed && ++layer >= init.layers.size()) {
            finish(StopCode::Surfaces, y, t);  // the step already ends on the surface
            return run;
        }
        if (y.b == 0.0f) {
            // The stop lies where B, taken linearly over the step, reaches zero.
            State end = n;
            end.b = rawB;
            const float f = old.b > 0.0f && rawB < 0.0f ? old.b / (old.b - rawB) : 1.0f;
            State stop = mixed(old, end, f);
            stop.b = 0.0f;
            finishAt(StopCode::VelocityZero, pointAt(stop, told + f * (tn - told)));
            return run;
        }
        if (flat) {
            // The stop lies where the cosine, taken linearly over the step, reaches one, or at
            // the step's end when only a stage inside the step turned horizontal. Either way the
            // path is horizontal there.
            const float c0 = eq.cosine(old.b);
            const float c1 = eq.cosine(n.b);
            const float f =
                c0 < 1.0f && c1 > 1.0f && std::isfinite(c1) ? (1.0f - c0) / (c1 - c0) : 1.0f;
            PlumePoint p = between(old, told, n, tn, f);
            p.theta = std::atan2(flat->sin, flat->cos) * kDegreesPerRadian;
            finishAt(StopCode::Horizontal, p);
            return run;
        }
        if (step % init.printEvery == 0) run.rows.push_back({RowKind::Interval, pointAt(y, t)});
    }
    finish(StopCode::StepLimit, y, t);
    return run;
}

}  // namespace riscol
