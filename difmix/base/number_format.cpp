// Pascal-style real-to-text and text-to-real conversions, and the cell number formatter.
// Each value's shortest decimal is found once, from one binary-to-decimal conversion, and every
// later rounding works on those digits.
#include "difmix/base/number_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <system_error>

namespace difmix {
namespace {

// Pascal strings hold at most 255 characters; widths and decimal counts are kept in that
// range so that no request can build an enormous text.
constexpr int kMaxWidth = 255;
// Significant digits written in scientific form; more width only adds leading blanks.
constexpr int kMaxSignificant = 18;

// A non-negative decimal: value = 0.d1 d2 d3 ... x 10^point, digits without leading or
// trailing zeros. Zero has no digits. The digits live in the object: a double's shortest
// decimal has at most 17 of them, and rounding adds at most one.
struct Decimal {
    std::array<char, 24> digits{};
    int count = 0;
    int point = 0;

    void trimZeros() {
        while (count > 0 && digits[static_cast<std::size_t>(count - 1)] == '0') --count;
    }
};

// Cell values are 6-byte Reals: a 40-bit mantissa and magnitudes from 2^-128 to about 1.7E38.
constexpr int kRealMantissaBits = 40;
constexpr double kRealMin = 0x1p-128;
constexpr double kRealMax = 0x1.fffffffffep+126;
// A double's fraction bits below a Real's 39 stored ones.
constexpr std::uint64_t kBelowRealBits = (std::uint64_t{1} << (52 - (kRealMantissaBits - 1))) - 1;
// Significant digits that always identify a Real: ceil(40 log10 2) + 1. Thirteen are not
// always enough (just below 1024 a 13-digit step is wider than a Real's).
constexpr int kRealDigits = 14;

// `v` rounded to a 40-bit mantissa, ties to even.
double nearestRealMantissa(double v) {
    int e = 0;
    const double m = std::frexp(v, &e);
    return std::ldexp(std::nearbyint(std::ldexp(m, kRealMantissaBits)), e - kRealMantissaBits);
}

// `v` is positive.
bool isExactReal(double v) {
    return v >= kRealMin && v <= kRealMax &&
           (std::bit_cast<std::uint64_t>(v) & kBelowRealBits) == 0;
}

// Powers of ten as doubles, exact up to 1e22 and within a few ulps above; used only to size a
// Real's half step in decimal units, where a relative error of 1e-14 does not matter.
constexpr std::array<double, 64> kPowersOfTen = [] {
    std::array<double, 64> p{};
    double x = 1.0;
    for (double& q : p) {
        q = x;
        x *= 10.0;
    }
    return p;
}();

double powerOfTen(int k) {
    return k >= 0 ? kPowersOfTen[static_cast<std::size_t>(k)]
                  : 1.0 / kPowersOfTen[static_cast<std::size_t>(-k)];
}

constexpr std::array<std::uint64_t, 20> kIntPowersOfTen = [] {
    std::array<std::uint64_t, 20> p{};
    std::uint64_t x = 1;
    for (auto& q : p) {
        q = x;
        x *= 10;
    }
    return p;
}();

__extension__ typedef unsigned __int128 Wide;

constexpr std::array<Wide, 39> kWidePowersOfTen = [] {
    std::array<Wide, 39> p{};
    Wide x = 1;
    for (auto& q : p) {
        q = x;
        x *= 10;
    }
    return p;
}();

// The digits and decimal exponent of `to_chars` scientific text "d.ddde+XX" (or "de+XX").
Decimal decimalOfScientific(const char* first, const char* last) {
    Decimal d;
    const char* p = first;
    for (; p != last && *p != 'e'; ++p)
        if (*p != '.') d.digits[static_cast<std::size_t>(d.count++)] = *p;
    int exp10 = 0;
    if (p != last) std::from_chars(p + (p[1] == '+' ? 2 : 1), last, exp10);
    d.point = exp10 + 1;
    d.trimZeros();
    return d;
}

// Whether the decimal `digits` x 10^exp10 reads back as the Real `v`.
bool readsBackAs(const char* digits, int count, int exp10, double v) {
    std::array<char, 40> text{};
    char* p = std::copy(digits, digits + count, text.data());
    *p++ = 'e';
    p = std::to_chars(p, text.data() + text.size(), exp10).ptr;
    double back = 0.0;
    std::from_chars(text.data(), p, back);
    return nearestRealMantissa(back) == v;
}

// A Real's 14 significant digits, correctly rounded (ties to even): v ~ digits x 10^(exp10-13).
// `side` says where the Real lies from them: -1 below, 0 on them, 1 above, 2 not known.
struct FourteenDigits {
    std::array<char, kRealDigits> digits{};
    int exp10 = 0;
    int side = 2;
};

constexpr std::uint64_t kTen13 = 10'000'000'000'000ULL;
constexpr std::uint64_t kTen14 = 100'000'000'000'000ULL;

// The 14 digits of the Real mantissa x 2^q in exact integer arithmetic, for the Reals from about
// 1e-13 up, where the scaled value and its remainder fit 128 bits; nothing below.
std::optional<FourteenDigits> exactFourteenDigits(std::uint64_t mantissa, int q) {
    const int b = q + kRealMantissaBits - 1;  // the value lies in [2^b, 2^(b+1))
    int exp10 = (b * 1233) >> 12;             // floor(b log10 2), give or take one
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int s = kRealDigits - 1 - exp10;
        // value x 10^s = whole + rest / divisor
        Wide whole = 0, rest = 0, divisor = 1;
        if (s >= 0) {
            if (s > 26) return std::nullopt;
            const Wide scaled = Wide{mantissa} * kWidePowersOfTen[static_cast<std::size_t>(s)];
            if (q >= 0) {
                whole = scaled << q;
            } else {
                if (-q > 126) return std::nullopt;
                divisor = Wide{1} << -q;
                whole = scaled >> -q;
                rest = scaled & (divisor - 1);
            }
        } else {
            if (-s > 38 || q > 86) return std::nullopt;
            const Wide scaled = Wide{mantissa} << q;
            divisor = kWidePowersOfTen[static_cast<std::size_t>(-s)];
            whole = scaled / divisor;
            rest = scaled % divisor;
        }
        if (whole < kTen13) {
            --exp10;
            continue;
        }
        if (whole >= kTen14) {
            ++exp10;
            continue;
        }
        auto n = static_cast<std::uint64_t>(whole);
        FourteenDigits d;
        d.side = 0;
        if (rest != 0) {
            const Wide twice = rest * 2;
            if (twice > divisor || (twice == divisor && (n & 1) != 0)) {
                ++n;
                d.side = -1;
            } else {
                d.side = 1;
            }
        }
        if (n == kTen14) {
            n = kTen13;
            ++exp10;
        }
        d.exp10 = exp10;
        for (int i = kRealDigits - 1; i >= 0; --i) {
            d.digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + n % 10);
            n /= 10;
        }
        return d;
    }
    return std::nullopt;
}

