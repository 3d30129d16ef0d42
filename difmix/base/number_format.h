// Numbers to text and text to numbers, the way the suite's Pascal heritage does it:
// real-to-text takes the shortest decimal that reads back as the same value and rounds that
// decimal half away from zero (so 84.125 to two decimals is "84.13", not printf's "84.12").
// A value that is exactly a 6-byte Real (every cell value is) starts from the shortest decimal
// that reads back as that Real.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace difmix {

// Pascal `v:width:decimals`: fixed notation, no sign position for positive values, padded on
// the left to `width` (a longer text is not cut). A negative `decimals` gives the scientific
// form of pascalScientific(v, width).
std::string pascalFixed(double v, int width, int decimals);

// Pascal `v:width`: scientific notation of width-6 significant digits (at least 2): a sign
// position (blank or "-"), one digit, ".", the other digits, "E", exponent sign and at least
// two exponent digits; padded on the left when `width` asks for more than 18 digits.
std::string pascalScientific(double v, int width);

// The cell formatter: `v` with `digits` significant digits in fixed notation right-aligned in
// `width` columns, or in scientific notation when the fixed text does not fit.
std::string formatNumber(double v, int width, int digits);

// formatNumber(v, width, digits) and pascalFixed(v, width, decimals), appended to `out`: the
// tables of a model run build each row in one buffer with them, with no text of its own per
// number. The same texts, much faster for the values a table holds.
void appendNumber(std::string& out, double v, int width, int digits);
void appendFixed(std::string& out, double v, int width, int decimals);

// Pascal's decimal conversion: leading blanks, an optional sign, digits with an optional
// point, an optional exponent ("E" or "e", optional sign, digits) and nothing else. No
// "inf", "nan", hex or trailing junk. Too large a magnitude fails; too small becomes 0.
std::optional<double> parseReal(std::string_view text);

}  // namespace difmix
