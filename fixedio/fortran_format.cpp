// Fortran formatted input and output for fixed-column records. Reals are read by
// building the decimal value exactly and letting from_chars round it once, so a
// field reads as the nearest single (or double) precision value, as a compiler's
// run-time library does.
#include "fixedio/fortran_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <system_error>

namespace fixedio {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Removes the blanks of a field: blanks inside a numeric field are not significant.
std::string withoutBlanks(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (char c : field) {
        if (c != ' ') out.push_back(c);
    }
    return out;
}

// The parts of a real number field: sign, significant digits and the power of ten
// that applies to them as an integer.
struct DecimalParts {
    bool negative = false;
    std::string digits;  // without leading zeros; empty means the value is zero
    long exponent = 0;   // value = digits x 10^exponent
};

// Saturating accumulation of an exponent, so that a field of many digits cannot overflow.
long addDigit(long value, char c) {
    constexpr long kLimit = 1000000;
    value = value * 10 + (c - '0');
    return value > kLimit ? kLimit : value;
}

std::optional<DecimalParts> splitReal(std::string_view field, int d) {
    const std::string text = withoutBlanks(field);
    DecimalParts parts;
    if (text.empty()) return parts;  // an all-blank field is zero
    std::size_t i = 0;
    if (text[i] == '+' || text[i] == '-') {
        parts.negative = text[i] == '-';
        ++i;
    }
    bool point = false;
    long fractionDigits = 0;
    std::size_t mantissaDigits = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            ++mantissaDigits;
            if (point) ++fractionDigits;
            if (c != '0' || !parts.digits.empty()) parts.digits.push_back(c);
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (mantissaDigits == 0) return std::nullopt;
    long exponent = 0;
    if (i < text.size()) {
        char c = text[i];
        bool expNegative = false;
        if (c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q') {
            ++i;
            if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
                expNegative = text[i] == '-';
                ++i;
            }
        } else if (c == '+' || c == '-') {
            // A bare signed exponent: "1.5-3" is 1.5E-3.
            expNegative = c == '-';
            ++i;
        } else {
            return std::nullopt;
        }
        if (i >= text.size()) return std::nullopt;
        for (; i < text.size(); ++i) {
            if (!isDigit(text[i])) return std::nullopt;
            exponent = addDigit(exponent, text[i]);
        }
        if (expNegative) exponent = -exponent;
    }
    parts.exponent = exponent - (point ? fractionDigits : d);
    return parts;
}

// The powers of ten a float and a double hold exactly.
constexpr float kFloatPow10[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
constexpr double kDoublePow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

template <typename Real>
struct Exact;
template <>
struct Exact<float> {
    static constexpr int kDigits = 7;  // below 2^24
    static constexpr const float* kPow10 = kFloatPow10;
    static constexpr int kMaxPow = 10;
};
template <>
struct Exact<double> {
    static constexpr int kDigits = 15;  // below 2^53
    static constexpr const double* kPow10 = kDoublePow10;
    static constexpr int kMaxPow = 22;
};

// The usual field (a sign, digits and a point, blanks anywhere) read without building any
// text: when its significant digits and its power of ten are both exact in Real, one division
// or multiplication rounds once and so gives the nearest value, as the full conversion does.
// False when the field needs the full conversion (an exponent, many digits, no digits at all).
template <typename Real>
bool fastReal(std::string_view field, int d, Real& value) {
    std::uint64_t mantissa = 0;
    int significant = 0, fraction = 0;
    bool negative = false, point = false, any = false, signSeen = false;
    for (const char c : field) {
        if (c == ' ') continue;
        if (isDigit(c)) {
            any = true;
            if (point) ++fraction;
            if (mantissa != 0 || c != '0') {
                if (++significant > Exact<Real>::kDigits) return false;
                mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
            }
        } else if (c == '.' && !point) {
            point = true;
        } else if ((c == '+' || c == '-') && !any && !point && !signSeen) {
            negative = c == '-';
            signSeen = true;
        } else {
            return false;
        }
    }
    if (!any) return false;
    const int exponent = point ? -fraction : -d;
    if (mantissa == 0) {
        value = Real{0};
        return true;
    }
    if (exponent < -Exact<Real>::kMaxPow || exponent > Exact<Real>::kMaxPow) return false;
    const Real m = static_cast<Real>(mantissa);
    value = exponent < 0 ? m / Exact<Real>::kPow10[-exponent] : m * Exact<Real>::kPow10[exponent];
    if (negative) value = -value;
    return true;
}

template <typename Real>
std::optional<Real> parseRealAs(std::string_view field, int d) {
    if (Real fast{}; fastReal(field, d, fast)) return fast;
    const auto parts = splitReal(field, d);
    if (!parts) return std::nullopt;
    if (parts->digits.empty()) return Real{0};
    // Decimal order of magnitude of the value: far outside the type's range the answer is
    // known without converting (overflow is an error, underflow reads as zero).
    const long order = static_cast<long>(parts->digits.size()) - 1 + parts->exponent;
    constexpr long kMaxOrder = std::numeric_limits<Real>::max_exponent10;
    constexpr long kMinOrder =
        std::numeric_limits<Real>::min_exponent10 - std::numeric_limits<Real>::digits10 - 2;
    if (order > kMaxOrder) return std::nullopt;
    if (order < kMinOrder) return Real{0};
    const std::string text = parts->digits + "e" + std::to_string(parts->exponent);
    Real value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) {
        if (order >= 0) return std::nullopt;
        value = Real{0};
    } else if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return parts->negative ? -value : value;
}

