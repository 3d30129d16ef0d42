// Pascal-style real-to-text and text-to-real conversions, and the cell number formatter.
#include "difmix/base/number_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace difmix {
namespace {

// Pascal strings hold at most 255 characters; widths and decimal counts are kept in that
// range so that no request can build an enormous text.
constexpr int kMaxWidth = 255;
// Significant digits written in scientific form; more width only adds leading blanks.
constexpr int kMaxSignificant = 18;

// A non-negative decimal: value = 0.d1 d2 d3 ... x 10^point, digits without leading zeros.
// Zero has no digits.
struct Decimal {
    std::string digits;
    int point = 0;
};

// Cell values are 6-byte Reals: a 40-bit mantissa and magnitudes from 2^-128 to about 1.7E38.
constexpr int kRealMantissaBits = 40;
constexpr double kRealMin = 0x1p-128;
constexpr double kRealMax = 0x1.fffffffffep+126;

// `v` rounded to a 40-bit mantissa, ties to even.
double nearestRealMantissa(double v) {
    int e = 0;
    const double m = std::frexp(v, &e);
    return std::ldexp(std::nearbyint(std::ldexp(m, kRealMantissaBits)), e - kRealMantissaBits);
}

bool isExactReal(double v) {
    return v >= kRealMin && v <= kRealMax && nearestRealMantissa(v) == v;
}

// The shortest decimal that reads back as |v|. A value that is exactly a Real reads back
// through a Real: 10.45 held as a Real is 10.4499999999971 as a double, but "10.45" reads
// back as the same Real, and that is the decimal the rounding must start from (to "10.5").
Decimal shortestDecimal(double v) {
    Decimal d;
    v = std::fabs(v);
    if (v == 0.0) return d;
    std::array<char, 64> buf{};
    std::to_chars_result res{};
    if (isExactReal(v)) {
        for (int precision = 0; precision <= 16; ++precision) {
            res = std::to_chars(buf.data(), buf.data() + buf.size(), v,
                                std::chars_format::scientific, precision);
            double back = 0.0;
            std::from_chars(buf.data(), res.ptr, back);
            if (nearestRealMantissa(back) == v) break;
        }
    } else {
        res = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::scientific);
    }
    std::string_view s(buf.data(), static_cast<std::size_t>(res.ptr - buf.data()));
    std::size_t e = s.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (s[i] != '.') d.digits.push_back(s[i]);
    int exp10 = std::atoi(std::string(s.substr(e + 1)).c_str());
    d.point = exp10 + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// Keeps `keep` leading digits, rounding half away from zero (the digits are exact, so a
// 5 in the first dropped place always rounds up). keep <= 0 rounds to a power of ten or zero.
Decimal roundDigits(Decimal d, int keep) {
    int n = static_cast<int>(d.digits.size());
    if (keep >= n) return d;
    if (keep < 0) return Decimal{};
    bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
            d.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[static_cast<std::size_t>(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

char digitAt(const Decimal& d, int index) {
    return index >= 0 && index < static_cast<int>(d.digits.size())
               ? d.digits[static_cast<std::size_t>(index)]
               : '0';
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

}  // namespace

std::string pascalFixed(double v, int width, int decimals) {
    if (decimals < 0) return pascalScientific(v, width);
    if (!std::isfinite(v)) return nonFinite(v, width);
    decimals = std::min(decimals, kMaxWidth);
    Decimal d = roundDigits(shortestDecimal(v), shortestDecimal(v).point + decimals);
    std::string out;
    if (std::signbit(v) && v != 0.0) out.push_back('-');
    if (d.point <= 0) {
        out.push_back('0');
    } else {
        for (int i = 0; i < d.point; ++i) out.push_back(digitAt(d, i));
    }
    if (decimals > 0) {
        out.push_back('.');
        for (int i = 0; i < decimals; ++i) out.push_back(digitAt(d, d.point + i));
    }
    return padLeft(std::move(out), width);
}

std::string pascalScientific(double v, int width) {
    if (!std::isfinite(v)) return nonFinite(v, width);
    int significant = std::clamp(width - 6, 2, kMaxSignificant);
    Decimal d = roundDigits(shortestDecimal(v), significant);
    std::string out;
    out.push_back(std::signbit(v) && v != 0.0 ? '-' : ' ');
    out.push_back(digitAt(d, 0));
    out.push_back('.');
    for (int i = 1; i < significant; ++i) out.push_back(digitAt(d, i));
    int exp10 = d.digits.empty() ? 0 : d.point - 1;
    out.push_back('E');
    out.push_back(exp10 < 0 ? '-' : '+');
    std::string e = std::to_string(std::abs(exp10));
    if (e.size() < 2) e.insert(0, 1, '0');
    out += e;
    return padLeft(std::move(out), width);
}

std::string formatNumber(double v, int width, int digits) {
    if (!std::isfinite(v)) return nonFinite(v, width);
    digits = std::clamp(digits, 1, kMaxSignificant);
    // The decimal exponent of the value itself, read from its 11-digit scientific form.
    std::string wide = pascalScientific(v, 17);
    int e = std::atoi(wide.c_str() + wide.find('E') + 1);
    // Round to the digits to be shown (one more for a negative value) and read that back.
    int roundWidth = digits + 6 + (v < 0 ? 1 : 0);
    double r = parseReal(pascalScientific(v, roundWidth)).value_or(v);
    int k = e < digits ? digits - e - 1 : 0;
    std::string fixed = pascalFixed(r, width, k);
    if (static_cast<int>(fixed.size()) <= width) return fixed;
    return padLeft(pascalScientific(v, digits + 6), width);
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
