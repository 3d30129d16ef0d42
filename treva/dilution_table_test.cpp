// The line-plume dilution relation: the pieces of each direction, the bounds, the
// constants of strong currents and the interpolation in the angle.
#include "treva/dilution_table.h"

#include <gtest/gtest.h>

#include <cmath>

namespace treva {
namespace {

struct ColumnCase {
    CurrentDirection direction;
    float froude;
    float a;  // expected coefficient and exponent of a x F^(-e); e = 0 for a constant
    float e;
};

TEST(TrevaDilutionColumn, TakesThePieceThatEndsAtOrAboveF) {
    using D = CurrentDirection;
    const ColumnCase cases[] = {
        {D::Parallel, 0.1f, 0.27f, 0.3333f},
        {D::Parallel, 0.2f, 0.27f, 0.3333f},  // on a bound: the piece that ends there
        {D::Parallel, 0.21f, 0.3167f, 0.2346f},
        {D::Parallel, 13.84f, 0.3167f, 0.2346f},
        {D::Parallel, 20.0f, 0.2387f, 0.127f},
        {D::Parallel, 100.0f, 0.17f, 0.02723f},
        {D::Parallel, 100.5f, 0.15f, 0.0f},  // beyond the last bound: constant
        {D::Oblique, 0.13f, 0.27f, 0.3333f},
        {D::Oblique, 0.3f, 0.3536f, 0.202f},
        {D::Oblique, 0.6f, 0.3936f, 0.1131f},
        {D::Oblique, 50.0f, 0.4125f, 0.0213f},
        {D::Oblique, 1e6f, 0.374f, 0.0f},
        {D::Perpendicular, 0.07f, 0.27f, 0.3333f},
        {D::Perpendicular, 0.1f, 0.4367f, 0.1525f},
        {D::Perpendicular, 100.0f, 0.5879f, 0.0067f},
        {D::Perpendicular, 101.0f, 0.57f, 0.0f},
    };
    for (const ColumnCase& c : cases) {
        const float expected = c.a * std::pow(c.froude, -c.e);
        EXPECT_NEAR(dilutionColumn(c.direction, c.froude), expected, 1e-6f * expected)
            << "direction " << static_cast<int>(c.direction) << ", F = " << c.froude;
    }
}

TEST(TrevaDilutionFunction, FoldsTheAngleAndInterpolatesBetweenDirections) {
    const float froudes[] = {0.05f, 0.5f, 5.0f, 150.0f};
    for (const float f : froudes) {
        const float f1 = dilutionColumn(CurrentDirection::Parallel, f);
        const float f2 = dilutionColumn(CurrentDirection::Oblique, f);
        const float f3 = dilutionColumn(CurrentDirection::Perpendicular, f);
        EXPECT_EQ(dilutionFunction(f, foldedAngle(0.0f)), f1) << f;
        EXPECT_EQ(dilutionFunction(f, foldedAngle(45.0f)), f2) << f;
        EXPECT_EQ(dilutionFunction(f, foldedAngle(135.0f)), f2) << f;
        EXPECT_EQ(dilutionFunction(f, foldedAngle(90.0f)), f3) << f;
        EXPECT_EQ(dilutionFunction(f, foldedAngle(180.0f)), f1) << f;
        EXPECT_NEAR(dilutionFunction(f, foldedAngle(22.5f)), 0.5f * (f1 + f2), 1e-6f) << f;
        EXPECT_NEAR(dilutionFunction(f, foldedAngle(108.0f)), 0.4f * f2 + 0.6f * f3, 1e-6f) << f;
    }
}

}  // namespace
}  // namespace treva