std::string asterisks(int w) {
    return std::string(static_cast<std::size_t>(w > 0 ? w : 0), '*');
}

std::string rightAligned(const std::string& text, int w) {
    if (w <= 0) return {};
    if (text.size() > static_cast<std::size_t>(w)) return asterisks(w);
    return std::string(static_cast<std::size_t>(w) - text.size(), ' ') + text;
}

// printf of one double with a precision, without a fixed buffer (%f of 1e300 is long).
std::string printfNumber(const char* format, int precision, double value) {
    const int n = std::snprintf(nullptr, 0, format, precision, value);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0) + 1, '\0');
    std::snprintf(out.data(), out.size(), format, precision, value);
    out.resize(out.size() - 1);
    return out;
}

// E w.d through printf, for precisions beyond the in-place buffers.
std::string formatWideE(double value, int w, int d) {
    const std::string printed = printfNumber("%.*e", d - 1, std::fabs(value));
    const std::size_t e = printed.find('e');
    std::string digits;
    for (std::size_t i = 0; i < e; ++i) {
        if (printed[i] != '.') digits.push_back(printed[i]);
    }
    int exponent = std::stoi(printed.substr(e + 1));
    if (value != 0) ++exponent;
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude > 999) return asterisks(w);
    char buf[8];
    if (magnitude <= 99) {
        std::snprintf(buf, sizeof buf, "E%c%02d", exponent < 0 ? '-' : '+', magnitude);
    } else {
        std::snprintf(buf, sizeof buf, "%c%03d", exponent < 0 ? '-' : '+', magnitude);
    }
    const std::string sign = std::signbit(value) ? "-" : "";
    std::string text = sign + "0." + digits + buf;
    if (text.size() > static_cast<std::size_t>(w)) text = sign + "." + digits + buf;
    return rightAligned(text, w);
}

// Infinity and NaN print as words when they fit, else as asterisks.
std::string formatNonFinite(double value, int w) {
    std::string text;
    if (std::isnan(value)) {
        text = "NaN";
    } else {
        text = w >= 9 ? "Infinity" : "Inf";
        if (value < 0) text.insert(0, "-");
    }
    return rightAligned(text, w);
}

}  // namespace

std::optional<float> parseReal(std::string_view field, int d) {
    return parseRealAs<float>(field, d);
}

std::optional<double> parseDouble(std::string_view field, int d) {
    return parseRealAs<double>(field, d);
}

std::optional<int> parseInteger(std::string_view field) {
    const std::string text = withoutBlanks(field);
    if (text.empty()) return 0;
    std::size_t i = 0;
    bool negative = false;
    if (text[0] == '+' || text[0] == '-') {
        negative = text[0] == '-';
        ++i;
    }
    if (i >= text.size()) return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (!isDigit(text[i])) return std::nullopt;
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) {
            return std::nullopt;
        }
    }
    if (negative) value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

