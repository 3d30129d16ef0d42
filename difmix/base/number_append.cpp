// The table formatter: formatNumber's and pascalFixed's texts appended to a row buffer, with a
// short path that rounds the exact value instead of finding its shortest decimal first.
//
// Rounding the shortest decimal and rounding the exact value give the same digits unless a
// rounding boundary lies between the two. The shortest decimal lies within half a Real's step
// of the value (2^-40 of it), so away from a boundary, from a power of ten and from the range
// ends the short path is exact; everything else takes the long path of number_format.cpp.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "difmix/base/number_format.h"

namespace difmix {
namespace {

constexpr int kMaxPower = 22;  // 10^22 is the largest power of ten a double holds exactly

constexpr std::array<double, 2 * kMaxPower + 1> kPowers = [] {
    std::array<double, 2 * kMaxPower + 1> p{};
    double x = 1.0;
    for (int k = 0; k <= kMaxPower; ++k) {
        p[static_cast<std::size_t>(kMaxPower + k)] = x;
        x *= 10.0;
    }
    // Negative powers by division, each the double nearest to 10^-k.
    for (int k = 1; k <= kMaxPower; ++k)
        p[static_cast<std::size_t>(kMaxPower - k)] =
            1.0 / p[static_cast<std::size_t>(kMaxPower + k)];
    return p;
}();

constexpr double power(int k) {
    return kPowers[static_cast<std::size_t>(kMaxPower + k)];
}

constexpr std::array<std::uint64_t, 19> kIntPowers = [] {
    std::array<std::uint64_t, 19> p{};
    std::uint64_t x = 1;
    for (auto& q : p) {
        q = x;
        x *= 10;
    }
    return p;
}();

// A relative distance from a boundary beyond which the shortest decimal and the exact value
// round alike: a Real's half step is below 9.1e-13 of the value.
constexpr double kTieMargin = 4e-12;

// The short path covers these magnitudes; the others are rare in a table and go the long way.
constexpr double kLowest = 1e-15, kHighest = 1e15;

// The binary exponents of [kLowest, kHighest), and for each floor(log10(2^b)): a value of that
// binary exponent has this decimal exponent or the next.
constexpr int kLowestBinary = -50, kBinaryCount = 100;
constexpr std::array<int, kBinaryCount> kDecimalOfBinary = [] {
    std::array<int, kBinaryCount> d{};
    for (int i = 0; i < kBinaryCount; ++i) {
        const int b = kLowestBinary + i;
        double two = 1.0;  // 2^b, exact
        for (int k = 0; k < (b < 0 ? -b : b); ++k) two = b < 0 ? two / 2 : two * 2;
        int e = -16;
        while (e < 16 && power(e + 1) <= two) ++e;
        d[static_cast<std::size_t>(i)] = e;
    }
    return d;
}();

// Magnitudes this close to a power of ten go the long way: their shortest decimal may lie
// across it, and so may the 11-digit rounding that gives the exponent.
constexpr double kPowerMargin = 1e-9;
constexpr std::array<double, 2 * kMaxPower + 1> kAbovePower = [] {
    std::array<double, 2 * kMaxPower + 1> p{};
    for (int k = -kMaxPower; k <= kMaxPower; ++k)
        p[static_cast<std::size_t>(kMaxPower + k)] = power(k) * (1 + kPowerMargin);
    return p;
}();
constexpr std::array<double, 2 * kMaxPower + 1> kBelowPower = [] {
    std::array<double, 2 * kMaxPower + 1> p{};
    for (int k = -kMaxPower; k <= kMaxPower; ++k)
        p[static_cast<std::size_t>(kMaxPower + k)] = power(k) * (1 - kPowerMargin);
    return p;
}();

// floor(log10(a)) for a in [kLowest, kHighest), or kNear when a lies so close to a power of ten
// that its shortest decimal could round across it.
constexpr int kNear = 1000;
inline int decimalExponent(double a) {
    const int b = static_cast<int>(std::bit_cast<std::uint64_t>(a) >> 52) - 1023;
    int e = kDecimalOfBinary[static_cast<std::size_t>(b - kLowestBinary)];
    if (a >= power(e + 1)) ++e;
    if (a >= kBelowPower[static_cast<std::size_t>(kMaxPower + e + 1)] ||
        a < kAbovePower[static_cast<std::size_t>(kMaxPower + e)])
        return kNear;
    return e;
}

// a x 10^k rounded half up to an integer, or false when it lies too close to a half (where the
// long path decides) or beyond 2^53.
inline bool roundScaled(double a, int k, std::uint64_t& n) {
    if (k > kMaxPower) return false;  // k >= -15 for every caller: a >= kLowest
    const double scaled = k >= 0 ? a * power(k) : a / power(-k);
    if (!(scaled < 0x1p53)) return false;
    const auto whole = static_cast<std::uint64_t>(scaled);  // the floor: scaled is not negative
    const double frac = scaled - static_cast<double>(whole);
    if (std::fabs(frac - 0.5) <= scaled * kTieMargin + 1e-9) return false;
    n = whole + (frac > 0.5 ? 1 : 0);
    return true;
}

// A field is written right to left into a small buffer of blanks and appended to the row at
// once: the blanks left of the text are its padding.
constexpr int kFieldRoom = 32;
constexpr std::array<char, kFieldRoom> kBlanks = [] {
    std::array<char, kFieldRoom> b{};
    b.fill(' ');
    return b;
}();

// "00", "01", ... "99": two digits at a time.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> d{};
    for (int i = 0; i < 100; ++i) {
        d[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        d[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return d;
}();

struct Field {
    std::array<char, kFieldRoom> text = kBlanks;
    char* first = text.data() + kFieldRoom;

    void put(char c) { *--first = c; }
    void pair(std::uint64_t twoDigits) {
        first -= 2;
        first[0] = kDigitPairs[static_cast<std::size_t>(2 * twoDigits)];
        first[1] = kDigitPairs[static_cast<std::size_t>(2 * twoDigits + 1)];
    }
    // The last `count` digits of `n` (leading zeros included).
    void digits(std::uint64_t n, int count) {
        for (; count >= 2; count -= 2) {
            pair(n % 100);
            n /= 100;
        }
        if (count == 1) put(static_cast<char>('0' + n % 10));
    }
    // All the digits of `n`, at least one.
    void digits(std::uint64_t n) {
        while (n >= 100) {
            pair(n % 100);
            n /= 100;
        }
        if (n >= 10)
            pair(n);
        else
            put(static_cast<char>('0' + n));
    }
    int length() const { return static_cast<int>(text.data() + kFieldRoom - first); }
    void appendTo(std::string& out, int width) {
        const int shown = std::max(length(), width);
        out.append(text.data() + kFieldRoom - shown, static_cast<std::size_t>(shown));
    }
};

// Appends `n` x 10^-decimals with `decimals` decimals (and "-" first when `negative`),
// padded on the left to `width`. A wider text is appended whole, unless `mustFit`: then
// nothing is appended and the answer is false.
[[gnu::always_inline]] inline bool appendScaledFixed(std::string& out, std::uint64_t n,
                                                     int decimals, bool negative, int width,
                                                     bool mustFit) {
    Field f;
    if (decimals > 0) {
        const std::uint64_t unit = kIntPowers[static_cast<std::size_t>(decimals)];
        const std::uint64_t whole = n / unit;
        f.digits(n - whole * unit, decimals);
        f.put('.');
        n = whole;
    }
    f.digits(n);  // at least one digit: 0.0012 shows "0" first
    if (negative) f.put('-');
    if (mustFit && f.length() > width) return false;
    f.appendTo(out, width);
    return true;
}

// The scientific form of formatNumber: sign position, one digit, the point, significant - 1
// digits, "E", the exponent's sign and two digits; false when the short path cannot give it.
[[gnu::noinline]] bool appendScientific(std::string& out, double a, int e, bool negative,
                                        int significant, int width) {
    std::uint64_t n = 0;
    if (!roundScaled(a, significant - 1 - e, n)) return false;
    if (n == kIntPowers[static_cast<std::size_t>(significant)]) {
        n /= 10;
        ++e;
    }
    const int magnitude = e < 0 ? -e : e;
    Field f;
    f.put(static_cast<char>('0' + magnitude % 10));
    f.put(static_cast<char>('0' + magnitude / 10));
    f.put(e < 0 ? '-' : '+');
    f.put('E');
    const std::uint64_t unit = kIntPowers[static_cast<std::size_t>(significant - 1)];
    const std::uint64_t lead = n / unit;
    f.digits(n - lead * unit, significant - 1);
    f.put('.');
    f.digits(lead);
    f.put(negative ? '-' : ' ');
    f.appendTo(out, width);
    return true;
}

// The short path of formatNumber; false, with nothing appended, where it does not apply.
bool appendNumberShort(std::string& out, double v, int width, int digits) {
    if (static_cast<unsigned>(digits - 2) > 7 || static_cast<unsigned>(width) > 24) return false;
    const bool negative = v < 0;
    const double a = std::fabs(v);
    if (!(a >= kLowest && a < kHighest)) {
        // Zero: its digits with `digits` - 1 decimals (-0 has no sign).
        if (a == 0.0) return appendScaledFixed(out, 0, digits - 1, false, width, true);
        return false;
    }
    const int e = decimalExponent(a);
    if (e == kNear) return false;
    // The value rounded to the digits shown (one more for a negative value) ...
    const int significant = digits + (negative ? 1 : 0);
    std::uint64_t n = 0;
    if (!roundScaled(a, significant - 1 - e, n)) return false;
    // ... then that decimal written with digits - e - 1 decimals: n x 10^(e - significant + 1)
    // rounded (half up, on exact digits) to 10^-decimals.
    const int decimals = e < digits ? digits - e - 1 : 0;
    const int shift = e - significant + 1 + decimals;
    if (decimals + 2 > width) return appendScientific(out, a, e, negative, digits, width);
    if (decimals > 17) return false;  // then m has at most 18 digits
    std::uint64_t m = n;
    if (shift > 0) {
        m = n * kIntPowers[static_cast<std::size_t>(shift)];
    } else if (shift < 0) {
        const std::uint64_t unit = kIntPowers[static_cast<std::size_t>(-shift)];
        m = (n + unit / 2) / unit;
    }
    if (appendScaledFixed(out, m, decimals, negative, width, true)) return true;
    return appendScientific(out, a, e, negative, digits, width);
}

// The short path of pascalFixed.
bool appendFixedShort(std::string& out, double v, int width, int decimals) {
    if (decimals < 0 || decimals > 12 || width > 24) return false;
    const double a = std::fabs(v);
    std::uint64_t n = 0;
    if (a == 0.0) {
        n = 0;
    } else if (!(a >= kLowest && a < kHighest) || !roundScaled(a, decimals, n) ||
               n >= kIntPowers[17]) {
        return false;
    }
    return appendScaledFixed(out, n, decimals, std::signbit(v) && v != 0.0, width, false);
}

}  // namespace

void appendNumber(std::string& out, double v, int width, int digits) {
    if (!appendNumberShort(out, v, width, digits)) out += formatNumber(v, width, digits);
}

void appendFixed(std::string& out, double v, int width, int decimals) {
    if (!appendFixedShort(out, v, width, decimals)) out += pascalFixed(v, width, decimals);
}

}  // namespace difmix
