// Choosing the unit the user types a cell in.
#include "difmix/ui/units.h"

#include "difmix/base/screen_rows.h"
#include "difmix/base/text_util.h"

namespace difmix {

int nextUnit(TextScreen& screen, const CellTable& table, CellNo cell, int unitIndex) {
    const auto& units = table.descriptor(cell).units;
    int next = unitIndex + 1;
    // The range is checked before the name is looked up. For a cell with two units, index 1 leads
    // to the empty third name and so back to 0.
    if (next >= kUnitIndexCount || next < 0 || units[static_cast<std::size_t>(next)].empty())
        next = 0;
    const std::string& name = units[static_cast<std::size_t>(next)];
    const std::uint8_t saved = screen.attr();
    screen.setColours(colour::kWhite, colour::kBlue);
    // Padding to 30 columns wipes what a longer name left behind.
    screen.write(1, kStatusRow, name + pad(' ', 30 - static_cast<int>(name.size())));
    screen.setAttr(saved);
    return next;
}

}  // namespace difmix
