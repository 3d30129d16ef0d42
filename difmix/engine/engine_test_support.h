// Test fixture for the engine: a freshly built cell table, a recording dialogue and helpers
// that type values the way the main loop stores them.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "difmix/base/number_format.h"
#include "difmix/cases/cell_table.h"
#include "difmix/engine/engine.h"
#include "difmix/engine/recording_dialogue_test_support.h"

namespace difmix {

// The flow formulas of a small test catalogue: qt = q np, np = qt / q (q <= 0 fails),
// q = qt / np (np < 1 fails).
inline std::optional<double> qtFromPorts(FormulaContext& x) {
    return x[kQ] * x[kNp];
}
inline std::optional<double> npFromFlows(FormulaContext& x) {
    if (!x.check(x[kQ], Fails::AtMost)) return std::nullopt;
    return x[kQt] / x[kQ];
}
inline std::optional<double> qFromTotal(FormulaContext& x) {
    if (!x.check(x[kNp], Fails::Below, 1.0)) return std::nullopt;
    return x[kQt] / x[kNp];
}

class EngineFixture {
  public:
    explicit EngineFixture(CatalogueLookup catalogue) : engine(cells, dialogue, catalogue) {
        cells.build();
    }

    // As if the user typed `v` into `c` (without the after-edit step).
    void type(CellNo c, double v) {
        cells.setText(c, formatNumber(v, 10, 6));
        cells.setValue(c, v);
        cells.setCellState(c, CellState::Independent);
    }
    // As if the user emptied `c`.
    void erase(CellNo c) {
        cells.setText(c, "");
        cells.clearValue(c);
        cells.setCellState(c, CellState::Empty);
    }
    // A value the engine derived earlier.
    void derived(CellNo c, double v) {
        cells.setValue(c, v);
        cells.setText(c, formatNumber(v, 10, 4));
        cells.setCellState(c, CellState::Dependent);
    }
    double value(CellNo c) const { return cells.value(c); }
    CellState state(CellNo c) const { return cells.state(c); }

    CellTable cells;
    RecordingDialogue dialogue;
    Engine engine;
};

}  // namespace difmix
