// Choosing the typing unit of a cell and converting what was typed back to unit 1.
#include "difmix/ui/units.h"

#include <algorithm>
#include <cmath>

#include "difmix/base/number_format.h"
#include "difmix/base/text_util.h"
#include "difmix/cases/real48.h"

namespace difmix {

int nextUnit(TextScreen& screen, const CellTable& table, CellNo cell, int unitIndex) {
    const auto& units = table.descriptor(cell).units;
    int next = unitIndex + 1;
    if (next >= kUnitIndexCount || next < 0 || units[static_cast<std::size_t>(next)].empty())
        next = 0;
    const std::string& name = units[static_cast<std::size_t>(next)];
    const std::uint8_t saved = screen.attr();
    screen.setColours(colour::kWhite, colour::kBlue);
    screen.write(1, kStatusRow, name + pad(' ', 30 - static_cast<int>(name.size())));
    screen.setAttr(saved);
    return next;
}

std::string convertTypedValue(CellTable& table, CellNo cell, int& unitIndex) {
    const ConversionFactors f = cellFactors(table, cell, unitIndex);
    const double v = fromUnit(table.value(cell), f, unitIndex);
    // A number that fits a Real in the typed unit can leave the range in unit 1 (a huge value in
    // gm/cm3, a tiny t90): the cell then keeps the largest Real of that sign, as a Real stored
    // from too large a value does, rather than an infinity that no later step could use.
    table.setValue(cell, std::isfinite(roundToReal48(v)) ? v : std::copysign(kReal48Max, v));
    unitIndex = 0;
    // The text becomes the cell text, which holds 10 characters and is what a case shown again
    // reads its value from. Six digits in scientific form (or of a small fixed value) are
    // longer; cut, "-1.00000E-03" would read "-1.00000E-" and the value be lost, so such a
    // value is written with as many digits as the cell text can hold.
    std::string text;
    for (int digits = std::max<int>(table.precision(cell), 1); digits >= 1; --digits) {
        text = removeBlanks(formatNumber(table.value(cell), table.descriptor(cell).width, digits));
        if (text.size() <= kMaxCellText) break;
    }
    return text;
}

}  // namespace difmix
