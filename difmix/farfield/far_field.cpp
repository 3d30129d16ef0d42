// The far-field table: a distance grid from the end of the near field, and at each distance
// the dilution of the two diffusion solutions, the mass each has entrained and the pollutant
// concentration after decay.
#include "difmix/farfield/far_field.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "difmix/base/number_format.h"
#include "difmix/base/physical_constants.h"
#include "difmix/base/screen_rows.h"
#include "difmix/base/text_util.h"
#include "difmix/cases/variable_catalogue.h"
#include "difmix/engine/guarded_power.h"

namespace difmix {

namespace {

// erf at 0.0, 0.1, ..., 2.0 to four decimals.
constexpr std::array<double, 21> kErfTable = {
    0,      0.1125, 0.2227, 0.3286, 0.4284, 0.5205, 0.6038, 0.6778, 0.7421, 0.7969, 0.8427,
    0.8802, 0.9103, 0.934,  0.9522, 0.9661, 0.9763, 0.9837, 0.989,  0.9927, 0.9953};

constexpr std::string_view kBanner = "FARFIELD CALCULATION (based on Brooks, 1960, see guide)";
constexpr std::string_view kMissing =
    "far vel, far inc, or far dis missing for farfield simulation";
constexpr std::string_view kNotPositive =
    "far dif and far inc must be above 0 for farfield simulation";
constexpr std::string_view kNotANumber = "Farfield calculation stopped: a result is not a number";
constexpr std::string_view kNoProgress =
    "Farfield calculation stopped: far inc too small for the distances";
// More rows than any table is read for: a far dis that is a huge multiple of far inc would
// otherwise print for ever.
constexpr std::size_t kMaxRows = 10000;
constexpr std::string_view kTooManyRows =
    "Farfield calculation stopped after 10000 rows: far dis too large for far inc";
constexpr std::string_view kWidthPrompt = "Input wastefield width: ";
constexpr std::string_view kStartPrompt = "Input starting longitudinal coordinate: ";

std::string_view xUnit() {
    return kCatalogue[kX].units[0];
}

// One of the "R" questions: the user edits the value's text; a text that is not a number
// keeps the value that was passed in.
double askValue(RunScreen& screen, std::string_view prompt, bool beep, double value,
                std::string& edited) {
    edited = screen.editAnswer(prompt, beep, removeBlanks(pascalFixed(value, 10, 2)));
    const std::optional<double> typed = parseReal(edited);
    return typed ? *typed : value;
}

// The first grid point: the largest multiple of dinc not above x0 (0 for a negative x0),
// found as the smallest n >= 1 with dinc * n > x0. Nothing when the count does not fit.
std::optional<double> gridStart(double x0, double dinc) {
    const double ratio = x0 / dinc;
    if (!std::isfinite(ratio) || ratio > 1e15) return std::nullopt;
    double n = std::max(1.0, std::floor(ratio));
    while (n > 1 && dinc * (n - 1) > x0) n -= 1;
    while (!(dinc * n > x0)) n += 1;
    return dinc * (n - 1);
}

struct Method {
    double dilution, previous, mass, pollutant, conc;
};

// Mass entrained since the last row and the pollutant it carries: the carried pollutant decays
// over the step, the entrained ambient pollutant over the whole far-field time.
void entrain(Method& m, double dilution, const FarFieldStart& s, double k, double dt, double t) {
    m.dilution = dilution;
    const double dM = (m.dilution - m.previous) * s.referenceMass;
    m.mass += dM;
    m.pollutant = m.pollutant * std::exp(-k * dt) + dM * s.ambientConc * std::exp(-k * t);
    m.conc = m.pollutant / m.mass;
    m.previous = m.dilution;
}

// The two solutions after the travel time t: the wastefield of width W spreads with the
// diffusivity fard * W^(4/3), growing with its width (4/3 law) or staying as it was.
struct Solutions {
    double w = 0, w43 = 0, fard = 0, s0 = 1;

    double law(double t, CursorWriter* messages) const {
        const double spread = guardedPower(1 + 8 * fard * w43 * t / (w * w), 3, messages);
        return s0 / farFieldErf(std::sqrt(1.5 / (spread - 1)));
    }
    double eddy(double t) const {
        return s0 / farFieldErf(std::sqrt(w * w / (16 * fard * w43 * t)));
    }
};

// The table's recursion from the start of the far field: each advance moves the wastefield to
// a new distance and adds what both solutions entrained on the way.
class FarFieldMarch {
  public:
    FarFieldMarch(const FarFieldStart& start, const FarFieldSettings& settings, double width,
                  double startX, CursorWriter* messages)
        : start_(start),
          farv_(settings.farv),
          k_(settings.decayPerSecond),
          xPrev_(startX),
          messages_(messages) {
        solutions_.w = width;
        solutions_.w43 = guardedPower(width, 4.0 / 3.0, messages);
        solutions_.fard = settings.fard;
        solutions_.s0 = start.dilution;
        law_ = Method{start.dilution, start.dilution, start.mass, start.pollutantMass,
                      start.pollutantMass / start.mass};
        eddy_ = law_;
    }