// The 14 digits of a Real by conversion, where exact arithmetic would not fit.
FourteenDigits convertedFourteenDigits(double v) {
    std::array<char, 40> buf{};
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v,
                                 std::chars_format::scientific, kRealDigits - 1);
    const Decimal d = decimalOfScientific(buf.data(), r.ptr);
    FourteenDigits f;
    std::fill(f.digits.begin(), f.digits.end(), '0');
    std::copy(d.digits.begin(), d.digits.begin() + d.count, f.digits.begin());
    f.exp10 = d.point - 1;
    return f;
}

// `v` converted to scientific text with `precision` digits after the first, as a Decimal.
Decimal convertedDecimal(double v, int precision) {
    std::array<char, 40> buf{};
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v,
                                 std::chars_format::scientific, precision);
    return decimalOfScientific(buf.data(), r.ptr);
}

// tails[n]: the digits after the first n, as an integer in units of the 14th digit.
std::array<std::uint64_t, kRealDigits + 1> digitTails(const std::array<char, kRealDigits>& dig) {
    std::uint64_t tail = 0;
    std::array<std::uint64_t, kRealDigits + 1> tails{};
    for (int i = kRealDigits - 1; i >= 0; --i) {
        tail += static_cast<std::uint64_t>(dig[static_cast<std::size_t>(i)] - '0') *
                kIntPowersOfTen[static_cast<std::size_t>(kRealDigits - 1 - i)];
        tails[static_cast<std::size_t>(i)] = tail;
    }
    return tails;
}

