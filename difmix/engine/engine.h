// The equation engine: fills the cells the user did not type from the known cells through the
// catalogue of alternatives, keeps the port bracket that ties the ambient table to the port
// depth, and runs the after-edit step, conflict resolution and the consistency check. It never
// draws and never reads keys: everything the user sees goes through the EngineDialogue.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "difmix/engine/alternative.h"
#include "difmix/engine/catalogue.h"
#include "difmix/engine/engine_dialogue.h"
#include "difmix/model/cell_set.h"
#include "difmix/model/cell_table.h"
#include "difmix/model/previous_values.h"
#include "difmix/model/real48.h"

namespace difmix {

// How evaluate target runs the alternatives of a cell.
enum class EngineMode : std::uint8_t {
    Derive = 0,   // the first alternative with known inputs and passing checks gives the value
    Check = 1,    // one alternative at a time, from the last-used number on (consistency check)
    Collect = 2,  // unite the inputs of every alternative whose inputs are known
    Trace = 3,    // the inputs of the last-used alternative
};

// The no-row value of the port bracket.
inline constexpr CellNo kNoRow = kOff;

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

// Engine state while the consistency check runs; cell states are frozen then.
inline constexpr std::uint8_t kCheckingState = 3;
inline constexpr std::uint8_t kCheckedState = 2;

class Engine {
  public:
    // `catalogue` is replaceable so that the mechanism can be tried on a catalogue of its own.
    Engine(CellTable& cells, EngineDialogue& dialogue, CatalogueLookup catalogue = alternativesOf);

    // --- Evaluation -------------------------------------------------------------------------
    // Runs the alternatives of `cell` in `mode`; a value is left in `result`, never stored.
    void evaluateTarget(CellNo cell, EngineMode mode);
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
    // After the user typed or cleared the text of `cell` (the table holds the new text and
    // value). `hadText`: the cell had a text before the edit. `lastKey`: the key that ended
    // the last dialogue (Tab keeps the last-used alternative for the independents display).
    // Returns the cell to put the cursor on when conflict resolution deleted one.
    std::optional<CellNo> afterEdit(CellNo cell, bool hadText, int lastKey);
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

    // --- State that the case record, the sheet and the models read ---------------------------
    CellSet inputSet;
    std::uint8_t engineState = 0;
    double result = kSentinel;
    double checkedValue = kSentinel;
    std::uint8_t lastUsed = 0;  // last-used alternative number
    std::uint8_t current = 0;   // current alternative number (check mode)
    PreviousValues previous;
    PortBracket bracket;
    // The main loop's value-edited flag; derive all, collect and trace clear it.
    bool valueEdited = false;

    CellTable& cells() { return cells_; }
    EngineDialogue& dialogue() { return dialogue_; }

  private:
    class Evaluation;
    friend class Evaluation;

    // The cell a run-time input symbol stands for when deriving `target` (kNoRow if none).
    CellNo resolve(InputRef ref, CellNo target) const;
    CellSet inputsOf(const Alternative& alt, CellNo target) const;
    bool guard(const Alternative& alt, const CellSet& inputs, EngineMode mode);
    bool continueWith(EngineMode mode) const;
    void applySignQuestion(CellNo cell);
    void markPending(CellNo cell);
    void storeDerived(CellNo cell, double value);
    void portCurrentFill();
    std::string label(CellNo cell) const;

    CellTable& cells_;
    EngineDialogue& dialogue_;
    CatalogueLookup catalogue_;
};

}  // namespace difmix
