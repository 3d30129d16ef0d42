// Alternatives of the port and its jet: pdep, rdia, dia, vang, conc, vel, u, v.
//
// The jet leaves the port at the vena contracta, of diameter dia = rdia sqrt(conc), with the
// velocity vel = q / (pi/4 dia^2), split into a horizontal part u and a vertical part v by the
// elevation angle vang. The densimetric Froude number ties vel to the reduced gravity,
// Fr = vel / sqrt(gp dia) with gp = (dena - den) / (den + 1000) g; the length scales of the
// jet (lm, lmx, ltt, lms, lbs) give the diameter and velocity back when they are known.
#include <cmath>

#include "difmix/engine/alternatives_common.h"
#include "difmix/engine/alternatives_groups.h"

namespace difmix::alt {
namespace {

using R = std::optional<double>;

// --- pdep: port depth -------------------------------------------------------------------------

// From the stratification number SP = (dena - da1) dia / ((dena - den) pdep).
R pdepFromStratification(FormulaContext& x) {
    const double den = x[kDen], dena = x[kDena], sp = x[kSP];
    // The tested product is the whole divisor, so a zero SP and equal densities are caught
    // together. With dia = 0.1, dena = 25, da1 = 24, den = 0 and SP = 0.0002 the depth is 0.1 /
    // 0.005 = 20, the case spFromDensities maps back to that SP.
    if (!x.check(sp * (dena - den), Fails::Equal)) return std::nullopt;
    return result(x[kDia] * (dena - x[kDa1]) / (sp * (dena - den)));
}

// The depth at which the density between the bracket rows equals dena (linear in depth).
R pdepFromDensityRows(FormulaContext& x) {
    const double dena = x[kDena];
    const double daUp = x[kDensityAbove], daDown = x[kDensityBelow];
    const double dUp = x[kDepthAbove], dDown = x[kDepthBelow];
    // The density must increase strictly downwards between the rows. Equal densities fix no depth,
    // and a row pair that gets lighter with depth is refused too.
    if (!x.check(daDown - daUp, Fails::AtMost)) return std::nullopt;
    // Each row's depth is weighted by the density difference to the other row. Densities 24 and 26
    // at depths 10 and 20 with dena = 25.5 give (20 * 1.5 + 10 * 0.5) / 2 = 17.5.
    return result((dDown * (dena - daUp) + dUp * (daDown - dena)) / (daDown - daUp));
}

// The depth at which the current between the bracket rows equals uw.
R pdepFromCurrentRows(FormulaContext& x) {
    const double uw = x[kUw];
    const double uaUp = x[kCurrentAbove], uaDown = x[kCurrentBelow];
    const double dUp = x[kDepthAbove], dDown = x[kDepthBelow];
    // Unlike the density, the current may grow or weaken with depth, so only equal currents fail.
    // With 0.4 at depth 10, 0.2 at depth 20 and uw = 0.25, numerator and divisor are both
    // negative: -3.5 / -0.2 = 17.5.
    if (!x.check(uaDown - uaUp, Fails::Equal)) return std::nullopt;
    return result((dDown * (uw - uaUp) + dUp * (uaDown - uw)) / (uaDown - uaUp));
}

// From the buoyancy frequency N^2 = g (dena - da1) / (pdep (dena + 1000)), keeping N's sign.
R pdepFromFrequency(FormulaContext& x) {
    const double n = x[kN], dena = x[kDena];
    if (!x.check(n, Fails::Equal)) return std::nullopt;
    if (!x.check(dena + kSigmaOffset, Fails::AtMost)) return std::nullopt;
    // Dividing by N and by its magnitude makes a signed square. A negative N, set by
    // nFromDensities when the surface is denser, meets a negative dena - da1, and the depth comes
    // out positive.
    return result(g / n / std::fabs(n) * (dena - x[kDa1]) / (dena + kSigmaOffset));
}

// --- rdia: port diameter ----------------------------------------------------------------------

R rdiaFromContraction(FormulaContext& x) {
    const double conc = x[kConc];
    // The lower limit is 0.61 and not zero; 0.61 itself passes. This also keeps the root's
    // argument positive.
    if (!x.check(conc, Fails::Below, kSharpEdge)) return std::nullopt;
    return result(x[kDia] / std::sqrt(conc));
}

// --- dia: vena contracta (plume) diameter -----------------------------------------------------

R diaFromPort(FormulaContext& x) {
    // The same limit applies as in rdiaFromContraction, which undoes this step: rdia = 0.1 with
    // conc = 0.64 gives dia = 0.1 * 0.8 = 0.08.
    const double conc = x[kConc];
    if (!x.check(conc, Fails::Below, kSharpEdge)) return std::nullopt;
    return result(x[kRdia] * std::sqrt(conc));
}

// Solves Fr^2 = vel^2 / (gp dia) with gp written out in densities, so that den + 1000, a divisor
// inside gp, ends up in the numerator.
R diaFromFroude(FormulaContext& x) {
    const double vel = x[kVel], den = x[kDen], dena = x[kDena], fr = x[kFr];
    if (!x.check(fr, Fails::Equal)) return std::nullopt;
    if (!x.check(den + kSigmaOffset, Fails::Equal)) return std::nullopt;
    // Equal densities make this zero, which the test below catches. Its magnitude is used in the
    // division, so a sinking effluent still gets a positive diameter.
    const double buoyancy = fr * fr * (dena - den) * g;
    if (!x.check(buoyancy, Fails::Equal)) return std::nullopt;
    return result(vel * vel * (den + kSigmaOffset) / std::fabs(buoyancy));
}

// Uses the SP relation once more, solved for dia. The divisor is the density change from surface
// to port, so unstratified water gives no diameter this way.
R diaFromStratification(FormulaContext& x) {
    const double den = x[kDen], dena = x[kDena], da1 = x[kDa1];
    if (!x.check(dena - da1, Fails::Equal)) return std::nullopt;
    return result((dena - den) * x[kPdep] * x[kSP] / (dena - da1));
}

R diaFromFlow(FormulaContext& x) {
    const double vel = x[kVel];
    if (!x.check(vel, Fails::AtMost)) return std::nullopt;
    // Despite its name this holds dia^2, which is the port area times 4/pi. A negative q makes it
    // negative and fails the next test, while a zero q passes and gives a zero diameter.
    const double area = x[kQ] * kFourOverPi / vel;
    if (!x.check(area, Fails::Below)) return std::nullopt;
    return result(std::sqrt(area));
}

// lm = |Fr| dia (pi/4)^(1/4).
R diaFromJetPlumeLength(FormulaContext& x) {
    // Fr is negative for a sinking effluent, so the magnitude is taken of the whole quotient to
    // keep the diameter from turning negative.
    return result(std::fabs(x[kLm] / x[kFr] / std::sqrt(std::sqrt(kPiOver4))));
}

// lmx = sqrt(pi/4) dia |ak|.
R diaFromJetCrossLength(FormulaContext& x) {
    const double ak = x[kAk];
    if (!x.check(ak, Fails::Equal)) return std::nullopt;
    return result(x[kLmx] / std::sqrt(kPiOver4) / ak);
}

// lms^2 = sqrt(pi/4) dia vel / N.
R diaFromJetStratLength(FormulaContext& x) {
    // The factor sqrt(4/pi) is 1 / sqrt(pi/4), moved across from the relation above.
    // velFromJetStratLength is the same formula with dia and vel exchanged.
    const double lms = x[kLms];
    return result(lms * lms * x[kN] * std::sqrt(kFourOverPi) / x[kVel]);
}

// ltt = (|ak| dia pi/4)^(1/3) |dia Fr|^(2/3), which is linear in dia.
R diaFromPuffLength(FormulaContext& x) {
    // This is ltt per unit of dia: the powers 1/3 and 2/3 of dia add up to 1, so one division
    // finishes the solution. It is zero when ak or Fr is zero, which the single test covers.
    const double scale =
        x.power(std::fabs(x[kAk] * kPiOver4), kOneThird) * x.power(std::fabs(x[kFr]), kTwoThirds);
    if (!x.check(scale, Fails::Equal)) return std::nullopt;
    return result(x[kLtt] / scale);
}

// lbs = (vel gp pi/4)^(1/4) sqrt(dia) / N^(3/4).
R diaFromPlumeStratLength(FormulaContext& x) {
    const double gp = x[kGp], n = x[kN], lbs = x[kLbs];
    // gp stands under the root in the divisor and must be strictly positive. N is only a factor,
    // so zero is allowed there and just a negative value fails.
    if (!x.check(gp, Fails::AtMost)) return std::nullopt;
    if (!x.check(n, Fails::Below)) return std::nullopt;
    // This is the relation above squared, which turns the quarter power into a root and N^(3/4)
    // into N^1.5.
    return result(lbs * lbs * x.power(std::fabs(n), 1.5) / std::sqrt(gp * kPiOver4 * x[kVel]));
}

// --- vang: vertical angle ---------------------------------------------------------------------

// The angle of the velocity vector (u, v) in degrees, in the quadrant of u and v. When u = 0
// the division check fails (note, target pending) and the jet is still taken as vertical.
R vangFromComponents(FormulaContext& x) {
    const double u = x[kU], v = x[kV];
    // Returns an angle even though the check has failed, unlike the other formulas here, which
    // return nothing. With v = 0 as well the result is -90.
    if (!x.check(u, Fails::Equal)) return v > 0.0 ? 90.0 : -90.0;
    double angle = std::atan(v / u) * 180.0 / kPi;
    // The arctangent covers only -90 to 90, so a jet pointing towards negative u needs half a
    // turn. For u = -1, v = 1 it gives -45, moved to 135; for u = -1, v = -1 it gives 45, moved to
    // -135.
    if (u < 0.0) angle += v > 0.0 ? 180.0 : -180.0;
    return result(angle);
}

// --- conc: contraction coefficient ------------------------------------------------------------

R concFromDiameters(FormulaContext& x) {
    // Inverts the contraction relation dia = rdia sqrt(conc): diameters 0.08 and 0.1 give 0.0064 /
    // 0.01 = 0.64.
    const double rdia = x[kRdia], dia = x[kDia];
    if (!x.check(rdia, Fails::AtMost)) return std::nullopt;
    return result(dia * dia / rdia / rdia);
}

// --- vel: total velocity ----------------------------------------------------------------------

R velFromFlow(FormulaContext& x) {
    // Requires a strictly positive diameter because the flow is divided by it twice, which is
    // division by dia^2.
    const double dia = x[kDia];
    if (!x.check(dia, Fails::AtMost)) return std::nullopt;
    return result(x[kQ] * kFourOverPi / dia / dia);
}

// The result is a magnitude, so the directions of u and v are lost: u = 3 and v = -4 give 5.
R velFromComponents(FormulaContext& x) {
    const double u = x[kU], v = x[kV];
    return result(std::sqrt(u * u + v * v));
}

R velFromFroude(FormulaContext& x) {
    const double den = x[kDen];
    if (!x.check(den + kSigmaOffset, Fails::Equal)) return std::nullopt;
    const double gpDia = (x[kDena] - den) / (den + kSigmaOffset) * g * x[kDia];
    // The root uses gpDia with its sign, so a negative buoyancy term is refused here, while
    // frFromDensities takes its magnitude. Zero passes and gives zero velocity. Fr counts only by
    // its magnitude.
    if (!x.check(gpDia, Fails::Below)) return std::nullopt;
    return result(std::fabs(x[kFr]) * std::sqrt(gpDia));
}

// The inverse of akFromVelocities. Both factors keep their sign, and nothing is divided, so no
// check is needed.
R velFromCurrent(FormulaContext& x) {
    return result(x[kAk] * x[kUw]);
}

R velFromVertical(FormulaContext& x) {
    const double s = std::sin(radians(x[kVang]));
    // A horizontal jet, vang = 0, has no vertical part from which the total could be recovered. At
    // 30 degrees v = 1 gives vel = 2.
    if (!x.check(s, Fails::Equal)) return std::nullopt;
    return result(x[kV] / s);
}

// Eliminating dia between q = pi/4 dia^2 vel and Fr^2 = vel^2 / (gp dia).
R velFromFlowAndFroude(FormulaContext& x) {
    // With dia = vel^2 / (gp Fr^2), the flow becomes q = pi/4 vel^5 / (gp^2 Fr^4), hence the fifth
    // root. gp enters squared, so its sign does not matter.
    const double gp = x[kGp];
    return result(
        x.power(gp * kFourOverPi * gp * x[kQ] * x.power(std::fabs(x[kFr]), 4.0), kOneFifth));
}

// The counterpart of velFromVertical for the horizontal part: at 60 degrees u = 1 gives vel = 2.
R velFromHorizontal(FormulaContext& x) {
    const double c = std::cos(radians(x[kVang]));
    if (!x.check(c, Fails::Equal)) return std::nullopt;
    return result(x[kU] / c);
}

R velFromJetStratLength(FormulaContext& x) {
    const double lms = x[kLms];
    return result(lms * lms * x[kN] * std::sqrt(kFourOverPi) / x[kDia]);
}

// Solves lbs^4 N^3 = vel gp pi/4 dia^2 for vel, as gpFromPlumeStratLength does for gp. A change to
// this length scale has to reach both, and nFromPlumeStratLength and diaFromPlumeStratLength too.
R velFromPlumeStratLength(FormulaContext& x) {
    const double gp = x[kGp], n = x[kN], lbs = x[kLbs], dia = x[kDia];
    if (!x.check(gp, Fails::AtMost)) return std::nullopt;
    return result(n * n * n * lbs * lbs * lbs * lbs / gp / kPiOver4 / (dia * dia));
}

// --- u: horizontal velocity -------------------------------------------------------------------

R uFromVertical(FormulaContext& x) {
    const double v = x[kV];
    // With v = 0 the angle says nothing about the size of u, so this fails before the sine is
    // looked at.
    if (!x.check(v, Fails::Equal)) return std::nullopt;
    const double a = radians(x[kVang]);
    const double s = std::sin(a);
    if (!x.check(s, Fails::Equal)) return std::nullopt;
    // The quotient of cosine and sine carries the sign, so no sign question arises: at 135 degrees
    // v = 1 gives u = -1.
    return result(std::cos(a) * v / s);
}

// An angle beyond 90 degrees makes the cosine, and with it u, negative for a positive vel.
R uFromTotal(FormulaContext& x) {
    return result(x[kVel] * std::cos(radians(x[kVang])));
}

// The magnitude only; the engine settles the sign (the sign question).
R uFromFroude(FormulaContext& x) {
    const double fr = x[kFr], v = x[kV];
    // Fr^2 gp dia is vel^2, and taking off v^2 leaves u^2. Fr = 10, gp = 0.5, dia = 0.5 and v = 3
    // give 25 - 9 = 16, so u = 4. Fr is squared, so only gp and dia can turn the first term
    // negative.
    const double square = fr * fr * x[kGp] * x[kDia] - v * v;
    if (!x.check(square, Fails::Below)) return std::nullopt;
    return result(std::sqrt(square));
}

R uFromTotalAndVertical(FormulaContext& x) {
    const double vel = x[kVel], v = x[kV];
    const double square = vel * vel - v * v;
    // Fails when the vertical part is larger than the total; when they are equal, zero passes and
    // u is 0. Only the magnitude is found, as in uFromFroude.
    if (!x.check(square, Fails::Below)) return std::nullopt;
    return result(std::sqrt(square));
}

// --- v: vertical velocity ---------------------------------------------------------------------

R vFromHorizontal(FormulaContext& x) {
    const double a = radians(x[kVang]);
    const double c = std::cos(a);
    if (!x.check(c, Fails::Equal)) return std::nullopt;
    // This is u times the tangent of vang, with the sign included: at 135 degrees u = -1 gives v =
    // 1.
    return result(std::sin(a) * x[kU] / c);
}

// A negative angle gives a negative v for a positive vel, so the direction comes with the result.
R vFromTotal(FormulaContext& x) {
    return result(x[kVel] * std::sin(radians(x[kVang])));
}

// Mirrors uFromFroude with u and v exchanged, and like it returns the root without a sign.
R vFromFroude(FormulaContext& x) {
    const double fr = x[kFr], u = x[kU];
    const double square = fr * fr * x[kGp] * x[kDia] - u * u;
    if (!x.check(square, Fails::Below)) return std::nullopt;
    return result(std::sqrt(square));
}

// The same Pythagorean step as uFromTotalAndVertical, for the other component: vel = 5 and u = 3
// give 4.
R vFromTotalAndHorizontal(FormulaContext& x) {
    const double vel = x[kVel], u = x[kU];
    const double square = vel * vel - u * u;
    if (!x.check(square, Fails::Below)) return std::nullopt;
    return result(std::sqrt(square));
}

// Rows 1 and 2 run the depth interpolation of dena and uw backwards, so they need the same bracket
// cells as denaFromDensityRows and uwFromCurrentRows.
constexpr Alternative kPdepList[] = {
    {.number = 0,
     .inputs = {kDia, kDen, kDena, kDa1, kSP},
     .formula = pdepFromStratification,
     .text = "dia * (dena - da1) / (SP * (dena - den)); fails if SP * (dena - den) is 0"},
    {.number = 1,
     .inputs = {kDena, kDensityBelow, kDensityAbove, kDepthBelow, kDepthAbove},
     .formula = pdepFromDensityRows,
     .text = "(d(dn) * (dena - da(up)) + d(up) * (da(dn) - dena)) / (da(dn) - da(up)); fails if "
             "da(dn) - da(up) <= 0"},
    {.number = 2,
     .inputs = {kUw, kCurrentAbove, kCurrentBelow, kDepthBelow, kDepthAbove},
     .formula = pdepFromCurrentRows,
     .text = "(d(dn) * (uw - ua(up)) + d(up) * (ua(dn) - uw)) / (ua(dn) - ua(up)); fails if ua(dn) "
             "- ua(up) is 0"},
    {.number = 12,
     .inputs = {kDena, kDa1, kN},
     .formula = pdepFromFrequency,
     .text = "g / N / abs(N) * (dena - da1) / (dena + 1000); fails if N is 0, then if dena + 1000 "
             "<= 0"},
};

// rdia, dia and conc are tied by one relation; this list, row 0 of kDiaList and kConcList each
// solve it for one of them.
constexpr Alternative kRdiaList[] = {
    {.number = 12,
     .inputs = {kDia, kConc},
     .formula = rdiaFromContraction,
     .text = "dia / sqrt(conc); fails if conc < 0.61"},
};

// Alternatives 6 and 12 compute nothing: they leave dia pending, so that a later pass derives
// it once vel (or gp and N) is known.
constexpr Alternative kDiaList[] = {
    {.number = 0,
     .inputs = {kRdia, kConc},
     .formula = diaFromPort,
     .text = "rdia * sqrt(conc); fails if conc < 0.61"},
    {.number = 1,
     .inputs = {kVel, kDen, kDena, kFr},
     .formula = diaFromFroude,
     .text =
         "vel*vel * (den + 1000) / abs(Fr*Fr * (dena - den) * g); fails if Fr is 0, then if den "
         "+ 1000 is 0, then if Fr*Fr * (dena - den) * g is 0"},
    {.number = 2,
     .inputs = {kPdep, kDen, kDena, kDa1, kSP},
     .formula = diaFromStratification,
     .text = "(dena - den) * pdep * SP / (dena - da1); fails if dena - da1 is 0"},
    {.number = 3,
     .inputs = {kQ, kVel},
     .formula = diaFromFlow,
     .text = "sqrt(q * 4/pi / vel); fails if vel <= 0, then if q * 4/pi / vel < 0"},
    {.number = 4,
     .inputs = {kFr, kLm},
     .formula = diaFromJetPlumeLength,
     .text = "abs(lm / Fr / sqrt(sqrt(pi/4)))"},
    {.number = 5,
     .inputs = {kAk, kLmx},
     .formula = diaFromJetCrossLength,
     .text = "lmx / sqrt(pi/4) / ak; fails if ak is 0"},
    {.number = 6,
     .inputs = {kU, kV, kFr, kGp},
     .formula = nullptr,
     .text = "marks dia pending, so that a later pass derives it another way"},
    {.number = 7,
     .inputs = {kVel, kN, kLms},
     .formula = diaFromJetStratLength,
     .text = "lms*lms * N * sqrt(4/pi) / vel"},
    {.number = 8,
     .inputs = {kFr, kAk, kLtt},
     .formula = diaFromPuffLength,
     .text = "ltt / (abs(ak * pi/4)^(1/3) * abs(Fr)^(2/3)); fails if abs(ak * pi/4)^(1/3) * "
             "abs(Fr)^(2/3) is 0"},
    {.number = 9,
     .inputs = {kVel, kN, kGp, kLbs},
     .formula = diaFromPlumeStratLength,
     .text = "lbs*lbs * abs(N)^1.5 / sqrt(gp * pi/4 * vel); fails if gp <= 0, then if N < 0"},
    {.number = 12,
     .inputs = {kVel, kN, kGp, kLbs},
     .formula = nullptr,
     .text = "marks dia pending, so that a later pass derives it another way"},
};

// Only row 0 computes the angle, and it needs both components. Rows 1 and 12 have vel and one
// component, which are the inputs vFromTotalAndHorizontal and uFromTotalAndVertical take to give
// the other one.
constexpr Alternative kVangList[] = {
    {.number = 0,
     .inputs = {kU, kV},
     .formula = vangFromComponents,
     .text = "arctan(v/u) * 180/pi, plus 180 when u < 0 and v > 0, minus 180 when u < 0 and v <= "
             "0; when u is 0 (noted as division by 0): 90 if v > 0, else -90"},
    {.number = 1,
     .inputs = {kVel, kU},
     .formula = nullptr,
     .text = "marks vang pending, so that a later pass derives it another way"},
    {.number = 12,
     .inputs = {kVel, kV},
     .formula = nullptr,
     .text = "marks vang pending, so that a later pass derives it another way"},
};

constexpr Alternative kConcList[] = {
    {.number = 12,
     .inputs = {kRdia, kDia},
     .formula = concFromDiameters,
     .text = "dia*dia / rdia / rdia; fails if rdia <= 0"},
};

// Rows 8 and 12 have the same inputs, but only row 8 has a formula.
constexpr Alternative kVelList[] = {
    {.number = 0,
     .inputs = {kQ, kDia},
     .formula = velFromFlow,
     .text = "q * 4/pi / dia / dia; fails if dia <= 0"},
    {.number = 1, .inputs = {kU, kV}, .formula = velFromComponents, .text = "sqrt(u*u + v*v)"},
    {.number = 2,
     .inputs = {kDia, kDen, kDena, kFr},
     .formula = velFromFroude,
     .text =
         "abs(Fr) * sqrt((dena - den) / (den + 1000) * g * dia); fails if den + 1000 is 0, then "
         "if (dena - den) / (den + 1000) * g * dia < 0"},
    {.number = 3, .inputs = {kUw, kAk}, .formula = velFromCurrent, .text = "ak * uw"},
    {.number = 4,
     .inputs = {kVang, kV},
     .formula = velFromVertical,
     .text = "v / sin(vang * pi/180); fails if sin(vang * pi/180) is 0"},
    {.number = 5,
     .inputs = {kQ, kFr, kGp},
     .formula = velFromFlowAndFroude,
     .text = "(gp * 4/pi * gp * q * abs(Fr)^4)^0.2"},
    {.number = 6,
     .inputs = {kVang, kU},
     .formula = velFromHorizontal,
     .text = "u / cos(vang * pi/180); fails if cos(vang * pi/180) is 0"},
    {.number = 7,
     .inputs = {kDia, kN, kLms},
     .formula = velFromJetStratLength,
     .text = "lms*lms * N * sqrt(4/pi) / dia"},
    {.number = 8,
     .inputs = {kDia, kN, kGp, kLbs},
     .formula = velFromPlumeStratLength,
     .text = "N*N*N * lbs*lbs*lbs*lbs / gp / (pi/4) / (dia*dia); fails if gp <= 0"},
    {.number = 12,
     .inputs = {kDia, kN, kGp, kLbs},
     .formula = nullptr,
     .text = "marks vel pending, so that a later pass derives it another way"},
};

// After alternatives 2 and 12 (square roots) the engine asks about the sign.
constexpr Alternative kUList[] = {
    {.number = 0,
     .inputs = {kVang, kV},
     .formula = uFromVertical,
     .text = "cos(vang * pi/180) * v / sin(vang * pi/180); fails if v is 0, then if sin(vang * "
             "pi/180) is 0"},
    {.number = 1,
     .inputs = {kVang, kVel},
     .formula = uFromTotal,
     .text = "vel * cos(vang * pi/180)"},
    {.number = 2,
     .inputs = {kDia, kV, kFr, kGp},
     .formula = uFromFroude,
     .text = "+/- sqrt(Fr*Fr * gp * dia - v*v), the sign kept or asked; fails if Fr*Fr * gp * dia "
             "- v*v < 0"},
    {.number = 12,
     .inputs = {kVel, kV},
     .formula = uFromTotalAndVertical,
     .text = "+/- sqrt(vel*vel - v*v), the sign kept or asked; fails if vel*vel - v*v < 0"},
};

// Matches kUList row by row with u and v exchanged, so a change to one list usually belongs in the
// other. Rows 2 and 12 are again the square roots whose sign is still open.
constexpr Alternative kVList[] = {
    {.number = 0,
     .inputs = {kVang, kU},
     .formula = vFromHorizontal,
     .text = "sin(vang * pi/180) * u / cos(vang * pi/180); fails if cos(vang * pi/180) is 0"},
    {.number = 1,
     .inputs = {kVang, kVel},
     .formula = vFromTotal,
     .text = "vel * sin(vang * pi/180)"},
    {.number = 2,
     .inputs = {kDia, kU, kFr, kGp},
     .formula = vFromFroude,
     .text = "+/- sqrt(Fr*Fr * gp * dia - u*u), the sign kept or asked; fails if Fr*Fr * gp * dia "
             "- u*u < 0"},
    {.number = 12,
     .inputs = {kVel, kU},
     .formula = vFromTotalAndHorizontal,
     .text = "+/- sqrt(vel*vel - u*u), the sign kept or asked; fails if vel*vel - u*u < 0"},
};

// The array sits in an unnamed namespace, so it does not clash with the arrays of the same name in
// the other groups.
constexpr CatalogueList kLists[] = {
    {kPdep, kPdep, kPdepList}, {kRdia, kRdia, kRdiaList}, {kDia, kDia, kDiaList},
    {kVang, kVang, kVangList}, {kConc, kConc, kConcList}, {kVel, kVel, kVelList},
    {kU, kU, kUList},          {kV, kV, kVList},
};

}  // namespace

// Hands out a view of static data, so the caller owns nothing and the span does not expire.
std::span<const CatalogueList> portLists() {
    return kLists;
}

}  // namespace difmix::alt