// The first n of the 14 digits, the last of them raised by one (with its carries) when `up`.
Decimal leadingDigits(const FourteenDigits& d14, int n, bool up) {
    Decimal c;
    std::copy(d14.digits.begin(), d14.digits.begin() + n, c.digits.begin());
    c.count = n;
    c.point = d14.exp10 + 1;
    if (up) {
        int i = n - 1;
        while (i >= 0 && c.digits[static_cast<std::size_t>(i)] == '9')
            c.digits[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0) {
            ++c.digits[static_cast<std::size_t>(i)];
        } else {
            c.digits[0] = '1';
            ++c.point;
        }
    }
    c.trimZeros();
    return c;
}

// The correct rounding of the Real `v` to n digits, from its 14 digits `d14`: `rest` is what
// the first n leave over, in units of the 14th digit, and `unit` is one of the n-th digit.
Decimal roundedToDigits(double v, const FourteenDigits& d14, int n, std::uint64_t rest,
                        std::uint64_t unit) {
    // Exactly a half in the 14 digits and no knowing which way the Real lies from them: round
    // the value itself to n digits.
    if (2 * rest == unit && d14.side == 2) return convertedDecimal(v, n - 1);
    bool up = 2 * rest >= unit;
    if (2 * rest == unit) {
        const bool lastOdd = (d14.digits[static_cast<std::size_t>(n - 1)] - '0') % 2 != 0;
        up = d14.side > 0 || (d14.side == 0 && lastOdd);
    }
    return leadingDigits(d14, n, up);
}

// The shortest conversion of more than 14 digits that reads back as `v`. Not reached for a
// Real; kept so that a wrong bound in shortestOfReal can only cost time.
Decimal convertedShortest(double v, const FourteenDigits& d14) {
    for (int precision = kRealDigits; precision <= 16; ++precision) {
        Decimal c = convertedDecimal(v, precision);
        if (precision == 16 || readsBackAs(c.digits.data(), c.count, c.point - c.count, v))
            return c;
    }
    Decimal last;
    std::copy(d14.digits.begin(), d14.digits.end(), last.digits.begin());
    last.count = kRealDigits;
    last.point = d14.exp10 + 1;
    last.trimZeros();
    return last;
}

// The shortest decimal, among the correctly rounded ones of 1, 2, ... digits, that reads back
// as the Real `v` (positive). The Real's 14 digits give them all: rounding those digits to n is
// the correct rounding to n unless the digits dropped are exactly a half, and then the side
// the Real lies on (or, not knowing it, a conversion to n digits) decides. A candidate is read
// back only when its distance from `v` is within a unit of the 14th digit of the Real's half
// step; further out the answer is plain from the distance.
Decimal shortestOfReal(double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    const int biased = static_cast<int>(bits >> 52);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t mantissa = (fraction | (std::uint64_t{1} << 52)) >> (52 - 39);
    const int q = biased - 1023 - (kRealMantissaBits - 1);  // v = mantissa x 2^q

    const std::optional<FourteenDigits> exact = exactFourteenDigits(mantissa, q);
    const FourteenDigits d14 = exact ? *exact : convertedFourteenDigits(v);

    // Half the step to the next Real (2^(q-1), a normal double for every Real) and to the
    // previous one (half as wide at a power of two), in units of the 14th significant digit.
    const double unitsPerOne = powerOfTen(kRealDigits - 1 - d14.exp10);
    const double halfStep = std::bit_cast<double>(static_cast<std::uint64_t>(q - 1 + 1023) << 52);
    const double halfUp = halfStep * unitsPerOne;
    const double halfDown = fraction == 0 ? halfUp / 2 : halfUp;

    const std::array<std::uint64_t, kRealDigits + 1> tails = digitTails(d14.digits);
    for (int n = 1; n <= kRealDigits; ++n) {
        const std::uint64_t rest = n < kRealDigits ? tails[static_cast<std::size_t>(n)] : 0;
        const std::uint64_t unit = kIntPowersOfTen[static_cast<std::size_t>(kRealDigits - n)];
        const bool up = 2 * rest >= unit;
        const double dist = static_cast<double>(up ? unit - rest : rest);
        if (dist > halfUp + 1.0) continue;  // further than half a step: reads back elsewhere
        const Decimal c = roundedToDigits(v, d14, n, rest, unit);
        if (dist + 1.0 < std::min(halfUp, halfDown) ||
            readsBackAs(c.digits.data(), c.count, c.point - c.count, v))
            return c;
    }
    return convertedShortest(v, d14);
}

