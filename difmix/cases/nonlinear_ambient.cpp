// The nonlinear-mode rule over the cell states of a case.
#include "difmix/cases/nonlinear_ambient.h"

namespace difmix {

namespace {
bool filled(const CellTable& table, CellNo c) {
    return table.state(c) != CellState::Empty;
}
}  // namespace

bool nonlinearAmbient(const CellTable& table) {
    for (CellNo c : {kS, kT, salinityCell(1), tempCell(1), salinityCell(2), tempCell(2)})
        if (!filled(table, c)) return false;
    for (int row = 3; row <= kAmbientRows; ++row) {
        if (table.state(densityCell(row)) != CellState::Independent) continue;
        if (!filled(table, salinityCell(row)) || !filled(table, tempCell(row))) return false;
    }
    return true;
}

}  // namespace difmix
