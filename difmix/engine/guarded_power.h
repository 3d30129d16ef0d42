// The guarded power x^y = exp(y ln x) shared by the equation catalogue and the models.
// Arguments for which the logarithm or the exponential cannot work are reported where
// the cursor stands, and the computation goes on with the value returned.
#pragma once

#include <string_view>

namespace difmix {

// Where the guarded power writes its two error messages: at the screen cursor, with no
// line end. The engine dialogue is one; the models pass whatever shows their output.
class CursorWriter {
  public:
    virtual ~CursorWriter() = default;
    virtual void bell() = 0;
    virtual void writeAtCursor(std::string_view text) = 0;
};

inline constexpr std::string_view kInvalidLogMessage = "Invalid, log of value <= 0";
inline constexpr std::string_view kOverflowMessage = "Exponential overflow";

// x^y. y = 0 gives 1 and x = 0 with y > 0 gives 0. x <= 0 otherwise rings the bell and writes
// kInvalidLogMessage; |y ln x| > 40 writes kOverflowMessage. After either message the result
// is a quiet NaN: a caller that stores results refuses non-finite values, so a failed power
// can never slip into a cell as an ordinary number. `out` may be null (messages dropped).
double guardedPower(double x, double y, CursorWriter* out);

}  // namespace difmix