bool readRecord(std::istream& in, std::string& line) {
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

// The next w columns as they stand in the record, fewer where it ends. A numeric field reads
// the same with or without the blanks that would pad it, so the numbers need no copy.
std::string_view RecordReader::takeView(int w) {
    if (w <= 0) return {};
    const std::size_t n = static_cast<std::size_t>(w);
    const std::string_view field =
        pos_ < record_.size() ? record_.substr(pos_, std::min(n, record_.size() - pos_)) : "";
    pos_ += n;
    return field;
}

std::string RecordReader::take(int w) {
    std::string field = peek(w);
    if (w > 0) pos_ += static_cast<std::size_t>(w);
    return field;
}

std::string RecordReader::peek(int w) const {
    if (w <= 0) return {};
    std::string field(static_cast<std::size_t>(w), ' ');
    if (pos_ < record_.size()) {
        const std::size_t n = std::min(field.size(), record_.size() - pos_);
        field.replace(0, n, record_.substr(pos_, n));
    }
    return field;
}

std::optional<float> RecordReader::readF(int w, int d) {
    return parseReal(takeView(w), d);
}

std::optional<double> RecordReader::readDouble(int w, int d) {
    return parseDouble(takeView(w), d);
}

std::optional<int> RecordReader::readI(int w) {
    return parseInteger(takeView(w));
}

std::string RecordReader::readA(int w) {
    return take(w);
}

void RecordReader::skip(int n) {
    if (n > 0) pos_ += static_cast<std::size_t>(n);
}

void RecordReader::tab(int column) {
    pos_ = column > 1 ? static_cast<std::size_t>(column - 1) : 0;
}

namespace {

// Appends `len` characters of `text` after an optional minus, right-aligned in w columns, or w
// asterisks when they do not fit.
void appendAligned(std::string& out, bool negative, const char* text, std::size_t len, int w) {
    const std::size_t width = static_cast<std::size_t>(w);
    const std::size_t n = len + (negative ? 1 : 0);
    if (n > width) {
        out.append(width, '*');
        return;
    }
    // One append of the whole field, then the text over its right end.
    out.append(width, ' ');
    char* const end = out.data() + out.size();
    std::memcpy(end - len, text, len);
    if (negative) end[-static_cast<std::ptrdiff_t>(len) - 1] = '-';
}

// Widest fixed-point text converted in place: the digits of the largest double (309) plus a
// point and the decimals of any field a report uses. Wider requests take the heap.
constexpr int kMaxFixedDecimals = 60;
constexpr std::size_t kFixedBuffer = 309 + 2 + kMaxFixedDecimals;

__extension__ using Wide = unsigned __int128;

// The fields of a report: up to 9 decimals, values whose scaled integer fits 64 bits.
constexpr int kFastDecimals = 9;
constexpr std::uint64_t kPow10[kFastDecimals + 1] = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
constexpr double kFastLimit[kFastDecimals + 1] = {1e18, 1e17, 1e16, 1e15, 1e14,
                                                  1e13, 1e12, 1e11, 1e10, 1e9};

// |value| x 10^d rounded to an integer, ties to even, on the exact binary value: a double is
// m x 2^-shift with a 53-bit m, and m x 10^d (at most 83 bits) is split at the shift exactly.
// False for what lies outside the fast range; to_chars then does it.
bool scaledInteger(double a, int d, std::uint64_t& q) {
    if (d > kFastDecimals || !(a < kFastLimit[d])) return false;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &a, sizeof bits);
    const int biased = static_cast<int>(bits >> 52);  // the sign is clear: a >= 0
    std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
    int shift = 1074;
    if (biased != 0) {
        m |= std::uint64_t{1} << 52;
        shift = 1075 - biased;
    }
    const Wide n = static_cast<Wide>(m) * kPow10[d];
    if (shift <= 0) {
        q = static_cast<std::uint64_t>(n << -shift);  // below the limit: it fits
        return true;
    }
    if (shift >= 127) {
        q = 0;  // below 2^83 / 2^127: far under one half
        return true;
    }
    Wide whole = n >> shift;
    const Wide rest = n - (whole << shift);
    const Wide half = Wide{1} << (shift - 1);
    if (rest > half || (rest == half && (whole & 1) != 0)) ++whole;
    q = static_cast<std::uint64_t>(whole);
    return true;
}

// The digits of q with the point d places from the right and at least one digit before it
// (F w.0 ends in the point), written to end at `end`; returns where they start.
char* fixedDigits(std::uint64_t q, int d, char* end) {
    char* p = end;
    if (d == 0) *--p = '.';
    for (int i = 0; i < d; ++i) {
        *--p = static_cast<char>('0' + q % 10);
        q /= 10;
    }
    if (d > 0) *--p = '.';
    do {
        *--p = static_cast<char>('0' + q % 10);
        q /= 10;
    } while (q != 0);
    return p;
}

}  // namespace

