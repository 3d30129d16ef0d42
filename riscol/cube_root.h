// The single-precision cube root the plume takes several times per integration step: a
// quadratic first guess on the mantissa in [0.5, 1), one Halley step in double precision, the
// exponent's third applied by the factors 2^(k/3), with frexp and ldexp done on the bits
// instead of by calls. It is the computation of the GNU C library's cbrtf (so bit for bit its
// results there) at about half the cost, and gives the same results whatever C library the
// program is built with. Its results are faithful: less than one unit in the last place from
// the exact cube root, which a test checks on floats of every exponent.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace riscol {

inline float singleCubeRoot(float x) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    const std::uint32_t biased = (bits >> 23) & 0xffu;
    // Zero, subnormal numbers, infinities and NaN take the library's own path.
    if (biased == 0 || biased == 0xffu) return std::cbrt(x);
    // x = xm 2^xe with xm in [0.5, 1).
    const int xe = static_cast<int>(biased) - 126;
    const std::uint32_t mantissaBits = (bits & 0x007fffffu) | (126u << 23);
    float xm = 0;
    std::memcpy(&xm, &mantissaBits, sizeof xm);
    constexpr double kCbrt2 = 1.2599210498948731648;     // 2^(1/3)
    constexpr double kSqrCbrt2 = 1.5874010519681994748;  // 2^(2/3)
    constexpr double kFactor[5] = {1.0 / kSqrCbrt2, 1.0 / kCbrt2, 1.0, kCbrt2, kSqrCbrt2};
    const float u = static_cast<float>(0.492659620528969547 +
                                       (0.697570460207922770 - 0.191502161678719066 * xm) * xm);
    const float t2 = u * u * u;
    float ym = static_cast<float>(u * (t2 + 2.0 * xm) / (2.0 * t2 + xm) * kFactor[2 + xe % 3]);
    if (bits >> 31) ym = -ym;
    // Times 2^(xe / 3): the result of a normal number is normal, so only its exponent moves.
    std::uint32_t rootBits = 0;
    std::memcpy(&rootBits, &ym, sizeof rootBits);
    rootBits += static_cast<std::uint32_t>(xe / 3) << 23;
    std::memcpy(&ym, &rootBits, sizeof ym);
    return ym;
}

}  // namespace riscol
