// Test support for the catalogue: a formula context over a plain array of values, which
// records every check and every value a formula reads, and one physically consistent case in
// which every alternative must give back the value of its target.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "difmix/cases/real48.h"
#include "difmix/cases/variable_catalogue.h"
#include "difmix/engine/alternative.h"
#include "difmix/engine/catalogue.h"
#include "difmix/engine/guarded_power.h"
#include "difmix/engine/recording_dialogue_test_support.h"
#include "difmix/engine/seawater.h"

namespace difmix::test {

// Cell values by cell number; empty cells hold the sentinel.
using Values = std::array<double, kLastCell + 1>;

inline Values emptyValues() {
    Values v;
    v.fill(kSentinel);
    return v;
}

// The port bracket as rows (1..10) above and below the port.
struct Rows {
    int above = 2;
    int below = 3;
};

class FakeContext : public FormulaContext {
  public:
    struct Check {
        double value;
        Fails kind;
        double bound;
        bool passed;
    };

    FakeContext(const Values& values, CellNo target, Rows rows = {})
        : values_(values), target_(target), rows_(rows) {}

    // The cell a run-time symbol stands for, as the engine resolves it.
    CellNo resolve(InputRef ref) const {
        const int row = ambientRow(target_);
        switch (ref) {
            case kDepthAbove:
                return depthCell(rows_.above);
            case kDepthBelow:
                return depthCell(rows_.below);
            case kDensityAbove:
                return densityCell(rows_.above);
            case kDensityBelow:
                return densityCell(rows_.below);
            case kCurrentAbove:
                return currentCell(rows_.above);
            case kCurrentBelow:
                return currentCell(rows_.below);
            case kSameRowDepth:
                return depthCell(row);
            case kSameRowCurrent:
                return currentCell(row);
            case kSameRowDensity:
                return densityCell(row);
            case kSameRowSalinity:
                return salinityCell(row);
            case kSameRowTemperature:
                return tempCell(row);
            default:
                return ref;
        }
    }

    double operator[](InputRef ref) const override {
        reads.push_back(ref);
        const CellNo c = resolve(ref);
        return c <= kLastCell ? values_[c] : kSentinel;
    }
    std::uint8_t target() const override { return target_; }

    bool check(double v, Fails kind, double bound) override {
        bool fails = false;
        switch (kind) {
            case Fails::Equal:
                fails = v == bound;
                break;
            case Fails::AtLeast:
                fails = v >= bound;
                break;
            case Fails::Above:
                fails = v > bound;
                break;
            case Fails::AtMost:
                fails = v <= bound;
                break;
            case Fails::Below:
                fails = v < bound;
                break;
        }
        checks.push_back({v, kind, bound, !fails});
        checked_ = v;
        if (fails) pending = true;
        return !fails;
    }
    double checked() const override { return checked_; }
    double power(double x, double y) override { return guardedPower(x, y, &recorder); }
    double density(double s, double t) override { return sigmaT(s, t); }
    std::optional<double> salinityFrom(double t, double sigma) override {
        const auto r = salinityFromSigmaT(t, sigma);
        if (!r && !(target_ >= salinityCell(1) && target_ <= salinityCell(10))) pending = true;
        return r;
    }
    std::optional<double> temperatureFrom(double s, double sigma) override {
        const auto r = temperatureFromSigmaT(s, sigma, previous, recorder);
        if (!r) pending = true;
        return r;
    }
    void markPending() override { pending = true; }
    EngineDialogue& dialogue() override { return recorder; }

    mutable std::vector<InputRef> reads;
    std::vector<Check> checks;
    bool pending = false;
    double previous = kSentinel;  // previous-value entry of a temperature target
    RecordingDialogue recorder;

