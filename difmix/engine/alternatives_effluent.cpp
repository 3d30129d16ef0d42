// Alternatives of the effluent: salinity s, temperature t and density den (sigma-t).
//
// The effluent's density follows from its salinity and temperature by the sea-water equation
// of state, and back; it also follows from the ambient density at the port and the buoyancy of
// the jet (Froude number, reduced gravity) or the stratification number.
#include <cmath>

#include "difmix/engine/alternatives_common.h"
#include "difmix/engine/alternatives_groups.h"

namespace difmix::alt {
namespace {

using R = std::optional<double>;

// The inversions mark s or t pending themselves when they find no root; the engine keeps the
// root that t took as its previous value.
R sFromState(FormulaContext& x) {
    return result(x.salinityFrom(x[kT], x[kDen]));
}

R tFromState(FormulaContext& x) {
    return result(x.temperatureFrom(x[kS], x[kDen]));
}

// Fr^2 = vel^2 / (g' dia) with g' = g (dena - den) / (den + 1000), solved for den.
R denFromFroude(FormulaContext& x) {
    const double dia = x[kDia], vel = x[kVel], fr = x[kFr];
    if (!x.check(dia * fr, Fails::Equal)) return std::nullopt;
    const double ratio = vel * vel / (dia * g * std::fabs(fr) * fr) + 1.0;
    if (!x.check(ratio, Fails::Equal)) return std::nullopt;
    return result((x[kDena] + kSigmaOffset) / ratio - kSigmaOffset);
}

R denFromReducedGravity(FormulaContext& x) {
    const double ratio = x[kGp] / g + 1.0;
    if (!x.check(ratio, Fails::AtMost)) return std::nullopt;
    return result((x[kDena] + kSigmaOffset) / ratio - kSigmaOffset);
}

R denFromStratification(FormulaContext& x) {
    const double pdep = x[kPdep], sp = x[kSP], dena = x[kDena];
    if (!x.check(pdep * sp, Fails::Equal)) return std::nullopt;
    return result(dena - (dena - x[kDa1]) * x[kDia] / (pdep * sp));
}

R denFromState(FormulaContext& x) {
    return result(x.density(x[kS], x[kT]));
}

constexpr Alternative kSList[] = {
    {.number = 12,
     .inputs = {kT, kDen},
     .formula = sFromState,
     .text = "the salinity at which density(s, t) = den; pending when there is none"},
};

constexpr Alternative kTList[] = {
    {.number = 12,
     .inputs = {kS, kDen},
     .formula = tFromState,
     .text = "the temperature at which density(s, t) = den, near the previous t; pending when "
             "there is none"},
};

constexpr Alternative kDenList[] = {
    {.number = 0,
     .inputs = {kDia, kVel, kDena, kFr},
     .formula = denFromFroude,
     .text = "(dena + 1000) / (vel*vel / (dia * g * abs(Fr) * Fr) + 1) - 1000; fails if dia * Fr "
             "is 0, then if vel*vel / (dia * g * abs(Fr) * Fr) + 1 is 0"},
    {.number = 1,
     .inputs = {kDena, kGp},
     .formula = denFromReducedGravity,
     .text = "(dena + 1000) / (gp/g + 1) - 1000; fails if gp/g + 1 <= 0"},
    {.number = 2,
     .inputs = {kPdep, kDia, kDena, kDa1, kSP},
     .formula = denFromStratification,
     .text = "dena - (dena - da1) * dia / (pdep * SP); fails if pdep * SP is 0"},
    {.number = 12,
     .inputs = {kS, kT},
     .formula = denFromState,
     .text = "density(s, t), the sea-water equation of state; pending when it has no value"},
};

constexpr CatalogueList kLists[] = {
    {kS, kS, kSList},
    {kT, kT, kTList},
    {kDen, kDen, kDenList},
};

}  // namespace

std::span<const CatalogueList> effluentLists() {
    return kLists;
}

}  // namespace difmix::alt
