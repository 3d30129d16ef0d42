// Three cases typed as an engineer types them (the engine derives the rest when a case is
// shown), for the tests of model runs: a 20-port diffuser in a stratified current (nonlinear
// mode), a single vertical port in still water, and a 10-port diffuser with typed densities
// (linear mode) whose far field starts at the maximum rise.
#pragma once

#include <vector>

#include "difmix/base/number_format.h"
#include "difmix/cases/cell_table.h"
#include "difmix/cases/config.h"

namespace difmix {

// A case as the runs take it: the cells and the config travel together, because cannotRun reads
// the cells alone while run needs both.
struct TypedCase {
    CellTable cells;
    Config config;
};

// Types `v` into cell `c` by setting text, value and state together. The sheet draws the text and
// the models read the value, so changing one without the other would make the screen and the run
// disagree. The state Independent is what marks the cell as typed rather than derived, and is why
// the sheet draws it in yellow.
inline void typeInto(CellTable& t, CellNo c, double v) {
    t.setText(c, formatNumber(v, 10, 6));
    t.setValue(c, v);
    t.setCellState(c, CellState::Independent);
}

// Returns the cases underived. A test that varies one types its change first and derives
// afterwards, as the two-port test does when it types 2 over the 20 in kNp.
inline std::vector<TypedCase> realisticCases() {
    // Sized once and never grown, so the references taken into its elements below stay valid.
    std::vector<TypedCase> cases(3);
    // Each table is built before anything is typed into it.
    for (TypedCase& k : cases) k.cells.build();
    {
        CellTable& t = cases[0].cells;
        // The run and sheet tests look for this title in their output, so a change here must be
        // made there too.
        t.setTitle("20-port diffuser, stratified current");
        // Only the first pair names its type: the list's element type is deduced from it, and the
        // bare braces that follow take it over.
        for (auto [c, v] : {std::pair<CellNo, double>{kQt, 0.5},
                            {kNp, 20},
                            {kSpc, 5},
                            {kPdep, 30},
                            {kRdia, 0.1},
                            {kHo, 1},
                            {kT, 20},
                            {kFarv, 0.1},
                            {kDinc, 100},
                            {kDmax, 500}})
            typeInto(t, c, v);
        // The three depths span the port depth of 30, which lies between rows 2 and 3.
        const double depth[] = {0, 20, 40}, current[] = {0.2, 0.15, 0.1};
        const double salinity[] = {33, 34, 34.5}, temp[] = {15, 12, 10};
        // Ambient rows count from 1 and the arrays from 0, hence row - 1.
        for (int row = 1; row <= 3; ++row) {
            typeInto(t, depthCell(row), depth[row - 1]);
            typeInto(t, currentCell(row), current[row - 1]);
            typeInto(t, salinityCell(row), salinity[row - 1]);
            typeInto(t, tempCell(row), temp[row - 1]);
        }
    }
    {
        // One port fails NKG's test for more than 2, so this case shows a refusal by NKG beside a
        // run by TD. No spacing is typed.
        CellTable& t = cases[1].cells;
        t.setTitle("single vertical port, still water");
        for (auto [c, v] : {std::pair<CellNo, double>{kQt, 0.1},
                            {kNp, 1},
                            {kPdep, 50},
                            {kRdia, 0.3},
                            {kHo, 1},
                            {kVang, 90},
                            {kS, 5},
                            {kT, 25},
                            {kFarv, 0.05},
                            {kDinc, 200},
                            {kDmax, 1000},
                            {kIfrq, 100}})
            typeInto(t, c, v);
        const double depth[] = {0, 25, 50, 75}, temp[] = {20, 15, 12, 10};
        for (int row = 1; row <= 4; ++row) {
            typeInto(t, depthCell(row), depth[row - 1]);
            // Still water is a typed 0: the cell becomes Independent, which a cell left untouched
            // would not.
            typeInto(t, currentCell(row), 0);
            typeInto(t, salinityCell(row), 32);
            typeInto(t, tempCell(row), temp[row - 1]);
        }
    }
    {
        CellTable& t = cases[2].cells;
        t.setTitle("10-port diffuser, typed densities");
        // The start of the far field is kept in the config, so a run of this case must be given
        // this config and not a default one.
        cases[2].config.farFieldStart = 'M';
        for (auto [c, v] : {std::pair<CellNo, double>{kQt, 1},
                            {kNp, 10},
                            {kSpc, 3},
                            {kPdep, 20},
                            {kRdia, 0.15},
                            {kHo, 0.5},
                            {kVang, 20},
                            {kDen, -2},
                            {kFarv, 0.2},
                            {kDinc, 50},
                            {kDmax, 400},
                            {kIfrq, 200}})
            typeInto(t, c, v);
        // Density stands in for salinity and temperature in each row, as kDen does for kS and kT
        // above; typing those as well would undo the linear mode this case is for.
        const double depth[] = {0, 15, 30}, current[] = {0.3, 0.2, 0.1}, density[] = {22, 23, 24};
        for (int row = 1; row <= 3; ++row) {
            typeInto(t, depthCell(row), depth[row - 1]);
            typeInto(t, currentCell(row), current[row - 1]);
            typeInto(t, densityCell(row), density[row - 1]);
        }
    }
    return cases;
}

}  // namespace difmix