  private:
    Values values_;
    CellNo target_;
    Rows rows_;
    double checked_ = kSentinel;
};

// The alternative numbered `number` of `target`; for the shared ambient lists, the one for the
// bracket row `role` (kAnyTarget: the only one with that number).
inline const Alternative* findAlternative(CellNo target, int number, InputRef role = kAnyTarget) {
    for (const Alternative& a : alternativesOf(target))
        if (a.number == number && (role == kAnyTarget || a.onlyWhenTargetIs == role)) return &a;
    return nullptr;
}

// Runs one alternative's formula on `values` (its inputs assumed known).
struct Run {
    std::optional<double> value;
    FakeContext context;
};
inline Run runAlternative(const Values& values, CellNo target, int number,
                          InputRef role = kAnyTarget, Rows rows = {}) {
    Run run{std::nullopt, FakeContext(values, target, rows)};
    const Alternative* a = findAlternative(target, number, role);
    if (a == nullptr || a->formula == nullptr) {
        ADD_FAILURE() << "no formula: cell " << int(target) << " alternative " << number;
        return run;
    }
    run.value = a->formula(run.context);
    return run;
}

// A 20-port diffuser whose cells all agree with each other, computed from the physical
// definitions of the derived quantities (not from the catalogue's formulas). The ambient table
// has rows at 0, 10, 40 and 60 m (and a bottom row); the port depth picks the bracket rows,
// and dena and uw are the table interpolated to it.
inline Values consistentCase(double pdep, Rows rows) {
    constexpr double pi = std::numbers::pi;
    constexpr double g = 9.807;
    Values v = emptyValues();
    v[kNp] = 20;
    v[kQ] = 0.05;
    v[kQt] = v[kNp] * v[kQ];
    v[kDia] = 0.15;
    v[kConc] = 0.81;
    v[kRdia] = v[kDia] / 0.9;
    v[kVel] = v[kQ] / (pi / 4 * v[kDia] * v[kDia]);
    v[kVang] = 30;
    v[kU] = v[kVel] * std::cos(pi / 6);
    v[kV] = v[kVel] * 0.5;
    v[kS] = 5;
    v[kT] = 22;
    v[kDen] = sigmaT(v[kS], v[kT]);
    v[kSpc] = 5;
    v[kHang] = 70;
    v[kEspc] = v[kSpc] * std::sin(70 * pi / 180);

    const double depth[] = {0, 10, 40, 60};
    const double current[] = {0.3, 0.25, 0.1, 0.05};
    const double salinity[] = {33, 34, 35, 35.5};
    const double temperature[] = {16, 14, 9, 7};
    for (int r = 1; r <= 4; ++r) {
        v[depthCell(r)] = depth[r - 1];
        v[currentCell(r)] = current[r - 1];
        v[salinityCell(r)] = salinity[r - 1];
        v[tempCell(r)] = temperature[r - 1];
        v[densityCell(r)] = sigmaT(salinity[r - 1], temperature[r - 1]);
    }
    v[depthCell(10)] = 100;
    v[currentCell(10)] = 0.02;
    v[salinityCell(10)] = 36;
    v[tempCell(10)] = 6;
    v[densityCell(10)] = sigmaT(36, 6);

    v[kPdep] = pdep;
    const double share =
        (pdep - v[depthCell(rows.above)]) / (v[depthCell(rows.below)] - v[depthCell(rows.above)]);
    const auto between = [&](CellNo up, CellNo down) { return v[up] + share * (v[down] - v[up]); };
    v[kDena] = between(densityCell(rows.above), densityCell(rows.below));
    v[kUw] = between(currentCell(rows.above), currentCell(rows.below));

    const double da1 = v[densityCell(1)];
    v[kGp] = (v[kDena] - v[kDen]) / (v[kDen] + 1000) * g;
    v[kFr] = v[kVel] / std::sqrt(v[kGp] * v[kDia]);
    v[kAk] = v[kVel] / v[kUw];
    v[kN] = std::sqrt((v[kDena] - da1) * g / (pdep * (v[kDena] + 1000)));
    v[kSP] = (v[kDena] - da1) * v[kDia] / ((v[kDena] - v[kDen]) * pdep);
    v[kBflu] = v[kGp] * v[kQ] / v[kEspc];
    v[kFTov] = std::pow(v[kUw], 3) / v[kBflu];

    // Length scales from the fluxes of momentum (M) and buoyancy (B) of one round port.
    const double m = pi / 4 * v[kDia] * v[kDia] * v[kVel] * v[kVel];
    const double b = pi / 4 * v[kDia] * v[kDia] * v[kVel] * v[kGp];
    v[kLm] = std::pow(m, 0.75) / std::sqrt(b);
    v[kLmx] = std::sqrt(m) / v[kUw];
    v[kLb] = b / std::pow(v[kUw], 3);
    v[kLtt] = std::cbrt(v[kLmx] * v[kLm] * v[kLm]);
    v[kLms] = std::pow(m / (v[kN] * v[kN]), 0.25);
    v[kLbs] = std::pow(b / std::pow(v[kN], 3), 0.25);
    return v;
}

}  // namespace difmix::test
