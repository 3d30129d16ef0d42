// Derive all on a full case (a 20-port diffuser at 30 m in a three-row stratified ambient)
// from only its typed cells, as after every edit.
#include <benchmark/benchmark.h>

#include "difmix/base/number_format.h"
#include "difmix/cases/cell_table.h"
#include "difmix/engine/engine.h"
#include "difmix/engine/recording_dialogue_test_support.h"

namespace difmix {
namespace {

// Enters a number as if typed: the text and the value both come from v, and the Independent state
// marks the cell as input rather than a derived result.
void typeValue(CellTable& cells, CellNo c, double v) {
    cells.setText(c, formatNumber(v, 10, 6));
    cells.setValue(c, v);
    cells.setCellState(c, CellState::Independent);
}

void BM_DeriveAllFullCase(benchmark::State& state) {
    CellTable cells;
    cells.build();
    RecordingDialogue dialogue;
    Engine engine(cells, dialogue);
    typeValue(cells, kQt, 0.5);
    typeValue(cells, kNp, 20);
    typeValue(cells, kSpc, 5);
    typeValue(cells, kPdep, 30);
    typeValue(cells, kRdia, 0.1);
    typeValue(cells, kT, 20);
    const double depth[] = {0, 20, 40}, current[] = {0.2, 0.15, 0.1};
    const double salinity[] = {33, 34, 34.5}, temp[] = {15, 12, 10};
    for (int row = 1; row <= 3; ++row) {
        // Rows count from 1 and the arrays from 0: row 3 takes depth[2] = 40. The 30 m diffuser
        // thus lies between the second and third rows.
        typeValue(cells, depthCell(row), depth[row - 1]);
        typeValue(cells, currentCell(row), current[row - 1]);
        typeValue(cells, salinityCell(row), salinity[row - 1]);
        typeValue(cells, tempCell(row), temp[row - 1]);
    }
    for (auto _ : state) {
        // Clearing first makes each round derive from the typed cells again instead of starting
        // from the last round's results; its cost is part of the measured time.
        engine.clearDependents();
        engine.deriveAll();
        // The dialogue records across calls, so without this its list could grow with the
        // iteration count.
        dialogue.draws.clear();
        benchmark::DoNotOptimize(cells.value(kLbs));
    }
}
BENCHMARK(BM_DeriveAllFullCase)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace difmix
