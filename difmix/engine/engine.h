// The equation engine: fills the cells the user did not type from the known cells through the
// catalogue of alternatives, keeps the port bracket that ties the ambient table to the port
// depth, and runs the after-edit step, conflict resolution and the consistency check. It never
// draws and never reads keys: everything the user sees goes through the EngineDialogue.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "difmix/cases/cell_set.h"
#include "difmix/cases/cell_table.h"
#include "difmix/cases/previous_values.h"
#include "difmix/cases/real48.h"
#include "difmix/engine/alternative.h"
#include "difmix/engine/alternative_table.h"
#include "difmix/engine/catalogue.h"
#include "difmix/engine/engine_dialogue.h"

namespace difmix {

// How evaluate target runs the alternatives of a cell.
enum class EngineMode : std::uint8_t {
    Derive = 0,   // the first alternative with known inputs and passing checks gives the value
    Check = 1,    // one alternative at a time, from the last-used number on (consistency check)
    Collect = 2,  // unite the inputs of every alternative whose inputs are known
    Trace = 3,    // the inputs of the last-used alternative
};

// The ambient-table rows just above and just below the port, as cell numbers of the depth,
// density and current columns, or kNoRow.
struct PortBracket {
    CellNo depthAbove = kNoRow;
    CellNo depthBelow = kNoRow;
    CellNo densityAbove = kNoRow;
    CellNo densityBelow = kNoRow;
    CellNo currentAbove = kNoRow;
    CellNo currentBelow = kNoRow;
    bool operator==(const PortBracket&) const = default;
};

// The text a derived cell shows: its value formatted with the cell's width and precision, with
// fewer digits where that text would not fit the 10-character cell text (six digits of a value
// near 0 take 12 characters in scientific form, and "-7.13872E-03" cut would read "-7.13872E-").
std::string derivedCellText(const CellTable& cells, CellNo cell);

// The engine state: Checking while the consistency check runs (cell states are frozen then),
// Checked once a check has ended, Idle from start-up until the first check. Only Checking
// changes behaviour.
enum class EngineState : std::uint8_t {
    Idle = 0,
    Checked = 2,
    Checking = 3,
};

class Engine {
  public:
    // `catalogue` is replaceable so that the mechanism can be tried on a catalogue of its own;
    // the program's own catalogue is prepared once and shared, any other is prepared here.
    Engine(CellTable& cells, EngineDialogue& dialogue, CatalogueLookup catalogue = alternativesOf);

    // --- Evaluation -------------------------------------------------------------------------
    // Runs the alternatives of `cell` in `mode` and returns the value the last alternative
    // that computed gave, if any; the cell itself is never stored. A cell without alternatives
    // gives nothing.
    std::optional<double> evaluateTarget(CellNo cell, EngineMode mode);
    // Derives every empty or pending cell that can be derived, in passes over cells 1..102,
    // then fills the current rows at the port when the port sits exactly on a table depth.
    void deriveAll();
    // The input set becomes the union of the inputs of every alternative of `cell` that is
    // computable now.
    void collectInputs(CellNo cell);
    // Adds the inputs of the last-used alternative of `cell` to the input set (which the
    // caller has emptied); when there are none, those of alternative 12.
    void traceInputs(CellNo cell);
    // Finds the table rows around the port by depth, else by density, else by current.
    void findPortBracket();

    // --- Around edits -----------------------------------------------------------------------
    // After the user edited `cell` (the table holds the new text and value). `valueEdited`:
    // the main loop's flag, set when the text changed; without it nothing is re-derived and
    // only the highlight and the last-used alternative are tidied. `hadText`: the cell had a
    // text before the edit. `lastKey`: the key that ended the last dialogue (Tab keeps the
    // last-used alternative for the independents display). Returns the cell to put the cursor
    // on when conflict resolution deleted one.
    std::optional<CellNo> afterEdit(CellNo cell, bool valueEdited, bool hadText, int lastKey);
    // Empties every cell that is not independent; values are kept.
    void clearDependents();
    // The user typed into a derived or pending cell: one of the independents it came from
    // must go (or the typed value). Returns the deleted cell, if any.
    std::optional<CellNo> resolveConflict(CellNo cell);
    // Draws the labels of the cells `cell` was derived from highlighted (on) or normal (off).
    void highlightIndependents(CellNo cell, bool on);
    // Compares every known cell with what each of its alternatives gives and reports each
    // disagreement above 0.1 %. Changes no cell. Returns the last key the user answered with.
    std::optional<DialogueKey> checkConsistency();

    EngineState state() const { return state_; }
    // The alternative check mode reached last.
    std::uint8_t currentAlternative() const { return current_; }

    // --- State that the case record, the sheet and the models read ---------------------------
    // The cells collect and trace found; empty it before a trace.
    const CellSet& inputSet() const { return inputSet_; }
    void clearInputSet() { inputSet_.clear(); }
    // The last-used alternative number: the alternative the independents display traces.
    std::uint8_t lastUsed() const { return lastUsed_; }
    void setLastUsed(std::uint8_t number) { lastUsed_ = number; }
    // The previous-value table, which the case record keeps fifteen entries of.
    PreviousValues& previous() { return previous_; }
    const PreviousValues& previous() const { return previous_; }
    // The table rows around the port, as findPortBracket left them.
    const PortBracket& bracket() const { return bracket_; }

    CellTable& cells() { return cells_; }
    EngineDialogue& dialogue() { return dialogue_; }

  private:
    // Evaluate target on the result register as it stands: callers that want a fresh value
    // set it to the sentinel first (the consistency check's last evaluation does not).
    void runAlternatives(CellNo cell, EngineMode mode);
    class Evaluation;
    friend class Evaluation;

    // The cell a run-time input symbol stands for when deriving `target` (kNoRow if none).
    CellNo resolve(InputRef ref, CellNo target) const;
    // All inputs of a prepared alternative, the port-bracket rows of now included.
    CellSet inputsOf(const PreparedAlternative& alt) const;
    bool computable(const PreparedAlternative& alt) const;
    bool guard(const PreparedAlternative& alt, EngineMode mode);
    bool continueWith(EngineMode mode) const;
    void applySignQuestion(CellNo cell);
    void markPending(CellNo cell);
    void storeDerived(CellNo cell, double value);
    void portCurrentFill();
    std::string label(CellNo cell) const;

    CellTable& cells_;
    EngineDialogue& dialogue_;
    std::shared_ptr<const AlternativeTable> alternatives_;
    EngineState state_ = EngineState::Idle;
    // The registers of evaluate target: the value of the alternative that computed last, the
    // value the most recent check tested, and the alternative check mode is at.
    double result_ = kSentinel;
    double checkedValue_ = kSentinel;
    std::uint8_t current_ = 0;
    CellSet inputSet_;
    std::uint8_t lastUsed_ = 0;
    PreviousValues previous_;
    PortBracket bracket_;
};

}  // namespace difmix