    FarFieldRow advance(double x) {
        const double dt = (x - xPrev_) / farv_;
        t_ += dt;
        xPrev_ = x;
        entrain(law_, solutions_.law(t_, messages_), start_, k_, dt, t_);
        entrain(eddy_, solutions_.eddy(t_), start_, k_, dt, t_);
        return FarFieldRow{law_.conc, law_.dilution, eddy_.conc, eddy_.dilution, x, t_};
    }

  private:
    FarFieldStart start_;
    double farv_, k_, xPrev_;
    CursorWriter* messages_;
    Solutions solutions_;
    Method law_{}, eddy_{};
    double t_ = 0;
};

bool finite(const FarFieldRow& r) {
    return std::isfinite(r.conc43) && std::isfinite(r.dilution43) && std::isfinite(r.concConst) &&
           std::isfinite(r.dilutionConst) && std::isfinite(r.distance) && std::isfinite(r.time);
}

// One row of the table, its numbers appended to one buffer.
std::string rowText(const FarFieldRow& r) {
    std::string row;
    row.reserve(66);
    appendNumber(row, r.conc43, 10, 4);
    appendFixed(row, r.dilution43, 10, 1);
    appendNumber(row, r.concConst, 10, 4);
    appendFixed(row, r.dilutionConst, 10, 1);
    appendNumber(row, r.distance, 10, 4);
    appendNumber(row, r.time, 10, 4);
    appendFixed(row, r.time / 3600, 6, 1);
    return row;
}

void writeHeader(OutputSink& out, double width) {
    out.line("Farfield dispersion based on wastefield width of " + formatNumber(width, 10, 4) +
             std::string(xUnit()));
    out.line("   --4/3 Power Law--   -Const Eddy Diff-");
    out.line("      conc  dilution      conc  dilution  distance         Time");
    out.line(std::string(39, ' ') + pad(' ', 10 - static_cast<int>(xUnit().size())) +
             std::string(xUnit()) + std::string(8, ' ') + "sec   hrs");
}

}  // namespace

double farFieldErf(double x) {
    if (std::isnan(x)) return x;
    const double steps = x / 0.1;
    const int i = steps >= 20.0 ? 20 : static_cast<int>(std::lround(steps));
    const double xi = 0.1 * i;
    double integral = (std::sqrt(kPi) / 2) * kErfTable[static_cast<std::size_t>(i)];
    const double dx = (x - xi) / 20;
    double y = xi;
    for (int k = 0; k < 20; ++k) {
        y += dx;
        if (y * y < 100) integral += std::exp(-y * y) * dx;
    }
    return (2 / std::sqrt(kPi)) * integral;
}

namespace {

// Brooks input "R": the user edits the wastefield width and the starting coordinate; the
// width's answer goes to the output with its question.
void askStart(FarFieldResult& result, OutputSink& out, RunScreen& screen) {
    if (screen.cursorRow() > kVexlorRow) screen.screenWrite("\n\n");
    std::string edited;
    result.width = askValue(screen, kWidthPrompt, true, result.width, edited);
    out.line("");
    out.line(std::string(kWidthPrompt) + edited);
    result.startX = askValue(screen, kStartPrompt, false, result.startX, edited);
    out.line("");
}

// Ends the table early with its line.
void stopTable(FarFieldResult& result, OutputSink& out, std::string_view line) {
    result.stopLine = std::string(line);
    out.line(line);
}

// The rows from the first grid point after X0 to dmax: both solutions at each distance.
void tabulate(double x, const FarFieldStart& start, const FarFieldSettings& settings,
              FarFieldResult& result, OutputSink& out, MessageSide& messages) {
    FarFieldMarch march(start, settings, result.width, result.startX, &messages);
    for (;;) {
        const double next = std::min(x + settings.dinc, result.dmax);
        if (!(next > x)) return stopTable(result, out, kNoProgress);
        x = next;
        const FarFieldRow row = march.advance(x);
        if (!finite(row)) return stopTable(result, out, kNotANumber);
        if (!out.discards()) out.line(rowText(row));
        result.rows.push_back(row);
        if (std::fabs(result.dmax) <= std::fabs(x)) return;
        if (result.rows.size() >= kMaxRows) return stopTable(result, out, kTooManyRows);
    }
}

}  // namespace

FarFieldResult farField(const FarFieldStart& start, const FarFieldSettings& settings,
                        OutputSink& out, MessageSide& messages, RunScreen& screen) {
    FarFieldResult result;
    result.width = start.width;
    result.startX = start.startX;
    result.dmax = settings.dmax;
    out.line(kBanner);
    if (settings.askStart) askStart(result, out, screen);

    if (!settings.cellsKnown) {
        screen.screenLine(kMissing);
        return result;
    }
    // A diffusivity or increment of 0 or below has no far field: the solutions divide by the
    // one and the grid would never advance by the other.
    if (!(settings.fard > 0) || !(settings.dinc > 0)) {
        screen.screenLine(kNotPositive);
        return result;
    }
    const std::optional<double> first = gridStart(result.startX, settings.dinc);
    if (!first) {
        stopTable(result, out, kNoProgress);
        return result;
    }
    if (*first + settings.dinc > result.dmax) result.dmax = *first + settings.dinc;
    result.gridStart = *first;
    result.start = start;
    result.start.width = result.width;
    result.start.startX = result.startX;
    result.settings = settings;
    if (!out.discards()) writeHeader(out, result.width);
    result.tabulated = true;
    tabulate(*first, start, settings, result, out, messages);
    return result;
}

std::optional<FarFieldAtDistance> farFieldAt(const FarFieldResult& table, double distance) {
    if (table.rows.empty() || !(distance >= table.startX) ||
        !(distance <= table.rows.back().distance))
        return std::nullopt;
    FarFieldMarch march(table.start, table.settings, table.width, table.startX, nullptr);
    // The grid rows before the distance, exactly as the table made them, then the partial step.
    double x = table.gridStart;
    FarFieldRow row;
    for (;;) {
        const double next = std::min(x + table.settings.dinc, table.dmax);
        if (!(next < distance)) break;
        x = next;
        row = march.advance(x);
    }
    if (distance > table.startX) {
        row = march.advance(distance);
    } else {
        row = FarFieldRow{};
        row.dilution43 = row.dilutionConst = table.start.dilution;
        row.conc43 = row.concConst = table.start.pollutantMass / table.start.mass;
        row.distance = distance;
    }
    return FarFieldAtDistance{distance,          row.time,   row.dilution43,
                              row.dilutionConst, row.conc43, row.concConst};
}

std::optional<double> farFieldDistanceFor(const FarFieldResult& table, FarFieldMethod method,
                                          double dilution) {
    const bool law = method == FarFieldMethod::PowerLaw43;
    if (table.start.dilution >= dilution) return table.startX;
    Solutions solutions;
    solutions.w = table.width;
    solutions.w43 = guardedPower(table.width, 4.0 / 3.0, nullptr);
    solutions.fard = table.settings.fard;
    solutions.s0 = table.start.dilution;
    // The travel time grows with the distance at the far-field current.
    auto at = [&](double x) {
        const double t = (x - table.startX) / table.settings.farv;
        return law ? solutions.law(t, nullptr) : solutions.eddy(t);
    };
    // The first row that reaches the dilution and the point before it bracket the crossing.
    double lo = table.startX, hi = lo;
    bool found = false;
    for (const FarFieldRow& r : table.rows) {
        if ((law ? r.dilution43 : r.dilutionConst) >= dilution) {
            hi = r.distance;
            found = true;
            break;
        }
        lo = r.distance;
    }
    if (!found) return std::nullopt;
    // Regula falsi with the Illinois weighting inside the bracket (a few evaluations where
    // bisection takes forty), halving whenever a step would not shrink it.
    double fLo = at(lo) - dilution, fHi = at(hi) - dilution;
    int side = 0;
    for (int i = 0; i < 200 && hi - lo > 1e-12 * std::fabs(hi); ++i) {
        double mid = fHi > fLo ? lo - fLo * (hi - lo) / (fHi - fLo) : lo + (hi - lo) / 2;
        if (!(mid > lo && mid < hi)) mid = lo + (hi - lo) / 2;
        if (!(mid > lo && mid < hi)) break;
        const double fMid = at(mid) - dilution;
        if (fMid >= 0) {
            hi = mid;
            fHi = fMid;
            if (side == 1) fLo /= 2;
            side = 1;
        } else {
            lo = mid;
            fLo = fMid;
            if (side == -1) fHi /= 2;
            side = -1;
        }
        if (i % 8 == 7) {  // a slow side: one halving
            const double half = lo + (hi - lo) / 2;
            if (!(half > lo && half < hi)) break;
            const double fHalf = at(half) - dilution;
            (fHalf >= 0 ? hi : lo) = half;
            (fHalf >= 0 ? fHi : fLo) = fHalf;
        }
    }
    return hi;
}

}  // namespace difmix
