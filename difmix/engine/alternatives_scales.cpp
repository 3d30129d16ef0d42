// Alternatives of the length scales of a buoyant jet: ltt, lm, lmx, lb, lms, lbs.
//
// With the port's momentum flux M ~ vel^2 dia^2, buoyancy flux B ~ gp vel dia^2, the current
// uw and the buoyancy frequency N, the scales are lm = M^(3/4) / B^(1/2) (jet to plume),
// lmx = M^(1/2) / uw (jet to crossflow), lb = B / uw^3 (plume to crossflow), ltt (puff to
// thermal), lms = (M / N^2)^(1/4) (jet to stratification) and lbs = (B / N^3)^(1/4) (plume to
// stratification). Any two of a related triple give the third.
#include <cmath>

#include "difmix/engine/alternatives_common.h"
#include "difmix/engine/alternatives_groups.h"

namespace difmix::alt {
namespace {

using R = std::optional<double>;

// --- ltt: puff/thermal transition -------------------------------------------------------------

R lttFromJet(FormulaContext& x) {
    const double dia = x[kDia];
    // The cube of ltt is lmx * lm^2, which for a jet comes to pi/4 * ak * dia^3 * Fr^2; the two
    // factors are its cube root split up. Taking magnitudes first keeps the signs of ak and Fr out
    // of the fractional powers.
    return result(x.power(std::fabs(x[kAk]) * dia * kPiOver4, kOneThird) *
                  x.power(std::fabs(dia * x[kFr]), kTwoThirds));
}

// Putting lm^2 = lmx^3 / lb into ltt^3 = lmx * lm^2 leaves ltt^3 = lmx^4 / lb. With lmx = 8 and lb
// = 1 that is 4096, so ltt = 16.
R lttFromCrossLengths(FormulaContext& x) {
    const double lmx = x[kLmx], lb = x[kLb];
    if (!x.check(lmx, Fails::Below)) return std::nullopt;
    // lb is a divisor, so zero fails here too, while a zero lmx passes its own check. The first
    // failing check returns, so the order decides which note the user sees.
    if (!x.check(lb, Fails::AtMost)) return std::nullopt;
    return result(x.power(std::fabs(lmx), kFourThirds) / x.power(std::fabs(lb), kOneThird));
}

// --- lm: jet/plume transition -----------------------------------------------------------------

R lmFromJet(FormulaContext& x) {
    // The nested square roots give the fourth root of pi/4, which is what remains of the port area
    // in M^(3/4) / B^(1/2).
    return result(std::fabs(x[kFr]) * x[kDia] * std::sqrt(std::sqrt(kPiOver4)));
}

R lmFromCrossLengths(FormulaContext& x) {
    const double lmx = x[kLmx], lb = x[kLb];
    if (!x.check(lmx, Fails::Below)) return std::nullopt;
    if (!x.check(lb, Fails::AtMost)) return std::nullopt;
    // The plain square root relies on the check above having returned for lb <= 0. With lmx = 4
    // and lb = 1 the result is 8.
    return result(x.power(std::fabs(lmx), 1.5) / std::sqrt(lb));
}

// N cancels between the two stratification lengths, so it is not an input. With lms = 6 and lbs =
// 3 the result is 216 / 9 = 24.
R lmFromStratLengths(FormulaContext& x) {
    const double lms = x[kLms], lbs = x[kLbs];
    if (!x.check(lbs, Fails::Equal)) return std::nullopt;
    return result(lms * lms * lms / (lbs * lbs));
}

// --- lmx: jet/crossflow -----------------------------------------------------------------------

R lmxFromJet(FormulaContext& x) {
    return result(std::sqrt(kPiOver4) * x[kDia] * std::fabs(x[kAk]));
}

// The inverse of lmFromCrossLengths, from lmx^3 = lm^2 * lb: lm = 8 and lb = 1 give back lmx = 4.
R lmxFromPlumeLengths(FormulaContext& x) {
    const double lm = x[kLm], lb = x[kLb];
    if (!x.check(lm, Fails::Below)) return std::nullopt;
    if (!x.check(lb, Fails::AtMost)) return std::nullopt;
    return result(x.power(std::fabs(lm), kTwoThirds) * x.power(std::fabs(lb), kOneThird));
}

R lmxFromPuffLength(FormulaContext& x) {
    const double lb = x[kLb];
    // lb is multiplied here and not divided by, so zero is accepted, unlike in the alternative
    // from lm and lb.
    if (!x.check(lb, Fails::Below)) return std::nullopt;
    const double product = x.power(std::fabs(lb), kOneThird) * x[kLtt];
    // The root of abs(lb) is not negative, so this check catches a negative ltt before the power
    // 0.75. With lb = 1 and ltt = 16 the product is 16 and lmx is 8.
    if (!x.check(product, Fails::Below)) return std::nullopt;
    return result(x.power(product, 0.75));
}

// --- lb: plume/crossflow ----------------------------------------------------------------------

R lbFromJetLengths(FormulaContext& x) {
    const double lm = x[kLm], lmx = x[kLmx];
    if (!x.check(lm, Fails::Equal)) return std::nullopt;
    // With lm = 8 and lmx = 4 this is 64 / 64 = 1. Only the divisor needs a check, and a negative
    // lmx gives a negative lb.
    return result(lmx * lmx * lmx / (lm * lm));
}

R lbFromPuffLength(FormulaContext& x) {
    const double ltt = x[kLtt], lmx = x[kLmx];
    if (!x.check(ltt, Fails::Equal)) return std::nullopt;
    // Dividing in two steps avoids forming the cube of ltt. With lmx = 8 and ltt = 16 this is 4096
    // / 256 / 16 = 1.
    return result(lmx * lmx * lmx * lmx / (ltt * ltt) / ltt);
}

// --- lms: jet/stratification ------------------------------------------------------------------

R lmsFromJet(FormulaContext& x) {
    const double n = x[kN];
    if (!x.check(n, Fails::Equal)) return std::nullopt;
    // sqrt(pi/4) * dia * vel is the square root of M, so this is lms squared and one more square
    // root finishes it. The sign of vel survives into the check below.
    const double square = std::sqrt(kPiOver4) * x[kDia] * x[kVel] / std::fabs(n);
    if (!x.check(square, Fails::AtMost)) return std::nullopt;
    return result(std::sqrt(square));
}

R lmsFromLengths(FormulaContext& x) {
    const double lm = x[kLm], lbs = x[kLbs];
    if (!x.check(lm, Fails::Below)) return std::nullopt;
    // lms^3 is lm * lbs^2. Squaring removes the sign of lbs, so only lm is checked; lm = 24 and
    // lbs = 3 give 6.
    return result(x.power(std::fabs(lm) * lbs * lbs, kOneThird));
}

// --- lbs: plume/stratification ----------------------------------------------------------------

R lbsFromJet(FormulaContext& x) {
    const double n = x[kN], vel = x[kVel], gp = x[kGp];
    if (!x.check(n, Fails::Equal)) return std::nullopt;
    // A port without velocity or without buoyancy has no plume scale, so a zero product fails; its
    // sign does not matter because the formula takes the magnitude.
    if (!x.check(vel * std::fabs(gp), Fails::Equal)) return std::nullopt;
    return result(x.power(std::fabs(vel * std::fabs(gp)) * kPiOver4, 0.25) * std::sqrt(x[kDia]) /
                  x.power(std::fabs(n), 0.75));
}

R lbsFromLengths(FormulaContext& x) {
    const double lm = x[kLm], lms = x[kLms];
    if (!x.check(lm, Fails::Equal)) return std::nullopt;
    const double square = lms * lms * lms / lm;
    // A negative quotient means that lms and lm differ in sign. Zero passes and gives lbs = 0,
    // while lms = 6 and lm = 24 give 9 and so lbs = 3.
    if (!x.check(square, Fails::Below)) return std::nullopt;
    return result(std::sqrt(square));
}

// The order of the entries is the trial order: in derive mode the engine moves on to the next
// entry only while no value has been found. The number 12 also has a meaning of its own in the
// engine, so it must not be renumbered casually.
constexpr Alternative kLttList[] = {
    {.number = 0,
     .inputs = {kDia, kFr, kAk},
     .formula = lttFromJet,
     .text = "(abs(ak) * dia * pi/4)^(1/3) * abs(dia * Fr)^(2/3)"},
    {.number = 12,
     .inputs = {kLmx, kLb},
     .formula = lttFromCrossLengths,
     .text = "abs(lmx)^(4/3) / abs(lb)^(1/3); fails if lmx < 0, then if lb <= 0"},
};

constexpr Alternative kLmList[] = {
    {.number = 0,
     .inputs = {kDia, kFr},
     .formula = lmFromJet,
     .text = "abs(Fr) * dia * sqrt(sqrt(pi/4))"},
    {.number = 1,
     .inputs = {kLmx, kLb},
     .formula = lmFromCrossLengths,
     .text = "abs(lmx)^1.5 / sqrt(lb); fails if lmx < 0, then if lb <= 0"},
    {.number = 12,
     .inputs = {kLms, kLbs},
     .formula = lmFromStratLengths,
     .text = "lms*lms*lms / (lbs*lbs); fails if lbs is 0"},
};

constexpr Alternative kLmxList[] = {
    {.number = 0,
     .inputs = {kDia, kAk},
     .formula = lmxFromJet,
     .text = "sqrt(pi/4) * dia * abs(ak)"},
    {.number = 1,
     .inputs = {kLm, kLb},
     .formula = lmxFromPlumeLengths,
     .text = "abs(lm)^(2/3) * abs(lb)^(1/3); fails if lm < 0, then if lb <= 0"},
    {.number = 12,
     .inputs = {kLtt, kLb},
     .formula = lmxFromPuffLength,
     .text = "(abs(lb)^(1/3) * ltt)^0.75; fails if lb < 0, then if abs(lb)^(1/3) * ltt < 0"},
};

constexpr Alternative kLbList[] = {
    {.number = 0,
     .inputs = {kLm, kLmx},
     .formula = lbFromJetLengths,
     .text = "lmx*lmx*lmx / (lm*lm); fails if lm is 0"},
    {.number = 12,
     .inputs = {kLtt, kLmx},
     .formula = lbFromPuffLength,
     .text = "lmx*lmx*lmx*lmx / (ltt*ltt) / ltt; fails if ltt is 0"},
};

constexpr Alternative kLmsList[] = {
    {.number = 0,
     .inputs = {kDia, kVel, kN},
     .formula = lmsFromJet,
     .text = "sqrt(sqrt(pi/4) * dia * vel / abs(N)); fails if N is 0, then if sqrt(pi/4) * dia * "
             "vel / abs(N) <= 0"},
    {.number = 12,
     .inputs = {kLm, kLbs},
     .formula = lmsFromLengths,
     .text = "(abs(lm) * lbs*lbs)^(1/3); fails if lm < 0"},
};

constexpr Alternative kLbsList[] = {
    {.number = 0,
     .inputs = {kDia, kVel, kN, kGp},
     .formula = lbsFromJet,
     .text = "(abs(vel * abs(gp)) * pi/4)^0.25 * sqrt(dia) / abs(N)^0.75; fails if N is 0, then if "
             "vel * abs(gp) is 0"},
    {.number = 12,
     .inputs = {kLm, kLms},
     .formula = lbsFromLengths,
     .text = "sqrt(lms*lms*lms / lm); fails if lm is 0, then if lms*lms*lms / lm < 0"},
};

// Each scale has its own list, so first and last are the same cell.
constexpr CatalogueList kLists[] = {
    {kLtt, kLtt, kLttList}, {kLm, kLm, kLmList},    {kLmx, kLmx, kLmxList},
    {kLb, kLb, kLbList},    {kLms, kLms, kLmsList}, {kLbs, kLbs, kLbsList},
};

}  // namespace

std::span<const CatalogueList> scaleLists() {
    return kLists;
}

}  // namespace difmix::alt
