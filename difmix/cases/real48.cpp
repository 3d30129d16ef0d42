// Conversion between double and the 6-byte Real, bit by bit so that no host layout matters.
#include "difmix/cases/real48.h"

#include <cmath>
#include <cstdint>

namespace difmix {

namespace {

constexpr std::uint64_t kHidden = std::uint64_t{1} << 39;  // the implied leading mantissa bit

// The parts of a Real nearest to a finite, non-zero v: mantissa m in [2^39, 2^40) and binary
// exponent e with |v| ~ m * 2^(e - 39), i.e. |v| = 1.f * 2^e.
struct Parts {
    bool negative;
    std::uint64_t mantissa;
    int exponent;
};

Parts split(double v) {
    int e2 = 0;
    const double m = std::frexp(std::fabs(v), &e2);  // |v| = m * 2^e2, m in [0.5, 1)
    // 40 significant bits; nearbyint rounds to nearest, ties to even (the default mode).
    auto mant = static_cast<std::uint64_t>(std::nearbyint(std::ldexp(m, 40)));
    if (mant == (std::uint64_t{1} << 40)) {  // rounding carried into a new bit
        mant >>= 1;
        ++e2;
    }
    return {std::signbit(v), mant, e2 - 1};
}

constexpr int kMinExponent = 1 - 129;    // exponent byte 1
constexpr int kMaxExponent = 255 - 129;  // exponent byte 255

}  // namespace

double roundToReal48(double v) {
    if (!std::isfinite(v) || v == 0.0) return v;
    const Parts p = split(v);
    if (p.exponent < kMinExponent) return std::copysign(0.0, v);
    if (p.exponent > kMaxExponent) return std::copysign(HUGE_VAL, v);
    const double r = std::ldexp(static_cast<double>(p.mantissa), p.exponent - 39);
    return p.negative ? -r : r;
}

Real48 Real48::fromDouble(double v) {
    if (std::isnan(v)) v = kSentinel;
    if (std::isinf(v)) v = std::copysign(kReal48Max, v);
    Bytes b{};
    if (v == 0.0) return Real48(b);
    Parts p = split(v);
    if (p.exponent < kMinExponent) return Real48(b);  // underflow: zero
    if (p.exponent > kMaxExponent) {                  // saturate
        p.exponent = kMaxExponent;
        p.mantissa = (std::uint64_t{1} << 40) - 1;
    }
    b[0] = static_cast<std::uint8_t>(p.exponent + 129);
    const std::uint64_t frac = p.mantissa - kHidden;  // 39 bits
    for (int i = 0; i < 5; ++i) b[1 + i] = static_cast<std::uint8_t>(frac >> (8 * i));
    b[5] = static_cast<std::uint8_t>((b[5] & 0x7F) | (p.negative ? 0x80 : 0x00));
    return Real48(b);
}

double Real48::toDouble() const {
    if (bytes_[0] == 0) return 0.0;
    std::uint64_t frac = 0;
    for (int i = 0; i < 5; ++i) frac |= std::uint64_t{bytes_[1 + i]} << (8 * i);
    frac &= kHidden - 1;
    const double mag = std::ldexp(static_cast<double>(kHidden | frac), int{bytes_[0]} - 129 - 39);
    return (bytes_[5] & 0x80) ? -mag : mag;
}

}  // namespace difmix
