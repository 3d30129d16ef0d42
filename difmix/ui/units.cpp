// Choosing the typing unit of a cell and converting what was typed back to unit 1.
#include "difmix/ui/units.h"

#include "difmix/base/number_format.h"
#include "difmix/base/text_util.h"

namespace difmix {

ConversionFactors cellFactors(const CellTable& table, CellNo cell, int unitIndex) {
    return conversionFactors(table.descriptor(cell).units[0], table.value(kDcay), unitIndex);
}

int nextUnit(TextScreen& screen, const CellTable& table, CellNo cell, int unitIndex) {
    const auto& units = table.descriptor(cell).units;
    int next = unitIndex + 1;
    if (next >= kUnitIndexCount || next < 0 || units[static_cast<std::size_t>(next)].empty())
        next = 0;
    const std::string& name = units[static_cast<std::size_t>(next)];
    const std::uint8_t saved = screen.attr();
    screen.setColours(colour::kWhite, colour::kBlue);
    screen.write(1, 24, name + pad(' ', 30 - static_cast<int>(name.size())));
    screen.setAttr(saved);
    return next;
}

std::string convertTypedValue(CellTable& table, CellNo cell, int& unitIndex) {
    const ConversionFactors f = cellFactors(table, cell, unitIndex);
    table.setValue(cell, fromUnit(table.value(cell), f, unitIndex));
    unitIndex = 0;
    return removeBlanks(
        formatNumber(table.value(cell), table.descriptor(cell).width, table.precision(cell)));
}

}  // namespace difmix
