// Any bytes as typed number text: the decimal conversion must survive them, never give a
// non-finite value, and every value it gives must format and read back to itself within the
// digits shown. Taking numbers off a text must always shorten it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "difmix/base/number_format.h"
#include "difmix/base/text_util.h"

using namespace difmix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto v = parseReal(text)) {
        if (!std::isfinite(*v) || (*v == 0.0 && std::signbit(*v))) std::abort();
        for (int digits = 2; digits <= 6; ++digits) {
            const std::string shown = formatNumber(*v, 10, digits);
            const auto back = parseReal(shown);
            // Rounding to two or more digits grows a value by less than 5%: only within 1/1.05 of
            // the largest double can the correctly rounded decimal (1.76E308 to "1.8E+308") lie
            // beyond it and so read as no number. Cells hold far smaller values.
            if (!back && std::fabs(*v) > std::numeric_limits<double>::max() / 1.05) continue;
            if (!back) std::abort();
            const double tolerance = std::fabs(*v) * std::pow(10.0, 1 - digits);
            if (std::fabs(*back - *v) > tolerance && std::isfinite(tolerance)) std::abort();
        }
        const int width = size > 0 ? data[0] % 40 : 0;
        const int decimals = size > 1 ? static_cast<int>(data[1]) - 8 : 0;
        if (pascalFixed(*v, width, decimals).size() < static_cast<std::size_t>(width)) std::abort();
        if (pascalScientific(*v, width).size() < static_cast<std::size_t>(width)) std::abort();
    }
    std::string rest(text);
    while (!rest.empty()) {
        const std::size_t before = rest.size();
        takeNumber(rest);
        if (rest.size() >= before && !rest.empty()) std::abort();
    }
    return 0;
}
