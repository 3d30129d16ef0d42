// Fuzz the equation engine with arbitrary typed cases: records of one cell byte and six
// bytes of a Real, then the answers to any question from the rest. Every derived value must
// be finite and every pass must end.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "difmix/base/number_format.h"
#include "difmix/cases/cell_table.h"
#include "difmix/cases/real48.h"
#include "difmix/engine/engine.h"
#include "difmix/engine/recording_dialogue_test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace difmix;
    CellTable cells;
    cells.build();
    RecordingDialogue dialogue;
    Engine engine(cells, dialogue);

    std::size_t i = 0;
    int typed = 0;
    for (; i + 7 <= size && typed < 40; i += 7, ++typed) {
        const CellNo cell = static_cast<CellNo>(data[i] % kLastCell + 1);
        Real48::Bytes bytes{};
        for (int b = 0; b < 6; ++b) bytes[b] = data[i + 1 + b];
        const double v = Real48(bytes).toDouble();
        cells.setText(cell, formatNumber(v, 10, 6));
        cells.setValue(cell, v);
        cells.setCellState(cell, CellState::Independent);
    }
    // The answers: sign and temperature questions, conflict choices.
    for (; i < size; ++i) dialogue.keys.push_back({data[i], 0});

    engine.deriveAll();
    engine.checkConsistency();
    engine.deriveAll();
    for (int c = kFirstCell; c <= kLastCell; ++c) {
        const CellNo cell = static_cast<CellNo>(c);
        if (cells.state(cell) == CellState::Dependent && !std::isfinite(cells.value(cell)))
            std::abort();
    }
    // Type over a derived cell: conflict resolution runs until the keys run out (then Esc).
    for (int c = kFirstCell; c <= kLastCell; ++c) {
        const CellNo cell = static_cast<CellNo>(c);
        if (cells.state(cell) != CellState::Dependent) continue;
        cells.setText(cell, "1");
        cells.setValue(cell, 1.0);
        engine.afterEdit(cell, true, true, 13);
        break;
    }
    return 0;
}
