// Alternatives of the dimensionless numbers and buoyancy terms: Fr, FTov, ak, SP, N, gp, bflu.
//
// Fr = vel / sqrt(gp dia) is the densimetric Froude number (negative for a sinking effluent),
// FTov = uw^3 / bflu the Tovanek number of the current, ak = vel / uw the velocity ratio,
// SP = (dena - da1) dia / ((dena - den) pdep) the stratification number, N the buoyancy
// (Brunt-Vaisala) frequency between the surface and the port, gp = (dena - den) / (den + 1000) g
// the reduced gravity and bflu = gp q / espc the buoyancy flux per unit diffuser length.
#include <cmath>

#include "difmix/engine/alternatives_common.h"
#include "difmix/engine/alternatives_groups.h"

namespace difmix::alt {
namespace {

using R = std::optional<double>;

// --- Fr: densimetric Froude number ------------------------------------------------------------

R frFromDensities(FormulaContext& x) {
    const double den = x[kDen];
    // This test has to stand before the division by the same sum in gpDia; the second test then
    // catches equal densities or a zero dia, either of which would put a zero under the root.
    if (!x.check(den + kSigmaOffset, Fails::Equal)) return std::nullopt;
    const double gpDia = (x[kDena] - den) / (den + kSigmaOffset) * g * x[kDia];
    if (!x.check(gpDia, Fails::Equal)) return std::nullopt;
    // The root takes the magnitude so that it stays real when the effluent is the heavier water,
    // and the sign goes back on afterwards: vel = 2 with gpDia = -0.04 gives 2 / 0.2 = 10,
    // returned as -10.
    const double fr = x[kVel] / std::sqrt(std::fabs(gpDia));
    return result(gpDia < 0.0 ? -fr : fr);
}

// dia eliminated through q = pi/4 dia^2 vel.
R frFromFlow(FormulaContext& x) {
    const double gp = x[kGp], vel = x[kVel];
    if (!x.check(gp, Fails::Equal)) return std::nullopt;
    // The inner root is 1 / dia, because dia^2 = q / (pi/4 vel). The outer root is then that of
    // vel^2 / (abs(gp) dia), the magnitude of Fr, and the next line adds the sign of gp.
    const double fr = std::sqrt(vel * vel / std::fabs(gp) * std::sqrt(vel * kPiOver4 / x[kQ]));
    return result(gp < 0.0 ? -fr : fr);
}

// Solves lm = |Fr| dia (pi/4)^(1/4), the relation diaFromJetPlumeLength uses for dia. No density
// enters, so the sign of the result is that of lm / dia.
R frFromJetPlumeLength(FormulaContext& x) {
    const double dia = x[kDia];
    if (!x.check(dia, Fails::Equal)) return std::nullopt;
    return result(x[kLm] / dia / x.power(kPiOver4, 0.25));
}

// Cubing ltt = (|ak| dia pi/4)^(1/3) |dia Fr|^(2/3) gives ltt^3 = jet dia^2 Fr^2, hence Fr =
// ltt^1.5 / sqrt(jet) / dia.
R frFromPuffLength(FormulaContext& x) {
    const double dia = x[kDia];
    const double jet = x[kAk] * kPiOver4 * dia;
    // One test serves both divisors, since dia is a factor of jet and a zero dia makes jet zero
    // too.
    if (!x.check(jet, Fails::Equal)) return std::nullopt;
    return result(x.power(std::fabs(x[kLtt]), 1.5) / std::sqrt(jet) / dia);
}

// --- FTov, ak, SP -----------------------------------------------------------------------------

R ftovFromFlux(FormulaContext& x) {
    // The cube keeps the sign of uw, so a reversed current reverses the sign of FTov.
    // bfluFromTovanek solves the same relation for bflu.
    const double uw = x[kUw], bflu = x[kBflu];
    if (!x.check(bflu, Fails::Equal)) return std::nullopt;
    return result(uw * uw * uw / bflu);
}

// The relation is shared with velFromCurrent and uwFromVelocityRatio; a change to the definition
// of ak has to reach all of them. With no current the ratio has no finite value, hence the test.
R akFromVelocities(FormulaContext& x) {
    const double uw = x[kUw];
    if (!x.check(uw, Fails::Equal)) return std::nullopt;
    return result(x[kVel] / uw);
}

// Inverts lmx = sqrt(pi/4) dia |ak|. The length holds only the magnitude of ak, so the sign here
// is that of lmx / dia.
R akFromJetCrossLength(FormulaContext& x) {
    const double dia = x[kDia];
    if (!x.check(dia, Fails::Equal)) return std::nullopt;
    return result(x[kLmx] / std::sqrt(kPiOver4) / dia);
}

R spFromDensities(FormulaContext& x) {
    const double den = x[kDen], dena = x[kDena];
    // Testing the product catches both equal densities and a zero port depth. For dena = 25, da1 =
    // 24, den = 0, dia = 0.1 and pdep = 20 it is 500, and SP = 0.1 / 500 = 0.0002.
    const double denominator = (dena - den) * x[kPdep];
    if (!x.check(denominator, Fails::Equal)) return std::nullopt;
    return result((dena - x[kDa1]) * x[kDia] / denominator);
}

// --- N: buoyancy frequency --------------------------------------------------------------------

// The mean density gradient between the surface row and the port; negative when the water at
// the port is lighter than at the surface.
R nFromDensities(FormulaContext& x) {
    const double pdep = x[kPdep], dena = x[kDena], da1 = x[kDa1];
    // A port at the surface fails as well as a negative depth, since no gradient can be formed
    // over zero depth. With both tests passed, the two divisors under the root are positive.
    if (!x.check(pdep, Fails::AtMost)) return std::nullopt;
    if (!x.check(dena + kSigmaOffset, Fails::AtMost)) return std::nullopt;
    const double n = std::sqrt(std::fabs(dena - da1) * g / pdep / (dena + kSigmaOffset));
    return result(da1 > dena ? -n : n);
}

// Solves lms^2 = sqrt(pi/4) dia vel / N for N. The length enters squared, so its sign has no
// effect; the sign of N is that of dia vel.
R nFromJetStratLength(FormulaContext& x) {
    const double lms = x[kLms];
    if (!x.check(lms, Fails::Equal)) return std::nullopt;
    return result(std::sqrt(kPiOver4) * x[kDia] * x[kVel] / (lms * lms));
}

R nFromPlumeStratLength(FormulaContext& x) {
    const double gp = x[kGp], lbs = x[kLbs];
    // Only a negative gp fails here and zero passes, whereas lbs must be strictly positive because
    // it divides.
    if (!x.check(gp, Fails::Below)) return std::nullopt;
    if (!x.check(lbs, Fails::AtMost)) return std::nullopt;
    // The base is N^(3/4), from lbs = (vel gp pi/4)^(1/4) sqrt(dia) / N^(3/4). Raising it to 4/3
    // leaves N: a base of 0.008 gives about 0.0016.
    const double base =
        x.power(std::fabs(gp * kPiOver4 * x[kVel]), 0.25) * std::sqrt(x[kDia]) / lbs;
    return result(x.power(base, kFourThirds));
}

// --- gp: reduced gravity ----------------------------------------------------------------------

R gpFromFlow(FormulaContext& x) {
    // Solves Fr^2 = vel^2 / (abs(gp) dia), with the root standing for 1 / dia as in frFromFlow.
    // Dividing once by the magnitude of Fr and once by Fr itself gives gp the sign of Fr: for vel
    // = 2 and Fr = -10 the first factor is -0.04.
    const double vel = x[kVel], fr = x[kFr];
    return result(vel * vel / std::fabs(fr) / fr * std::sqrt(vel * kPiOver4 / x[kQ]));
}

R gpFromDensities(FormulaContext& x) {
    const double den = x[kDen];
    // The sum is the effluent's full density, so zero and negative values are both refused.
    if (!x.check(den + kSigmaOffset, Fails::AtMost)) return std::nullopt;
    // Positive when the ambient water is denser and the effluent rises: den = 0 and dena = 25 give
    // 0.025 g.
    return result((x[kDena] - den) / (den + kSigmaOffset) * g);
}

// Comes from raising the lbs relation to the fourth power: lbs^4 N^3 = vel gp pi/4 dia^2. Because
// N is cubed, its sign passes into gp.
R gpFromPlumeStratLength(FormulaContext& x) {
    const double n = x[kN], lbs = x[kLbs], dia = x[kDia];
    return result(n * n * n * lbs * lbs * lbs * lbs / x[kVel] / kPiOver4 / (dia * dia));
}

// The inverse of bfluFromPortFlux, so the two must keep the same definition of the flux per unit
// length.
R gpFromFlux(FormulaContext& x) {
    const double q = x[kQ];
    if (!x.check(q, Fails::AtMost)) return std::nullopt;
    return result(x[kBflu] * x[kEspc] / q);
}

// --- bflu: buoyancy flux per unit length ------------------------------------------------------

R bfluFromTovanek(FormulaContext& x) {
    // Shares its relation with ftovFromFlux, with FTov and bflu changing places.
    const double uw = x[kUw], ftov = x[kFTov];
    if (!x.check(ftov, Fails::Equal)) return std::nullopt;
    return result(uw * uw * uw / ftov);
}

R bfluFromPortFlux(FormulaContext& x) {
    const double espc = x[kEspc];
    // The flux is spread over the port spacing, so espc has to be strictly positive.
    if (!x.check(espc, Fails::AtMost)) return std::nullopt;
    return result(x[kGp] * x[kQ] / espc);
}

// In every row of this file the inputs are exactly the cells its formula reads through x, so a
// formula that starts to read another cell needs that cell added to its row. The text states the
// same failure tests in the order the code makes them and has to change with them.
constexpr Alternative kFrList[] = {
    {.number = 0,
     .inputs = {kDia, kVel, kDen, kDena},
     .formula = frFromDensities,
     .text = "vel / sqrt(abs(B)), negative when B < 0, where B = (dena - den) / (den + 1000) * g * "
             "dia; fails if den + 1000 is 0, then if B is 0"},
    {.number = 1,
     .inputs = {kQ, kVel, kGp},
     .formula = frFromFlow,
     .text =
         "sqrt(vel*vel / abs(gp) * sqrt(vel * pi/4 / q)), negative when gp < 0; fails if gp is 0"},
    {.number = 2,
     .inputs = {kDia, kLm},
     .formula = frFromJetPlumeLength,
     .text = "lm / dia / (pi/4)^0.25; fails if dia is 0"},
    {.number = 3,
     .inputs = {kDia, kAk, kLtt},
     .formula = frFromPuffLength,
     .text = "abs(ltt)^1.5 / sqrt(ak * pi/4 * dia) / dia; fails if ak * pi/4 * dia is 0"},
    {.number = 12,
     .inputs = {kDia, kU, kV, kGp},
     .formula = nullptr,
     .text = "marks Fr pending, so that a later pass derives it another way"},
};

// A list may hold a single alternative; it still carries number 12, as the last row of each list
// in this file does.
constexpr Alternative kFTovList[] = {
    {.number = 12,
     .inputs = {kUw, kBflu},
     .formula = ftovFromFlux,
     .text = "uw*uw*uw / bflu; fails if bflu is 0"},
};

constexpr Alternative kAkList[] = {
    {.number = 0,
     .inputs = {kVel, kUw},
     .formula = akFromVelocities,
     .text = "vel / uw; fails if uw is 0"},
    {.number = 12,
     .inputs = {kDia, kLmx},
     .formula = akFromJetCrossLength,
     .text = "lmx / sqrt(pi/4) / dia; fails if dia is 0"},
};

constexpr Alternative kSPList[] = {
    {.number = 12,
     .inputs = {kPdep, kDia, kDen, kDena, kDa1},
     .formula = spFromDensities,
     .text = "(dena - da1) * dia / ((dena - den) * pdep); fails if (dena - den) * pdep is 0"},
};

// Row 12 names the same four inputs as row 2 but has no formula, so nothing is computed for it.
constexpr Alternative kNList[] = {
    {.number = 0,
     .inputs = {kPdep, kDena, kDa1},
     .formula = nFromDensities,
     .text = "sqrt(abs(dena - da1) * g / pdep / (dena + 1000)), negative when da1 > dena; fails if "
             "pdep <= 0, then if dena + 1000 <= 0"},
    {.number = 1,
     .inputs = {kDia, kVel, kLms},
     .formula = nFromJetStratLength,
     .text = "sqrt(pi/4) * dia * vel / (lms*lms); fails if lms is 0"},
    {.number = 2,
     .inputs = {kDia, kVel, kGp, kLbs},
     .formula = nFromPlumeStratLength,
     .text =
         "(abs(gp * pi/4 * vel)^0.25 * sqrt(dia) / lbs)^(4/3); fails if gp < 0, then if lbs <= 0"},
    {.number = 12,
     .inputs = {kDia, kVel, kGp, kLbs},
     .formula = nullptr,
     .text = "marks N pending, so that a later pass derives it another way"},
};

// Rows 3 and 12 likewise share their inputs, and only row 3 has a formula. Row 1 has none either.
constexpr Alternative kGpList[] = {
    {.number = 0,
     .inputs = {kQ, kVel, kFr},
     .formula = gpFromFlow,
     .text = "vel*vel / abs(Fr) / Fr * sqrt(vel * pi/4 / q)"},
    {.number = 1,
     .inputs = {kDia, kU, kV, kFr},
     .formula = nullptr,
     .text = "marks gp pending, so that a later pass derives it another way"},
    {.number = 2,
     .inputs = {kDen, kDena},
     .formula = gpFromDensities,
     .text = "(dena - den) / (den + 1000) * g; fails if den + 1000 <= 0"},
    {.number = 3,
     .inputs = {kDia, kVel, kN, kLbs},
     .formula = gpFromPlumeStratLength,
     .text = "N*N*N * lbs*lbs*lbs*lbs / vel / (pi/4) / (dia*dia)"},
    {.number = 4,
     .inputs = {kQ, kEspc, kBflu},
     .formula = gpFromFlux,
     .text = "bflu * espc / q; fails if q <= 0"},
    {.number = 12,
     .inputs = {kDia, kVel, kN, kLbs},
     .formula = nullptr,
     .text = "marks gp pending, so that a later pass derives it another way"},
};

constexpr Alternative kBfluList[] = {
    {.number = 0,
     .inputs = {kUw, kFTov},
     .formula = bfluFromTovanek,
     .text = "uw*uw*uw / FTov; fails if FTov is 0"},
    {.number = 12,
     .inputs = {kQ, kEspc, kGp},
     .formula = bfluFromPortFlux,
     .text = "gp * q / espc; fails if espc <= 0"},
};

// A list reaches the catalogue only through its row here. Each list derives one cell, so both cell
// fields of a row name that cell.
constexpr CatalogueList kLists[] = {
    {kFr, kFr, kFrList}, {kFTov, kFTov, kFTovList}, {kAk, kAk, kAkList},       {kSP, kSP, kSPList},
    {kN, kN, kNList},    {kGp, kGp, kGpList},       {kBflu, kBflu, kBfluList},
};

}  // namespace

// The span views an array with static storage, so it stays valid after the call and nothing is
// copied.
std::span<const CatalogueList> numberLists() {
    return kLists;
}

}  // namespace difmix::alt
