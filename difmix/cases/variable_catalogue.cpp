// Look-ups over the fixed catalogue.
#include "difmix/cases/variable_catalogue.h"

namespace difmix {

// Both look-ups scan constant tables linearly and return an empty optional on a miss. They differ
// on duplicates: the first matching name wins, but the last matching grid place.
std::optional<VarNo> findVariable(std::string_view name, VarNo first, VarNo last) {
    for (int v = first; v <= last && v < kVariableCount; ++v)
        if (kCatalogue[v].shortName == name) return static_cast<VarNo>(v);
    return std::nullopt;
}

std::optional<GridPlace> findGridPlace(CellNo cell) {
    std::optional<GridPlace> found;
    for (int c = 0; c < kGridColumns; ++c)
        for (int r = 0; r < kGridRows; ++r)
            if (kNavigationGrid[c][r] == cell) found = GridPlace{c + 1, r + 1};
    return found;
}

}  // namespace difmix
