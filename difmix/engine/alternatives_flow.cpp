// Alternatives of the diffuser's flows and spacing: qt, np, q, spc, hang, espc.
//
// A diffuser of np equal ports carries qt = np q. The port spacing spc, seen across a current
// that meets the diffuser axis at hang degrees, is the reduced spacing espc = spc sin(hang);
// the buoyancy flux per unit length of diffuser is bflu = gp q / espc.
#include <cmath>

#include "difmix/engine/alternatives_common.h"
#include "difmix/engine/alternatives_groups.h"

namespace difmix::alt {
namespace {

using R = std::optional<double>;

// --- qt: total flow ---------------------------------------------------------------------------

R qtFromPorts(FormulaContext& x) {
    return result(x[kQ] * x[kNp]);
}

// --- np: number of ports ----------------------------------------------------------------------

R npFromFlows(FormulaContext& x) {
    if (!x.check(x[kQ], Fails::AtMost)) return std::nullopt;
    return result(x[kQt] / x[kQ]);
}

// --- q: port flow -----------------------------------------------------------------------------

R qFromTotalFlow(FormulaContext& x) {
    if (!x.check(x[kNp], Fails::Below, 1.0)) return std::nullopt;
    return result(x[kQt] / x[kNp]);
}

// From the densimetric Froude number Fr = vel / sqrt(gp dia) and q = pi/4 dia^2 vel.
R qFromFroude(FormulaContext& x) {
    const double gp = x[kGp];
    if (!x.check(gp, Fails::Equal)) return std::nullopt;
    return result(kPiOver4 * x.power(std::fabs(x[kVel]), 5.0) / x.power(std::fabs(x[kFr]), 4.0) /
                  gp / gp);
}

R qFromJet(FormulaContext& x) {
    return result(kPiOver4 * x[kDia] * x[kDia] * x[kVel]);
}

R qFromBuoyancyFlux(FormulaContext& x) {
    const double gp = x[kGp];
    if (!x.check(gp, Fails::Equal)) return std::nullopt;
    return result(x[kBflu] * x[kEspc] / gp);
}

// --- spc: spacing -----------------------------------------------------------------------------

R spcFromReducedSpacing(FormulaContext& x) {
    const double s = std::sin(x[kHang] * kRadiansPerDegree);
    if (!x.check(s, Fails::Equal)) return std::nullopt;
    return result(x[kEspc] / s);
}

// --- hang: horizontal angle between diffuser and current -------------------------------------

R hangFromSpacings(FormulaContext& x) {
    const double spc = x[kSpc];
    const double espc = x[kEspc];
    const double across = spc * spc - espc * espc;
    if (!x.check(across, Fails::AtMost)) return std::nullopt;
    return result(std::atan(espc / std::sqrt(across)) * kDegreesPerRadian);
}

// --- espc: reduced spacing --------------------------------------------------------------------

R espcFromSpacing(FormulaContext& x) {
    return result(x[kSpc] * std::sin(radians(x[kHang])));
}

R espcFromBuoyancyFlux(FormulaContext& x) {
    const double bflu = x[kBflu];
    if (!x.check(bflu, Fails::Equal)) return std::nullopt;
    return result(x[kGp] * x[kQ] / bflu);
}

constexpr Alternative kQtList[] = {
    {.number = 12, .inputs = {kNp, kQ}, .formula = qtFromPorts, .text = "q * np"},
};

constexpr Alternative kNpList[] = {
    {.number = 12, .inputs = {kQt, kQ}, .formula = npFromFlows, .text = "qt / q; fails if q <= 0"},
};

constexpr Alternative kQList[] = {
    {.number = 0,
     .inputs = {kQt, kNp},
     .formula = qFromTotalFlow,
     .text = "qt / np; fails if np < 1"},
    {.number = 1,
     .inputs = {kVel, kFr, kGp},
     .formula = qFromFroude,
     .text = "pi/4 * abs(vel)^5 / abs(Fr)^4 / gp / gp; fails if gp is 0"},
    {.number = 2, .inputs = {kDia, kVel}, .formula = qFromJet, .text = "pi/4 * dia * dia * vel"},
    {.number = 12,
     .inputs = {kEspc, kGp, kBflu},
     .formula = qFromBuoyancyFlux,
     .text = "bflu * espc / gp; fails if gp is 0"},
};

constexpr Alternative kSpcList[] = {
    {.number = 12,
     .inputs = {kHang, kEspc},
     .formula = spcFromReducedSpacing,
     .text = "espc / sin(hang * 0.01745329); fails if sin(hang * 0.01745329) is 0"},
};

constexpr Alternative kHangList[] = {
    {.number = 12,
     .inputs = {kSpc, kEspc},
     .formula = hangFromSpacings,
     .text =
         "arctan(espc / sqrt(spc*spc - espc*espc)) * 57.29578; fails if spc*spc - espc*espc <= 0"},
};

constexpr Alternative kEspcList[] = {
    {.number = 0,
     .inputs = {kSpc, kHang},
     .formula = espcFromSpacing,
     .text = "spc * sin(hang * pi/180)"},
    {.number = 12,
     .inputs = {kQ, kGp, kBflu},
     .formula = espcFromBuoyancyFlux,
     .text = "gp * q / bflu; fails if bflu is 0"},
};

constexpr CatalogueList kLists[] = {
    {kQt, kQt, kQtList},    {kNp, kNp, kNpList},       {kQ, kQ, kQList},
    {kSpc, kSpc, kSpcList}, {kHang, kHang, kHangList}, {kEspc, kEspc, kEspcList},
};

}  // namespace

std::span<const CatalogueList> flowLists() {
    return kLists;
}

}  // namespace difmix::alt
