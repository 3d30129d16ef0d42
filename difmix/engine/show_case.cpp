// The derivation of a freshly loaded case.
#include "difmix/engine/show_case.h"

namespace difmix {

std::optional<CellNo> deriveShownCase(Engine& engine, CellNo currentCell, int lastKey) {
    CellTable& cells = engine.cells();
    restoreCellStates(cells);
    engine.clearDependents();
    if (currentCell < kFirstCell || currentCell > kLastCell) {
        // The title is no cell of the equations: derive without making anything typed.
        engine.deriveAll();
        engine.afterEdit(kOn, false, false, lastKey);
        return std::nullopt;
    }
    const bool hadText = !cells.text(currentCell).empty();
    return engine.afterEdit(currentCell, true, hadText, lastKey);
}

}  // namespace difmix
