// Alternatives of the ambient water at the port depth: density dena and current uw.
//
// Both come from the ambient table, interpolated linearly in depth between the rows just above
// and below the port (the port bracket), or from the jet's dimensionless numbers.
#include <cmath>

#include "difmix/engine/alternatives_common.h"
#include "difmix/engine/alternatives_groups.h"

namespace difmix::alt {
namespace {

using R = std::optional<double>;

// --- dena: ambient density at the port --------------------------------------------------------

// From SP = (dena - da1) dia / ((dena - den) pdep), solved for dena.
R denaFromStratification(FormulaContext& x) {
    const double sp = x[kSP], pdep = x[kPdep], dia = x[kDia];
    if (!x.check(sp, Fails::Equal)) return std::nullopt;
    if (!x.check(pdep - dia / sp, Fails::Equal)) return std::nullopt;
    return result((pdep * (x[kDen] + kSigmaOffset) - (x[kDa1] + kSigmaOffset) * dia / sp) /
                      (pdep - dia / sp) -
                  kSigmaOffset);
}

// From Fr^2 = vel^2 / (g' dia), solved for the ambient density.
R denaFromFroude(FormulaContext& x) {
    const double dia = x[kDia], vel = x[kVel], fr = x[kFr];
    const double scale = dia * g * fr * std::fabs(fr);
    if (!x.check(scale, Fails::Equal)) return std::nullopt;
    const double ratio = vel * vel / scale + 1.0;
    if (!x.check(ratio, Fails::Equal)) return std::nullopt;
    return result((x[kDen] + kSigmaOffset) * ratio - kSigmaOffset);
}

R denaFromDensityRows(FormulaContext& x) {
    const double pdep = x[kPdep];
    const double daUp = x[kDensityAbove], daDown = x[kDensityBelow];
    const double dUp = x[kDepthAbove], dDown = x[kDepthBelow];
    if (!x.check(dDown - dUp, Fails::AtMost)) return std::nullopt;
    return result((daUp * (dDown - pdep) + daDown * (pdep - dUp)) / (dDown - dUp));
}

R denaFromReducedGravity(FormulaContext& x) {
    const double den = x[kDen];
    return result(x[kGp] / g * (den + kSigmaOffset) + den);
}

// A uniform stratification N from the surface down to the port.
R denaFromFrequency(FormulaContext& x) {
    const double n = x[kN];
    const double denominator = g - x[kPdep] * n * std::fabs(n);
    if (!x.check(denominator, Fails::Equal)) return std::nullopt;
    return result((x[kDa1] + kSigmaOffset) * g / denominator - kSigmaOffset);
}

// --- uw: current at the port ------------------------------------------------------------------

R uwFromCurrentRows(FormulaContext& x) {
    const double pdep = x[kPdep];
    const double uaUp = x[kCurrentAbove], uaDown = x[kCurrentBelow];
    const double dUp = x[kDepthAbove], dDown = x[kDepthBelow];
    if (!x.check(dDown - dUp, Fails::AtMost)) return std::nullopt;
    return result((pdep - dUp) / (dDown - dUp) * (uaDown - uaUp) + uaUp);
}

R uwFromVelocityRatio(FormulaContext& x) {
    const double ak = x[kAk];
    if (!x.check(ak, Fails::Equal)) return std::nullopt;
    return result(x[kVel] / ak);
}

// FTov = uw^3 / bflu. The exponent is the shorter constant 0.333333, and the absolute value
// gives a positive current even for a negative product.
R uwFromTovanek(FormulaContext& x) {
    return result(x.power(std::fabs(x[kBflu] * x[kFTov]), kCubeRootShort));
}

constexpr Alternative kDenaList[] = {
    {.number = 0,
     .inputs = {kPdep, kDia, kDen, kDa1, kSP},
     .formula = denaFromStratification,
     .text = "(pdep * (den + 1000) - (da1 + 1000) * dia/SP) / (pdep - dia/SP) - 1000; fails if SP "
             "= 0, then if pdep - dia/SP is 0"},
    {.number = 1,
     .inputs = {kDia, kVel, kDen, kFr},
     .formula = denaFromFroude,
     .text = "(den + 1000) * (vel*vel / (dia * g * Fr * abs(Fr)) + 1) - 1000; fails if dia * g * "
             "Fr * abs(Fr) is 0, then if vel*vel / (dia * g * Fr * abs(Fr)) + 1 is 0"},
    {.number = 2,
     .inputs = {kPdep, kDensityBelow, kDensityAbove, kDepthBelow, kDepthAbove},
     .formula = denaFromDensityRows,
     .text = "(da(up) * (d(dn) - pdep) + da(dn) * (pdep - d(up))) / (d(dn) - d(up)); fails if "
             "d(dn) - d(up) <= 0"},
    {.number = 3,
     .inputs = {kDen, kGp},
     .formula = denaFromReducedGravity,
     .text = "gp/g * (den + 1000) + den"},
    {.number = 12,
     .inputs = {kPdep, kDa1, kN},
     .formula = denaFromFrequency,
     .text =
         "(da1 + 1000) * g / (g - pdep * N * abs(N)) - 1000; fails if g - pdep * N * abs(N) is 0"},
};

constexpr Alternative kUwList[] = {
    {.number = 0,
     .inputs = {kPdep, kCurrentAbove, kCurrentBelow, kDepthAbove, kDepthBelow},
     .formula = uwFromCurrentRows,
     .text = "(pdep - d(up)) / (d(dn) - d(up)) * (ua(dn) - ua(up)) + ua(up); fails if d(dn) - "
             "d(up) <= 0"},
    {.number = 1,
     .inputs = {kVel, kAk},
     .formula = uwFromVelocityRatio,
     .text = "vel / ak; fails if ak is 0"},
    {.number = 12,
     .inputs = {kFTov, kBflu},
     .formula = uwFromTovanek,
     .text = "abs(bflu * FTov)^0.333333"},
};

constexpr CatalogueList kLists[] = {
    {kDena, kDena, kDenaList},
    {kUw, kUw, kUwList},
};

}  // namespace

std::span<const CatalogueList> portAmbientLists() {
    return kLists;
}

}  // namespace difmix::alt
