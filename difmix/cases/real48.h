// The 6-byte Real of the case files: one exponent byte (bias 129, 0 means the value 0), then
// five mantissa bytes, least significant first, with the sign in the top bit of the last byte
// and the leading 1 of the 40-bit mantissa implied. Every value stored in a cell or a case
// record is such a Real; arithmetic between stores runs in double.
#pragma once

#include <array>
#include <cstdint>

namespace difmix {

// The empty-cell sentinel: the Real D4 96 3D AD DF 82, about -9.88854E+24. It is exactly
// -(2^39 + 0x02DFAD3D96) * 2^44.
inline constexpr double kSentinel = -562098421142.0 * 17592186044416.0;

// A result "is computed" when it compares greater than the sentinel.
inline bool isComputed(double v) {
    return v > kSentinel;
}

// Largest magnitude a Real holds: (2 - 2^-39) * 2^126.
inline constexpr double kReal48Max = 1099511627775.0 * 154742504910672534362390528.0;

// `v` rounded to the nearest Real (40-bit mantissa, ties to even). Magnitudes below the
// smallest Real (2^-128) become 0 with the sign kept; magnitudes that round above kReal48Max
// become infinite, and NaN and infinities pass through, so that a caller's finiteness check
// still sees them.
double roundToReal48(double v);

class Real48 {
  public:
    using Bytes = std::array<std::uint8_t, 6>;

    constexpr Real48() = default;
    explicit constexpr Real48(const Bytes& bytes) : bytes_(bytes) {}

    // The Real nearest to `v`. A Real has no infinity or NaN: infinite and too large values
    // saturate to ±kReal48Max, and NaN is stored as the sentinel (no value).
    static Real48 fromDouble(double v);
    // Exact: every Real is a double.
    double toDouble() const;

    const Bytes& bytes() const { return bytes_; }
    bool operator==(const Real48&) const = default;

  private:
    Bytes bytes_{};
};

}  // namespace difmix
