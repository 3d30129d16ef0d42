// The line-plume dilution table: one list of power-law pieces per current direction.
#include "treva/dilution_table.h"

#include <array>
#include <cmath>
#include <span>

namespace treva {
namespace {

// One piece f = a x F^(-e), valid up to and including the bound.
struct Piece {
    float bound;
    float a;
    float e;
};

constexpr std::array<Piece, 4> kParallel{{
    {0.2f, 0.27f, 0.3333f},
    {13.84f, 0.3167f, 0.2346f},
    {30.0f, 0.2387f, 0.127f},
    {100.0f, 0.17f, 0.02723f},
}};
constexpr std::array<Piece, 4> kOblique{{
    {0.13f, 0.27f, 0.3333f},
    {0.3f, 0.3536f, 0.202f},
    {0.6f, 0.3936f, 0.1131f},
    {100.0f, 0.4125f, 0.0213f},
}};
constexpr std::array<Piece, 3> kPerpendicular{{
    {0.07f, 0.27f, 0.3333f},
    {0.13f, 0.4367f, 0.1525f},
    {100.0f, 0.5879f, 0.0067f},
}};

// The value of f above the last bound (strong currents).
constexpr std::array<float, 3> kAboveLast{0.15f, 0.374f, 0.57f};

float evaluate(std::span<const Piece> pieces, float above, float froude) {
    for (const Piece& p : pieces) {
        if (p.bound >= froude) return p.a * std::pow(froude, -p.e);
    }
    return above;
}

}  // namespace

float dilutionColumn(CurrentDirection direction, float froude) {
    const auto index = static_cast<std::size_t>(direction);
    switch (direction) {
        case CurrentDirection::Parallel:
            return evaluate(kParallel, kAboveLast[index], froude);
        case CurrentDirection::Oblique:
            return evaluate(kOblique, kAboveLast[index], froude);
        case CurrentDirection::Perpendicular:
            break;
    }
    return evaluate(kPerpendicular, kAboveLast[2], froude);
}

float foldedAngle(float hang) {
    return hang <= 90.0f ? hang : 180.0f - hang;
}

float dilutionFunction(float froude, float theta) {
    // On a measured direction the neighbouring column has weight 0 and is not evaluated.
    if (theta <= 45.0f) {
        const float w = (45.0f - theta) / 45.0f;
        if (w == 0.0f) return dilutionColumn(CurrentDirection::Oblique, froude);
        if (w == 1.0f) return dilutionColumn(CurrentDirection::Parallel, froude);
        return w * dilutionColumn(CurrentDirection::Parallel, froude) +
               (1.0f - w) * dilutionColumn(CurrentDirection::Oblique, froude);
    }
    const float w = (90.0f - theta) / 45.0f;
    if (w == 0.0f) return dilutionColumn(CurrentDirection::Perpendicular, froude);
    return w * dilutionColumn(CurrentDirection::Oblique, froude) +
           (1.0f - w) * dilutionColumn(CurrentDirection::Perpendicular, froude);
}

}  // namespace treva
