// One stored case as the spreadsheet shows it once it has been loaded: the record's typed
// cells converted, everything else cleared and derived again by the engine, with what the
// engine said on the way.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "difmix/base/keys.h"
#include "difmix/cases/case_record.h"
#include "difmix/cases/cell_table.h"
#include "difmix/cases/config.h"
#include "difmix/cli/answer_dialogue.h"
#include "difmix/engine/engine.h"
#include "difmix/vexlor/flow_category.h"

namespace difmix::cli {

// The key code the spreadsheet's main loop starts with ("no command").
inline constexpr int kNoCommandKey = keycode::kNoCommand;

// Loads `record` into `table` (built) and `engine` (whose previous-value table the record
// fills) and derives the case the way the spreadsheet shows a freshly loaded case
// (deriveShownCase). Corrupted leaves the table as it was before, nothing derived.
RecordStatus loadAndDerive(std::span<const std::uint8_t, kRecordSize> record, CellTable& table,
                           Config& config, Engine& engine, CellNo currentCell,
                           int lastKey = kNoCommandKey);

struct CellView {
    CellNo cell = 0;
    CellState state = CellState::Empty;
    std::string label;  // the sheet's label (cell 89: the halt variable's)
    std::string unit;   // unit 1, the unit of the value
    std::string text;
    std::optional<double> value;  // in unit 1; only for dependent and independent cells
};

struct CaseView {
    int number = 0;  // 1-based, as the user counts cases
    bool corrupted = false;
    std::string title;
    Config config;
    std::array<CellView, kLastCell> cells{};  // cells 1..102 in order
    FlowClassification flow;                  // the VEXLOR1 line of the derived case
    std::vector<DialogueEvent> flowMessages;  // what the classification itself said
    // What the sheet says while it derives the case.
    std::vector<DialogueEvent> messages;
};

// The cells of a derived table.
std::array<CellView, kLastCell> viewCells(const CellTable& table);

// One cell of a derived table, into `view` (reusing its strings).
void fillCellView(const CellTable& table, CellNo cell, CellView& view);

// Fills `cells` with the cells of a derived table, reusing the strings already there.
void fillCellViews(const CellTable& table, std::array<CellView, kLastCell>& cells);

// Shows records one after another. Each case starts from a cell table as built and a fresh
// engine, so that it looks as it does when the spreadsheet is started on it, whatever was
// shown before; the table is reset to a copy of one built table rather than built again.
// The dialogue's answers carry on from case to case; its events become the case's messages.
class CaseShower {
  public:
    explicit CaseShower(AnswerDialogue& dialogue);
    // The view stays valid until the next call.
    const CaseView& show(std::span<const std::uint8_t, kRecordSize> record, int number,
                         CellNo currentCell);

  private:
    AnswerDialogue& dialogue_;
    CellTable built_;
    CellTable table_;
    CaseView view_;
};

// Shows one record on a cell table and engine of its own.
CaseView showRecord(std::span<const std::uint8_t, kRecordSize> record, int number,
                    CellNo currentCell, AnswerDialogue& dialogue);

std::string_view stateName(CellState state);

// The line about a case whose record cannot be read: "case 3 of cases.var is corrupted: ...".
std::string corruptedCaseMessage(int number, std::string_view fileName);

}  // namespace difmix::cli