// The shortest decimal that reads back as |v|. A value that is exactly a Real reads back
// through a Real: 10.45 held as a Real is 10.4499999999971 as a double, but "10.45" reads
// back as the same Real, and that is the decimal the rounding must start from (to "10.5").
Decimal shortestDecimal(double v) {
    v = std::fabs(v);
    if (v == 0.0) return Decimal{};
    if (isExactReal(v)) return shortestOfReal(v);
    std::array<char, 40> buf{};
    const auto r =
        std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::scientific);
    return decimalOfScientific(buf.data(), r.ptr);
}

// Keeps `keep` leading digits, rounding half away from zero (the digits are exact, so a
// 5 in the first dropped place always rounds up). keep <= 0 rounds to a power of ten or zero.
Decimal roundDigits(Decimal d, int keep) {
    if (keep >= d.count) return d;
    if (keep < 0) return Decimal{};
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.count = keep;
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9')
            d.digits[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0) {
            ++d.digits[static_cast<std::size_t>(i)];
        } else {
            d.digits[0] = '1';
            d.count = 1;
            ++d.point;
        }
    }
    d.trimZeros();
    return d;
}

char digitAt(const Decimal& d, int index) {
    return index >= 0 && index < d.count ? d.digits[static_cast<std::size_t>(index)] : '0';
}

std::string padLeft(std::string s, int width) {
    width = std::min(width, kMaxWidth);
    if (static_cast<int>(s.size()) < width)
        s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
    return s;
}

std::string nonFinite(double v, int width) {
    if (std::isnan(v)) return padLeft("NaN", width);
    return padLeft(v < 0 ? "-Inf" : "Inf", width);
}

// `v:0:decimals` of a value whose shortest decimal is `d`, unpadded.
std::string fixedText(const Decimal& shortest, bool negative, int decimals) {
    decimals = std::min(decimals, kMaxWidth);
    const Decimal d = roundDigits(shortest, shortest.point + decimals);
    std::string out;
    if (negative) out.push_back('-');
    if (d.point <= 0) {
        out.push_back('0');
    } else {
        for (int i = 0; i < d.point; ++i) out.push_back(digitAt(d, i));
    }
    if (decimals > 0) {
        out.push_back('.');
        for (int i = 0; i < decimals; ++i) out.push_back(digitAt(d, d.point + i));
    }
    return out;
}

// The scientific form with `significant` digits of a value whose shortest decimal is `d`.
std::string scientificText(const Decimal& shortest, bool negative, int significant) {
    const Decimal d = roundDigits(shortest, significant);
    std::string out;
    out.push_back(negative ? '-' : ' ');
    out.push_back(digitAt(d, 0));
    out.push_back('.');
    for (int i = 1; i < significant; ++i) out.push_back(digitAt(d, i));
    const int exp10 = d.count == 0 ? 0 : d.point - 1;
    out.push_back('E');
    out.push_back(exp10 < 0 ? '-' : '+');
    const int magnitude = std::abs(exp10);
    if (magnitude < 10) out.push_back('0');
    std::array<char, 8> e{};
    out.append(e.data(), std::to_chars(e.data(), e.data() + e.size(), magnitude).ptr);
    return out;
}

bool isNegative(double v) {
    return std::signbit(v) && v != 0.0;
}

// The value of the decimal `d` (with sign) read as a double, as Pascal's conversion reads the
// printed text: nearest, a magnitude too large for a double is not converted (nullopt) and one
// too small reads as zero.
std::optional<double> readDecimal(const Decimal& d, bool negative) {
    if (d.count == 0) return 0.0;
    std::array<char, 48> text{};
    char* p = text.data();
    if (negative) *p++ = '-';
    p = std::copy(d.digits.data(), d.digits.data() + d.count, p);
    *p++ = 'e';
    p = std::to_chars(p, text.data() + text.size(), d.point - d.count).ptr;
    double value = 0.0;
    const auto res = std::from_chars(text.data(), p, value);
    if (res.ec == std::errc::result_out_of_range) {
        if (d.point > 0) return std::nullopt;
        return 0.0;
    }
    return value;
}

}  // namespace

