// Loading and deriving one stored case for display.
#include "difmix/cli/case_view.h"

#include <cmath>

#include "difmix/engine/show_case.h"

namespace difmix::cli {

RecordStatus loadAndDerive(std::span<const std::uint8_t, kRecordSize> record, CellTable& table,
                           Config& config, Engine& engine, CellNo currentCell, int lastKey) {
    if (decodeCase(record, table, config, engine.previous) == RecordStatus::Corrupted)
        return RecordStatus::Corrupted;
    deriveShownCase(engine, currentCell, lastKey);
    return RecordStatus::Ok;
}

std::array<CellView, kLastCell> viewCells(const CellTable& table) {
    std::array<CellView, kLastCell> cells{};
    for (int c = kFirstCell; c <= kLastCell; ++c) {
        const auto cell = static_cast<CellNo>(c);
        CellView& v = cells[c - kFirstCell];
        v.cell = cell;
        v.state = table.state(cell);
        v.label = table.descriptor(cell).label;
        v.unit = table.descriptor(cell).units[0];
        v.text = table.text(cell);
        const double value = table.value(cell);
        if ((v.state == CellState::Dependent || v.state == CellState::Independent) &&
            std::isfinite(value))
            v.value = value;
    }
    return cells;
}

CaseView showRecord(std::span<const std::uint8_t, kRecordSize> record, int number,
                    CellNo currentCell, AnswerDialogue& dialogue) {
    CaseView view;
    view.number = number;
    CellTable table;
    table.build();
    Engine engine(table, dialogue);
    dialogue.takeEvents();  // nothing from an earlier case belongs to this one
    if (loadAndDerive(record, table, view.config, engine, currentCell) == RecordStatus::Corrupted) {
        view.corrupted = true;
        return view;
    }
    view.title = table.title();
    view.cells = viewCells(table);
    view.flow = classifyFlow(engine);
    view.messages = dialogue.takeEvents();
    return view;
}

std::string_view stateName(CellState state) {
    switch (state) {
        case CellState::Empty:
            return "empty";
        case CellState::Pending:
            return "pending";
        case CellState::Dependent:
            return "dependent";
        case CellState::Independent:
            return "independent";
    }
    return "empty";
}

}  // namespace difmix::cli
