// The shortest digits come from the Dragonbox algorithm of the {fmt} library (header-only, the
// library's own digit search); the layout around them follows std::to_chars' rule: the fixed
// form unless the scientific one is strictly shorter. An integer at or above 2^53 written in
// the fixed form is left to std::to_chars, which writes such a value's exact digits rather than
// the shortest digits padded with zeros (below 2^53 the two are the same number).
//
// The digits are made in registers, eight ASCII digits to a 64-bit word with the first digit in
// the lowest byte (the machine is little-endian), and stored as whole words: building them in
// a buffer a byte pair at a time and reading them back as blocks stalls the processor on every
// number, and branching on the digit count costs a misprediction on most of a table's numbers.
// A {fmt} without the search (it is one of the library's internals) builds the writer on
// std::to_chars itself: DIFMIX_SHORTEST_BY_TO_CHARS, set by the configure's check.
#include "difmix/base/shortest_decimal.h"

#include <charconv>

// The digit words are little-endian; elsewhere std::to_chars does it.
#if !defined(DIFMIX_SHORTEST_BY_TO_CHARS) && defined(__BYTE_ORDER__) && \
    __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#define DIFMIX_SHORTEST_BY_TO_CHARS
#endif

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
constexpr std::uint64_t kZeros = 0x3030303030303030ULL;  // "00000000"

// The eight digits of y (< 10^8), leading zeros included, as a word. Each step splits every
// lane of the word in two by a multiplication that divides exactly within the lane's range:
// two lanes of four digits (y / 10^4, y % 10^4), then four lanes of two (x * 10486 >> 20 is
// x / 100 for x < 10^4), then eight of one (x * 103 >> 10 is x / 10 for x < 100). Checked
// against division for every y below 10^8.
std::uint64_t eightDigits(std::uint32_t y) {
    const std::uint64_t fours = (y / 10000) | (static_cast<std::uint64_t>(y % 10000) << 32);
    const std::uint64_t hundreds = ((fours * 10486ULL) >> 20) & 0x0000007F0000007FULL;
    const std::uint64_t twos = ((fours - 100 * hundreds) << 16) + hundreds;
    const std::uint64_t tens = ((twos * 103ULL) >> 10) & 0x000F000F000F000FULL;
    return (tens + ((twos - 10 * tens) << 8)) | kZeros;
}

void store(char* p, std::uint64_t word) {
    std::memcpy(p, &word, sizeof word);
}

std::uint64_t pick(bool first, std::uint64_t a, std::uint64_t b) {
    return first ? a : b;
}

// The low word a shifted down by b bits (0 to 56, a whole number of bytes) with the high word c
// shifted in above it.
std::uint64_t funnel(std::uint64_t a, std::uint64_t c, int b) {
    return (a >> b) | ((c << 1) << (63 - b));
}

// The n digits of a Dragonbox significand (at most 17), in three words.
struct Digits {
    std::uint64_t w0, w1, w2;
    int n;
};

Digits digitsOf(std::uint64_t v) {
    // floor(log10(v)) is (bit length * log10(2)) or one more.
    const int bits = 64 - __builtin_clzll(v | 1);
    int n = (bits * 1233) >> 12;
    n += v >= kPow10[n] ? 1 : 0;
    n += n == 0 ? 1 : 0;
    // All seventeen places, one then eight then eight, and then the leading zeros dropped.
    const std::uint64_t high = v / kEightDigits;
    const std::uint64_t top = high / kEightDigits;
    const std::uint64_t mid = eightDigits(static_cast<std::uint32_t>(high - top * kEightDigits));
    const std::uint64_t low = eightDigits(static_cast<std::uint32_t>(v - high * kEightDigits));
    const std::uint64_t s0 = ('0' + top) | (mid << 8);
    const std::uint64_t s1 = (mid >> 56) | (low << 8);
    const std::uint64_t s2 = low >> 56;
    const int zeros = 17 - n;
    const int words = zeros >> 3, b = (zeros & 7) * 8;
    const std::uint64_t a0 = pick(words == 0, s0, pick(words == 1, s1, s2));
    const std::uint64_t a1 = pick(words == 0, s1, pick(words == 1, s2, 0));
    const std::uint64_t a2 = pick(words == 0, s2, 0);
    return Digits{funnel(a0, a1, b), funnel(a1, a2, b), a2 >> b, n};
}