std::string pascalFixed(double v, int width, int decimals) {
    if (decimals < 0) return pascalScientific(v, width);
    if (!std::isfinite(v)) return nonFinite(v, width);
    return padLeft(fixedText(shortestDecimal(v), isNegative(v), decimals), width);
}

std::string pascalScientific(double v, int width) {
    if (!std::isfinite(v)) return nonFinite(v, width);
    const int significant = std::clamp(width - 6, 2, kMaxSignificant);
    return padLeft(scientificText(shortestDecimal(v), isNegative(v), significant), width);
}

std::string formatNumber(double v, int width, int digits) {
    if (!std::isfinite(v)) return nonFinite(v, width);
    digits = std::clamp(digits, 1, kMaxSignificant);
    const Decimal shortest = shortestDecimal(v);
    const bool negative = isNegative(v);
    // The decimal exponent of the value itself, as its 11-digit scientific form shows it.
    const int e = shortest.count == 0 ? 0 : roundDigits(shortest, 11).point - 1;
    // Round to the digits to be shown (one more for a negative value), as the text that is
    // read back. Up to 11 digits (and far from a double's limits) that text is its own
    // shortest decimal, also when it reads back as a Real: 11-digit decimals lie at least 1e-11
    // of the value apart, several times a Real's relative step of 2^-39 (1.8e-12). With 12
    // digits two decimals can share a Real, so from there on the text is read back and its
    // shortest decimal taken.
    const int significant = std::clamp(digits + (v < 0 ? 1 : 0), 2, kMaxSignificant);
    Decimal rounded = roundDigits(shortest, significant);
    bool roundedNegative = negative;
    const double magnitude = std::fabs(v);
    if (significant > kRealDigits - 3 || magnitude < 1e-290 || magnitude > 1e290) {
        const double r = readDecimal(rounded, negative).value_or(v);
        rounded = shortestDecimal(r);
        roundedNegative = isNegative(r);
    }
    const int k = e < digits ? digits - e - 1 : 0;
    std::string fixed = fixedText(rounded, roundedNegative, k);
    if (static_cast<int>(fixed.size()) <= width) return padLeft(std::move(fixed), width);
    return padLeft(scientificText(shortest, negative, std::clamp(digits, 2, kMaxSignificant)),
                   width);
}

std::optional<double> parseReal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::size_t mantissa = i;

    // Power of ten of the leading significant digit plus one, to tell overflow from underflow.
    int intDigits = 0;     // integer digits after leading zeros
    int leadingZeros = 0;  // zeros right of the point before the first significant digit
    int digits = 0;
    bool point = false;
    bool significant = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') break;
        ++digits;
        if (c != '0') significant = true;
        if (!point && significant) ++intDigits;
        if (point && !significant) ++leadingZeros;
    }
    if (digits == 0) return std::nullopt;
    long exp10 = 0;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool expNegative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) expNegative = text[i++] == '-';
        std::size_t expStart = i;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            exp10 = std::min(exp10 * 10 + (text[i] - '0'), 1000000L);
        if (i == expStart) return std::nullopt;
        if (expNegative) exp10 = -exp10;
    }
    if (i != text.size()) return std::nullopt;

    std::string_view number = text.substr(mantissa);
    double value = 0.0;
    auto res = std::from_chars(number.data(), number.data() + number.size(), value,
                               std::chars_format::general);
    if (res.ptr != number.data() + number.size()) return std::nullopt;
    if (res.ec == std::errc::result_out_of_range) {
        long magnitude = (intDigits > 0 ? intDigits : -leadingZeros) + exp10;
        if (magnitude > 0) return std::nullopt;  // too large for any real
        value = 0.0;                             // too small: reads as zero
    } else if (res.ec != std::errc{} || !std::isfinite(value)) {
        return std::nullopt;
    }
    if (negative) value = -value;
    return value == 0.0 ? 0.0 : value;  // no negative zero
}

}  // namespace difmix
