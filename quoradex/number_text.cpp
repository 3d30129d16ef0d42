// Decimal reading and Pascal-style fixed-point writing for QUORADEX.
#include "quoradex/number_text.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstddef>
#include <system_error>

namespace quoradex {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Length of the run of digits at the start of `text`.
std::size_t digitRun(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && isDigit(text[n])) ++n;
    return n;
}

std::string padLeft(std::string text, int width) {
    if (static_cast<int>(text.size()) < width) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    }
    return text;
}

}  // namespace

std::optional<double> parseReal(std::string_view token) {
    std::string_view rest = token;
    bool negative = false;
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
        negative = rest[0] == '-';
        rest.remove_prefix(1);
    }
    const std::string_view unsignedPart = rest;
    const std::size_t whole = digitRun(rest);
    rest.remove_prefix(whole);
    std::size_t fraction = 0;
    if (!rest.empty() && rest[0] == '.') {
        rest.remove_prefix(1);
        fraction = digitRun(rest);
        rest.remove_prefix(fraction);
    }
    if (whole + fraction == 0) return std::nullopt;
    if (!rest.empty() && (rest[0] == 'e' || rest[0] == 'E')) {
        rest.remove_prefix(1);
        if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) rest.remove_prefix(1);
        const std::size_t exponent = digitRun(rest);
        if (exponent == 0) return std::nullopt;
        rest.remove_prefix(exponent);
    }
    if (!rest.empty()) return std::nullopt;

    // The syntax is checked; from_chars does the correctly rounded conversion.
    // It does not take a leading '+', hence the unsigned part.
    double value = 0.0;
    const char* first = unsignedPart.data();
    const char* last = first + unsignedPart.size();
    const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec != std::errc{} || end != last || !std::isfinite(value)) return std::nullopt;
    return negative ? -value : value;
}

std::optional<long> parseInteger(std::string_view token) {
    std::string_view digits = token;
    bool negative = false;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
        negative = digits[0] == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty() || digitRun(digits) != digits.size()) return std::nullopt;
    long long value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
        if (value > INT_MAX) return std::nullopt;
    }
    return static_cast<long>(negative ? -value : value);
}

std::string formatFixed(double value, int width, int decimals) {
    if (std::isnan(value)) return padLeft("NaN", width);
    if (std::isinf(value)) return padLeft(value < 0 ? "-Inf" : "Inf", width);

    // The shortest decimal that reads back as `value`, as d.ddddde±x.
    char buf[64];
    const auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    const std::string_view sci(buf, ec == std::errc{} ? static_cast<std::size_t>(end - buf) : 0);
    const std::size_t ePos = sci.find('e');
    std::string digits;
    for (const char c : sci.substr(0, ePos)) {
        if (isDigit(c)) digits += c;
    }
    int exponent = 0;
    std::from_chars(sci.data() + ePos + 1 + (sci[ePos + 1] == '+' ? 1 : 0), sci.data() + sci.size(),
                    exponent);

    // `point` digits of `digits` stand before the decimal point (fewer than one
    // means leading zeros after it). Keep `point + decimals` digits and round the
    // rest half away from zero: the dropped part is at least a half exactly when
    // its first digit is 5 or more, since the decimal is already the shortest.
    int point = exponent + 1;
    const int keep = point + decimals;
    if (value == 0.0 || keep < 0) {
        digits.clear();
    } else if (keep < static_cast<int>(digits.size())) {
        const bool roundUp = digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(keep));
        if (roundUp) {
            int i = keep - 1;
            while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') {
                digits[static_cast<std::size_t>(i)] = '0';
                --i;
            }
            if (i >= 0) {
                ++digits[static_cast<std::size_t>(i)];
            } else {
                digits.insert(digits.begin(), '1');
                ++point;
            }
        }
    }

    // Lay the digits out around the point, padding with zeros on both sides.
    const int total = point + decimals;
    if (static_cast<int>(digits.size()) < total) {
        digits.append(static_cast<std::size_t>(total) - digits.size(), '0');
    }
    if (point <= 0) {
        digits.insert(0, static_cast<std::size_t>(1 - point), '0');
        point = 1;
    }
    std::string text = value < 0 ? "-" : "";
    text.append(digits, 0, static_cast<std::size_t>(point));
    if (decimals > 0) {
        text += '.';
        text.append(digits, static_cast<std::size_t>(point), static_cast<std::size_t>(decimals));
    }
    return padLeft(text, width);
}

std::string formatInteger(long value, int width) {
    return padLeft(std::to_string(value), width);
}

}  // namespace quoradex
