// Loading and deriving one stored case for display.
#include "difmix/cli/case_view.h"

#include <cmath>

#include "difmix/cli/show_report.h"
#include "difmix/engine/show_case.h"

namespace difmix::cli {

RecordStatus loadAndDerive(std::span<const std::uint8_t, kRecordSize> record, CellTable& table,
                           Config& config, Engine& engine, CellNo currentCell, int lastKey) {
    // The record must be decoded before anything is derived, since it supplies the typed cells and
    // the engine's previous values. The engine has to be one built on this same table, because
    // deriveShownCase is given only the engine.
    if (decodeCase(record, table, config, engine.previous()) == RecordStatus::Corrupted)
        return RecordStatus::Corrupted;
    deriveShownCase(engine, currentCell, lastKey);
    return RecordStatus::Ok;
}

// Every field of v is assigned, so a view reused from another case keeps nothing old.
void fillCellView(const CellTable& table, CellNo cell, CellView& v) {
    v.cell = cell;
    v.state = table.state(cell);
    v.label = table.descriptor(cell).label;
    v.unit = table.descriptor(cell).units[0];
    v.text = table.text(cell);
    const double value = table.value(cell);
    // Cleared first because v may be reused. A pending cell gets no value, and neither does a
    // dependent cell whose result is NaN or infinite, though its state and text are still shown.
    v.value.reset();
    if ((v.state == CellState::Dependent || v.state == CellState::Independent) &&
        std::isfinite(value))
        v.value = value;
}

void fillCellViews(const CellTable& table, std::array<CellView, kLastCell>& cells) {
    // Cell numbers start at kFirstCell and the array at 0, so cell 1 goes to index 0.
    for (int c = kFirstCell; c <= kLastCell; ++c)
        fillCellView(table, static_cast<CellNo>(c), cells[c - kFirstCell]);
}

std::array<CellView, kLastCell> viewCells(const CellTable& table) {
    std::array<CellView, kLastCell> cells{};
    fillCellViews(table, cells);
    return cells;
}

// Only a reference to the dialogue is kept, so it must outlive the shower.
CaseShower::CaseShower(AnswerDialogue& dialogue) : dialogue_(dialogue) {
    built_.build();
}

const CaseView& CaseShower::show(std::span<const std::uint8_t, kRecordSize> record, int number,
                                 CellNo currentCell) {
    // Restored before the engine is set up on it, which removes the previous case's cells.
    table_ = built_;
    Engine engine(table_, dialogue_);
    dialogue_.takeEvents();  // nothing from an earlier case belongs to this one
    CaseView& view = view_;
    view.number = number;
    // view_ is reused, so the fields that a corrupted record would leave unset are cleared up
    // front.
    view.config = Config{};
    view.title.clear();
    view.flow = FlowClassification{};
    view.flowMessages.clear();
    view.messages.clear();
    view.corrupted =
        loadAndDerive(record, table_, view.config, engine, currentCell) == RecordStatus::Corrupted;
    if (view.corrupted) {
        // The early return skips fillCellViews, which would otherwise overwrite the last case's
        // cells.
        for (CellView& c : view.cells) c = CellView{};
        return view;
    }
    view.title = table_.title();
    fillCellViews(table_, view.cells);
    // Taken before classifyFlow runs, or its messages would mix with those of the derivation.
    view.messages = dialogue_.takeEvents();
    // The classification's guarded power complains on the message line; that belongs to the
    // classification, which the sheet runs only with its switch on, not to the case.
    view.flow = classifyFlow(engine);
    view.flowMessages = dialogue_.takeEvents();
    return view;
}

CaseView showRecord(std::span<const std::uint8_t, kRecordSize> record, int number,
                    CellNo currentCell, AnswerDialogue& dialogue) {
    CaseShower shower(dialogue);
    // The result is copied out, since the shower's own view ends with this function.
    return shower.show(record, number, currentCell);
}

std::string corruptedCaseMessage(int number, std::string_view fileName) {
    return "case " + std::to_string(number) + " of " + printable(fileName) +
           " is corrupted: its list of typed cells has no end within 70 entries";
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
    // Reached only by a value outside the listed states.
    return "empty";
}

}  // namespace difmix::cli
