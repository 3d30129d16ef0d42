// Alternatives of the ambient table: depths d1..d9, currents ua1..ua9, densities da1..dax,
// salinities sa1..sax and temperatures ta1..tax.
//
// The rows just above and below the port (the port bracket, chosen by the engine) are tied to
// the port-depth values pdep, dena and uw by linear interpolation in depth; the alternatives
// below solve that interpolation for one bracket cell, so each exists only for the row it
// solves for. Within any row, density, salinity and temperature follow the sea-water equation
// of state. The bottom row (dnx, uax) is only ever an input, and the concentration column has
// no alternatives.
#include <cmath>

#include "difmix/engine/alternatives_common.h"
#include "difmix/engine/alternatives_groups.h"

namespace difmix::alt {
namespace {

using R = std::optional<double>;

// --- depths of the bracket rows ---------------------------------------------------------------

// The depth of the upper row at which interpolating da between the rows puts dena at pdep.
R depthAboveFromDensity(FormulaContext& x) {
    const double pdep = x[kPdep], dena = x[kDena];
    const double daUp = x[kDensityAbove], daDown = x[kDensityBelow], dDown = x[kDepthBelow];
    if (!x.check(daDown - dena, Fails::AtMost)) return std::nullopt;
    return result((pdep * (daDown - daUp) + dDown * (daUp - dena)) / (daDown - dena));
}

R depthBelowFromDensity(FormulaContext& x) {
    const double pdep = x[kPdep], dena = x[kDena];
    const double daUp = x[kDensityAbove], daDown = x[kDensityBelow], dUp = x[kDepthAbove];
    if (!x.check(dena - daUp, Fails::AtMost)) return std::nullopt;
    return result((dUp * (dena - daDown) + pdep * (daDown - daUp)) / (dena - daUp));
}

R depthBelowFromCurrent(FormulaContext& x) {
    const double pdep = x[kPdep], uw = x[kUw];
    const double uaUp = x[kCurrentAbove], uaDown = x[kCurrentBelow], dUp = x[kDepthAbove];
    if (!x.check(uw - uaUp, Fails::Equal)) return std::nullopt;
    return result((dUp * (uw - uaDown) + pdep * (uaDown - uaUp)) / (uw - uaUp));
}

R depthAboveFromCurrent(FormulaContext& x) {
    const double pdep = x[kPdep], uw = x[kUw];
    const double uaUp = x[kCurrentAbove], uaDown = x[kCurrentBelow], dDown = x[kDepthBelow];
    if (!x.check(uaDown - uw, Fails::Equal)) return std::nullopt;
    return result((pdep * (uaDown - uaUp) + dDown * (uaUp - uw)) / (uaDown - uw));
}

// --- currents of the bracket rows -------------------------------------------------------------

R currentAboveFromPort(FormulaContext& x) {
    const double pdep = x[kPdep], uw = x[kUw];
    const double uaDown = x[kCurrentBelow], dUp = x[kDepthAbove], dDown = x[kDepthBelow];
    if (!x.check(pdep - dDown, Fails::AtLeast)) return std::nullopt;
    return result((uaDown * (pdep - dUp) - uw * (dDown - dUp)) / (pdep - dDown));
}

R currentBelowFromPort(FormulaContext& x) {
    const double pdep = x[kPdep], uw = x[kUw];
    const double uaUp = x[kCurrentAbove], dUp = x[kDepthAbove], dDown = x[kDepthBelow];
    if (!x.check(pdep - dUp, Fails::AtMost)) return std::nullopt;
    return result((uw * (dDown - dUp) + uaUp * (pdep - dDown)) / (pdep - dUp));
}

// --- densities --------------------------------------------------------------------------------

// From SP = (dena - da1) dia / ((dena - den) pdep), solved for the surface density.
R surfaceDensityFromStratification(FormulaContext& x) {
    const double dena = x[kDena];
    return result(dena - x[kPdep] * (dena - x[kDen]) * x[kSP] / x[kDia]);
}

R surfaceDensityFromState(FormulaContext& x) {
    return result(x.density(x[kSa1], x[kTa1]));
}

// The upper bracket row's density that, interpolated with the lower row's, gives dena at pdep.
R densityAboveFromPort(FormulaContext& x) {
    const double pdep = x[kPdep];
    const double daDown = x[kDensityBelow], dUp = x[kDepthAbove], dDown = x[kDepthBelow];
    if (!x.check(dDown - pdep, Fails::AtMost)) return std::nullopt;
    return result((daDown * (dUp - pdep) + x[kDena] * (dDown - dUp)) / (dDown - pdep));
}

R densityBelowFromPort(FormulaContext& x) {
    const double pdep = x[kPdep];
    const double daUp = x[kDensityAbove], dUp = x[kDepthAbove], dDown = x[kDepthBelow];
    if (!x.check(pdep - dUp, Fails::AtMost)) return std::nullopt;
    return result((x[kDena] * (dDown - dUp) + daUp * (pdep - dDown)) / (pdep - dUp));
}

// A uniform stratification N from the surface down to the port.
R surfaceDensityFromFrequency(FormulaContext& x) {
    const double dena = x[kDena], n = x[kN];
    return result(dena - n * std::fabs(n) * x[kPdep] / g * (dena + kSigmaOffset));
}

R rowDensityFromState(FormulaContext& x) {
    return result(x.density(x[kSameRowSalinity], x[kSameRowTemperature]));
}

R bottomDensityFromState(FormulaContext& x) {
    return result(x.density(x[kSax], x[kTax]));
}

// --- salinities and temperatures --------------------------------------------------------------

// No root leaves an ambient salinity empty (the context does not mark it pending).
R rowSalinityFromState(FormulaContext& x) {
    return result(x.salinityFrom(x[kSameRowTemperature], x[kSameRowDensity]));
}

R rowTemperatureFromState(FormulaContext& x) {
    return result(x.temperatureFrom(x[kSameRowSalinity], x[kSameRowDensity]));
}

// d1..d9. A cell that is the upper bracket row tries 0 and 12, the lower one 1 and 3; a row
// outside the bracket has no alternative.
constexpr Alternative kDepthList[] = {
    {.number = 0,
     .inputs = {kPdep, kDena, kDensityBelow, kDensityAbove, kDepthBelow},
     .formula = depthAboveFromDensity,
     .onlyWhenTargetIs = kDepthAbove,
     .text = "(pdep * (da(dn) - da(up)) + d(dn) * (da(up) - dena)) / (da(dn) - dena); fails if "
             "da(dn) - dena <= 0"},
    {.number = 1,
     .inputs = {kPdep, kDena, kDensityBelow, kDensityAbove, kDepthAbove},
     .formula = depthBelowFromDensity,
     .onlyWhenTargetIs = kDepthBelow,
     .text = "(d(up) * (dena - da(dn)) + pdep * (da(dn) - da(up))) / (dena - da(up)); fails if "
             "dena - da(up) <= 0"},
    {.number = 3,
     .inputs = {kPdep, kUw, kCurrentBelow, kCurrentAbove, kDepthAbove},
     .formula = depthBelowFromCurrent,
     .onlyWhenTargetIs = kDepthBelow,
     .text = "(d(up) * (uw - ua(dn)) + pdep * (ua(dn) - ua(up))) / (uw - ua(up)); fails if uw - "
             "ua(up) is 0"},
    {.number = 12,
     .inputs = {kPdep, kUw, kCurrentBelow, kCurrentAbove, kDepthBelow},
     .formula = depthAboveFromCurrent,
     .onlyWhenTargetIs = kDepthAbove,
     .text = "(pdep * (ua(dn) - ua(up)) + d(dn) * (ua(up) - uw)) / (ua(dn) - uw); fails if ua(dn) "
             "- uw is 0"},
};

// ua1..ua9: one alternative numbered 12 for each bracket row.
constexpr Alternative kCurrentList[] = {
    {.number = 12,
     .inputs = {kPdep, kUw, kCurrentBelow, kDepthBelow, kDepthAbove},
     .formula = currentAboveFromPort,
     .onlyWhenTargetIs = kCurrentAbove,
     .text = "(ua(dn) * (pdep - d(up)) - uw * (d(dn) - d(up))) / (pdep - d(dn)); fails if pdep - "
             "d(dn) >= 0"},
    {.number = 12,
     .inputs = {kPdep, kUw, kCurrentAbove, kDepthBelow, kDepthAbove},
     .formula = currentBelowFromPort,
     .onlyWhenTargetIs = kCurrentBelow,
     .text = "(uw * (d(dn) - d(up)) + ua(up) * (pdep - d(dn))) / (pdep - d(up)); fails if pdep - "
             "d(up) <= 0"},
};

// da1 is never the lower bracket row (the bracket's lower row is row 2 or deeper).
constexpr Alternative kSurfaceDensityList[] = {
    {.number = 0,
     .inputs = {kPdep, kDia, kDen, kDena, kSP},
     .formula = surfaceDensityFromStratification,
     .text = "dena - pdep * (dena - den) * SP / dia"},
    {.number = 1,
     .inputs = {kSa1, kTa1},
     .formula = surfaceDensityFromState,
     .text = "density(sa1, ta1), the sea-water equation of state; pending when it has no value"},
    {.number = 2,
     .inputs = {kPdep, kDena, kDensityBelow, kDepthAbove, kDepthBelow},
     .formula = densityAboveFromPort,
     .onlyWhenTargetIs = kDensityAbove,
     .text = "(da(dn) * (d(up) - pdep) + dena * (d(dn) - d(up))) / (d(dn) - pdep); fails if d(dn) "
             "- pdep <= 0"},
    {.number = 12,
     .inputs = {kPdep, kDena, kN},
     .formula = surfaceDensityFromFrequency,
     .text = "dena - N * abs(N) * pdep / g * (dena + 1000)"},
};

// da2..da9.
constexpr Alternative kRowDensityList[] = {
    {.number = 0,
     .inputs = {kSameRowSalinity, kSameRowTemperature},
     .formula = rowDensityFromState,
     .text = "density(sa(row), ta(row)), the sea-water equation of state; pending when it has no "
             "value"},
    {.number = 1,
     .inputs = {kPdep, kDena, kDensityBelow, kDepthAbove, kDepthBelow},
     .formula = densityAboveFromPort,
     .onlyWhenTargetIs = kDensityAbove,
     .text = "(da(dn) * (d(up) - pdep) + dena * (d(dn) - d(up))) / (d(dn) - pdep); fails if d(dn) "
             "- pdep <= 0"},
    {.number = 12,
     .inputs = {kPdep, kDena, kDensityAbove, kDepthAbove, kDepthBelow},
     .formula = densityBelowFromPort,
     .onlyWhenTargetIs = kDensityBelow,
     .text = "(dena * (d(dn) - d(up)) + da(up) * (pdep - d(dn))) / (pdep - d(up)); fails if pdep - "
             "d(up) <= 0"},
};

// dax has only the equation of state.
constexpr Alternative kBottomDensityList[] = {
    {.number = 12,
     .inputs = {kSax, kTax},
     .formula = bottomDensityFromState,
     .text = "density(sax, tax), the sea-water equation of state; pending when it has no value"},
};

// sa1..sax.
constexpr Alternative kSalinityList[] = {
    {.number = 12,
     .inputs = {kSameRowTemperature, kSameRowDensity},
     .formula = rowSalinityFromState,
     .text = "the salinity at which density(sa(row), ta(row)) = da(row); empty when there is none"},
};

// ta1..tax; the engine keeps the chosen root as the cell's previous value.
constexpr Alternative kTemperatureList[] = {
    {.number = 12,
     .inputs = {kSameRowSalinity, kSameRowDensity},
     .formula = rowTemperatureFromState,
     .text = "the temperature at which density(sa(row), ta(row)) = da(row), near the previous "
             "value; pending when there is none"},
};

constexpr CatalogueList kLists[] = {
    {depthCell(1), depthCell(9), kDepthList},
    {currentCell(1), currentCell(9), kCurrentList},
    {kDa1, kDa1, kSurfaceDensityList},
    {densityCell(2), densityCell(9), kRowDensityList},
    {kDax, kDax, kBottomDensityList},
    {salinityCell(1), salinityCell(10), kSalinityList},
    {tempCell(1), tempCell(10), kTemperatureList},
};

}  // namespace

std::span<const CatalogueList> ambientLists() {
    return kLists;
}

}  // namespace difmix::alt
