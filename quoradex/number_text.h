// Numbers to and from text the way the program's reports and input files have
// always had them: free-format decimal numbers in, fixed-point fields out, with
// the rounding of the old Pascal real-to-text conversion (shortest decimal that
// reads back, then half away from zero) rather than printf's binary rounding.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quoradex {

// A decimal number: optional sign, digits with an optional point, optional
// exponent ("12", "-0.5", ".5", "3.", "1.2E-3"). Nothing else is a number:
// no blanks, "inf", "nan", hex or trailing characters. Empty on anything else,
// including a value too large for a double.
std::optional<double> parseReal(std::string_view token);

// A whole number: optional sign and digits only. Values beyond +-2^31-1 are
// rejected, like anything that is not a whole number ("6.0" included).
std::optional<long> parseInteger(std::string_view token);

// `value` right-aligned in `width` columns with `decimals` decimals (Pascal's
// value:width:decimals). A value that needs more columns widens the field.
std::string formatFixed(double value, int width, int decimals);

// `value` right-aligned in `width` columns, widened when it needs more.
std::string formatInteger(long value, int width);

}  // namespace quoradex
