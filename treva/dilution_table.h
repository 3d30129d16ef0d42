// The empirical line-plume dilution relation: f(F, theta), the dimensionless dilution
// gradient of a line source of buoyancy in a current, as a function of the Tovanek
// Froude number F = U^3 / b and the angle theta between the current and the diffuser.
#pragma once

namespace treva {

// The three measured current directions: parallel (0 deg), 45 deg and perpendicular (90 deg).
enum class CurrentDirection { Parallel = 0, Oblique = 1, Perpendicular = 2 };

// f(F) for one direction: piecewise a x F^(-e); the first piece whose upper bound is not
// below F applies, and above the last bound f is constant.
float dilutionColumn(CurrentDirection direction, float f);

// HANG (degrees, 0..180, between the current and the diffuser) folded into 0..90:
// a current from either side of the diffuser axis meets it at the same angle.
float foldedAngle(float hang);

// f interpolated linearly in theta (0..90 degrees) between the neighbouring directions.
float dilutionFunction(float froude, float theta);

}  // namespace treva