// The word w with "." put in at byte r (0 to 7) and the bytes from r on moved up by one.
std::uint64_t withPointAt(std::uint64_t w, int r) {
    const std::uint64_t below = r == 0 ? 0 : ~0ULL >> (64 - 8 * r);
    const std::uint64_t upToPoint = (below << 8) | 0xFF;
    return (w & below) | (static_cast<std::uint64_t>('.') << (8 * r)) | ((w << 8) & ~upToPoint);
}

// The digits with "." after the first p (1 <= p < n): 24 bytes stored, n + 1 of them the text.
char* writePointed(char* out, const Digits& d, int p) {
    const int word = p >> 3;
    const std::uint64_t pointed =
        withPointAt(pick(word == 0, d.w0, pick(word == 1, d.w1, d.w2)), p & 7);
    const std::uint64_t carried01 = (d.w0 >> 56) | (d.w1 << 8);
    const std::uint64_t carried12 = (d.w1 >> 56) | (d.w2 << 8);
    store(out, pick(word == 0, pointed, d.w0));
    store(out + 8, pick(word == 0, carried01, pick(word == 1, pointed, d.w1)));
    store(out + 16, pick(word == 2, pointed, carried12));
    return out + d.n + 1;
}

void storeDigits(char* out, const Digits& d) {
    store(out, d.w0);
    store(out + 8, d.w1);
    store(out + 16, d.w2);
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

// The fixed form without a sign: "123", "12.3", "0.00123", or the digits followed by zeros.
char* writeFixed(char* out, const Digits& d, int point) {
    if (point >= d.n) {
        storeDigits(out, d);
        storeDigits(out + d.n, Digits{kZeros, kZeros, kZeros, 0});
        return out + point;
    }
    if (point > 0) return writePointed(out, d, point);
    storeDigits(out, Digits{kZeros, kZeros, kZeros, 0});
    out[1] = '.';
    char* digits = out + 2 - point;
    storeDigits(digits, d);
    return digits + d.n;
}

}  // namespace

char* writeShortest(char* out, double v) {
    if (!std::isfinite(v)) return std::to_chars(out, out + kShortestRoom, v).ptr;  // "inf", "nan"
    if (v == 0) {
        if (std::signbit(v)) *out++ = '-';
        *out++ = '0';
        return out;
    }
    const auto decimal = fmt::detail::dragonbox::to_decimal(v);
    const Digits d = digitsOf(decimal.significand);
    const int n = d.n;
    const int point = n + decimal.exponent;  // digits before the decimal point
    const int exponent = point - 1 < 0 ? 1 - point : point - 1;
    const int scientificLength = n + (n > 1 ? 1 : 0) + 2 + (exponent >= 100 ? 3 : 2);
    const int fixedLength = decimal.exponent >= 0 ? point : point > 0 ? n + 1 : 2 - point + n;
    *out = '-';
    out += v < 0 ? 1 : 0;
    if (fixedLength > scientificLength) {
        if (n == 1)
            *out++ = static_cast<char>(d.w0);
        else
            out = writePointed(out, d, 1);
        return writeExponent(out, point - 1);
    }
    if (decimal.exponent >= 0 && std::fabs(v) >= 9007199254740992.0)
        return std::to_chars(out, out + kShortestRoom - 1, std::fabs(v)).ptr;
    return writeFixed(out, d, point);
}

#endif

void appendShortest(std::string& out, double v) {
    char buf[kShortestRoom];
    out.append(buf, writeShortest(buf, v));
}

}  // namespace difmix