void appendF(std::string& out, double value, int w, int d) {
    if (w <= 0) return;
    if (d < 0) d = 0;
    if (!std::isfinite(value)) {
        out += formatNonFinite(value, w);
        return;
    }
    const bool negative = std::signbit(value);
    std::uint64_t scaled = 0;
    if (scaledInteger(std::fabs(value), d, scaled)) {
        char buf[32];
        char* const end = buf + sizeof buf;
        const char* text = fixedDigits(scaled, d, end);
        std::size_t len = static_cast<std::size_t>(end - text);
        // The zero before the point of a value below one is optional and is dropped when the
        // field would otherwise be too narrow.
        if (len + (negative ? 1 : 0) > static_cast<std::size_t>(w) && d > 0 && text[0] == '0') {
            ++text;
            --len;
        }
        appendAligned(out, negative, text, len, w);
        return;
    }
    // One correctly rounded conversion of the exact binary value (ties to even, as printf).
    char fixed[kFixedBuffer];
    std::string wide;
    const char* text = fixed;
    std::size_t len = 0;
    if (d <= kMaxFixedDecimals) {
        const auto r = std::to_chars(fixed, fixed + sizeof fixed - 1, std::fabs(value),
                                     std::chars_format::fixed, d);
        len = static_cast<std::size_t>(r.ptr - fixed);
    } else {
        wide = printfNumber("%.*f", d, std::fabs(value));
        wide.push_back('\0');
        text = wide.data();
        len = wide.size() - 1;
    }
    if (d == 0) {
        // Room for the point was left at the end of either buffer.
        if (text == fixed) {
            fixed[len++] = '.';
        } else {
            wide[len++] = '.';
        }
    }
    // The zero before the point of a value below one is optional and is dropped when the field
    // would otherwise be too narrow.
    if (len + (negative ? 1 : 0) > static_cast<std::size_t>(w) && d > 0 && text[0] == '0') {
        ++text;
        --len;
    }
    appendAligned(out, negative, text, len, w);
}

std::string formatF(double value, int w, int d) {
    std::string out;
    appendF(out, value, w, d);
    return out;
}

void appendE(std::string& out, double value, int w, int d) {
    if (w <= 0) return;
    if (d < 1) d = 1;
    if (!std::isfinite(value)) {
        out += formatNonFinite(value, w);
        return;
    }
    if (d > kMaxFixedDecimals) {
        out += formatE(value, w, d);
        return;
    }
    // d.ddd e+x with the same d significant digits, correctly rounded; the Fortran form moves
    // the point in front of the first digit.
    char sci[kMaxFixedDecimals + 16];
    const auto r = std::to_chars(sci, sci + sizeof sci, std::fabs(value),
                                 std::chars_format::scientific, d - 1);
    const char* e = std::find(sci, r.ptr, 'e');
    int exponent = 0;
    std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), r.ptr, exponent);
    if (value != 0) ++exponent;
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude > 999) {
        out.append(static_cast<std::size_t>(w), '*');
        return;
    }
    char text[kMaxFixedDecimals + 16];
    std::size_t len = 0;
    text[len++] = '0';
    text[len++] = '.';
    for (const char* c = sci; c < e; ++c) {
        if (*c != '.') text[len++] = *c;
    }
    if (magnitude <= 99) text[len++] = 'E';
    text[len++] = exponent < 0 ? '-' : '+';
    if (magnitude > 99) text[len++] = static_cast<char>('0' + magnitude / 100);
    text[len++] = static_cast<char>('0' + magnitude / 10 % 10);
    text[len++] = static_cast<char>('0' + magnitude % 10);
    const bool negative = std::signbit(value);
    const char* start = text;
    if (len + (negative ? 1 : 0) > static_cast<std::size_t>(w)) {
        ++start;  // the optional zero before the point
        --len;
    }
    appendAligned(out, negative, start, len, w);
}

std::string formatE(double value, int w, int d) {
    if (d > kMaxFixedDecimals && w > 0 && std::isfinite(value)) return formatWideE(value, w, d);
    std::string out;
    appendE(out, value, w, d);
    return out;
}

void appendI(std::string& out, long value, int w) {
    if (w <= 0) return;
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, value);
    const bool negative = value < 0;
    const char* start = negative ? digits + 1 : digits;
    appendAligned(out, negative, start, static_cast<std::size_t>(r.ptr - start), w);
}

std::string formatI(long value, int w) {
    std::string out;
    appendI(out, value, w);
    return out;
}

std::string formatA(std::string_view text, int w) {
    if (w <= 0) return {};
    if (text.size() >= static_cast<std::size_t>(w))
        return std::string(text.substr(0, static_cast<std::size_t>(w)));
    return std::string(static_cast<std::size_t>(w) - text.size(), ' ') + std::string(text);
}

void PrintFile::write(Control control, std::string_view text) {
    // Straight into the stream's buffer: a report is mostly short lines, and the stream's
    // sentry for each of the three parts would cost more than copying them.
    if (!out_.good()) return;
    std::streambuf* const buf = out_.rdbuf();
    using Traits = std::streambuf::traits_type;
    const auto size = static_cast<std::streamsize>(text.size());
    if (Traits::eq_int_type(buf->sputc(static_cast<char>(control)), Traits::eof()) ||
        buf->sputn(text.data(), size) != size ||
        Traits::eq_int_type(buf->sputc('\n'), Traits::eof())) {
        out_.setstate(std::ios::badbit);
    }
}

std::string_view trim(std::string_view text, std::string_view blanks) {
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string_view trimRight(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

}  // namespace fixedio
