// The shortest digits come from the Dragonbox algorithm of the {fmt} library (header-only, the
// library's own digit search); the layout around them follows std::to_chars' rule: the fixed
// form unless the scientific one is strictly shorter. An integer at or above 2^53 written in
// the fixed form is left to std::to_chars, which writes such a value's exact digits rather than
// the shortest digits padded with zeros (below 2^53 the two are the same number).
// A {fmt} without the search (it is one of the library's internals) builds the writer on
// std::to_chars itself: DIFMIX_SHORTEST_BY_TO_CHARS, set by the configure's check.
#include "difmix/base/shortest_decimal.h"

#include <charconv>

#ifndef DIFMIX_SHORTEST_BY_TO_CHARS
// The search's whole table of powers of ten (10 kB) instead of the compressed one it rebuilds
// each entry of: a third fewer instructions a number. No other file includes {fmt}.
#define FMT_USE_FULL_CACHE_DRAGONBOX 1
#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#endif

namespace difmix {

#ifdef DIFMIX_SHORTEST_BY_TO_CHARS

char* writeShortest(char* out, double v) {
    return std::to_chars(out, out + kShortestRoom, v).ptr;
}

#else

namespace {

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

constexpr std::uint64_t kPow10[] = {1ULL,
                                    10ULL,
                                    100ULL,
                                    1000ULL,
                                    10000ULL,
                                    100000ULL,
                                    1000000ULL,
                                    10000000ULL,
                                    100000000ULL,
                                    1000000000ULL,
                                    10000000000ULL,
                                    100000000000ULL,
                                    1000000000000ULL,
                                    10000000000000ULL,
                                    100000000000000ULL,
                                    1000000000000000ULL,
                                    10000000000000000ULL,
                                    100000000000000000ULL,
                                    1000000000000000000ULL,
                                    10000000000000000000ULL};

constexpr std::uint64_t kEightDigits = 100000000ULL;

// Exactly eight digits of y (< 10^8), leading zeros included. y / 10^6 is taken once as a
// binary fraction with 32 bits after the point (the multiplier is 2^48 / 10^6 rounded up, and
// the + 1 keeps every fraction above its exact value, which truncating the product can lose);
// each two digits are then the integer part, and the fraction times 100 gives the next two.
// Checked against division for every y below 10^8.
[[gnu::always_inline]] inline void writeEight(char* p, std::uint32_t y) {
    constexpr std::uint64_t kLow32 = 0xFFFFFFFFULL;
    std::uint64_t f = ((static_cast<std::uint64_t>(y) * 281474977ULL) >> 16) + 1;
    std::memcpy(p, kPairs + 2 * (f >> 32), 2);
    f = (f & kLow32) * 100;
    std::memcpy(p + 2, kPairs + 2 * (f >> 32), 2);
    f = (f & kLow32) * 100;
    std::memcpy(p + 4, kPairs + 2 * (f >> 32), 2);
    f = (f & kLow32) * 100;
    std::memcpy(p + 6, kPairs + 2 * (f >> 32), 2);
}

// The digits of a Dragonbox significand (at most 17 digits) ending at buf + 24, and how many
// there are; the bytes before them are zeros or untouched.
int writeDigits(char* buf, std::uint64_t v) {
    // floor(log10(v)) is (bit length * log10(2)) or one more.
    const int bits = 64 - __builtin_clzll(v | 1);
    int count = (bits * 1233) >> 12;
    if (v >= kPow10[count]) ++count;
    if (count == 0) count = 1;
    const std::uint64_t top = v / kEightDigits;
    writeEight(buf + 16, static_cast<std::uint32_t>(v - top * kEightDigits));
    if (top != 0) {
        const std::uint64_t top2 = top / kEightDigits;
        writeEight(buf + 8, static_cast<std::uint32_t>(top - top2 * kEightDigits));
        if (top2 != 0) writeEight(buf, static_cast<std::uint32_t>(top2));
    }
    return count;
}

// "e+07", "e-300": the exponent with at least two digits.
char* writeExponent(char* out, int e) {
    *out++ = 'e';
    *out++ = e < 0 ? '-' : '+';
    unsigned x = static_cast<unsigned>(e < 0 ? -e : e);
    if (x >= 100) {
        *out++ = static_cast<char>('0' + x / 100);
        x %= 100;
    }
    std::memcpy(out, kPairs + 2 * x, 2);
    return out + 2;
}

// The digits d (count n) with `point` digits before the decimal point, in the fixed form
// without a sign: "123", "12.3", "0.00123", or d followed by zeros.
char* writeFixed(char* out, const char* d, int n, int point) {
    if (point >= n) {
        std::memcpy(out, d, 17);
        std::memset(out + n, '0', static_cast<std::size_t>(point - n));
        return out + point;
    }
    if (point > 0) {
        std::memcpy(out, d, 17);
        out[point] = '.';
        std::memcpy(out + point + 1, d + point, 17);
        return out + n + 1;
    }
    *out++ = '0';
    *out++ = '.';
    std::memset(out, '0', static_cast<std::size_t>(-point));
    out += -point;
    std::memcpy(out, d, 17);
    return out + n;
}

char* writeScientific(char* out, const char* d, int n, int point) {
    *out++ = d[0];
    if (n > 1) {
        *out++ = '.';
        std::memcpy(out, d + 1, 16);
        out += n - 1;
    }
    return writeExponent(out, point - 1);
}

}  // namespace

char* writeShortest(char* out, double v) {
    if (v == 0) {
        if (std::signbit(v)) *out++ = '-';
        *out++ = '0';
        return out;
    }
    const auto decimal = fmt::detail::dragonbox::to_decimal(v);
    // 24 digit places and 17 to spare for the block copies above.
    char buf[24 + 17];
    const int n = writeDigits(buf, decimal.significand);
    const char* d = buf + 24 - n;
    const int point = n + decimal.exponent;  // digits before the decimal point
    const int exponent = point - 1 < 0 ? 1 - point : point - 1;
    const int scientificLength = n + (n > 1 ? 1 : 0) + 2 + (exponent >= 100 ? 3 : 2);
    const int fixedLength = decimal.exponent >= 0 ? point : point > 0 ? n + 1 : 2 - point + n;
    if (v < 0) *out++ = '-';
    if (fixedLength > scientificLength) return writeScientific(out, d, n, point);
    if (decimal.exponent >= 0 && std::fabs(v) >= 9007199254740992.0)
        return std::to_chars(out, out + kShortestRoom - 1, std::fabs(v)).ptr;
    return writeFixed(out, d, n, point);
}

#endif

void appendShortest(std::string& out, double v) {
    char buf[kShortestRoom];
    out.append(buf, writeShortest(buf, v));
}

}  // namespace difmix
