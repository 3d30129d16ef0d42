// The cell table of the current case: one descriptor per variable 0..108 (label, bound texts,
// units, width, screen place and the value in unit 1) and one entry per cell 0..103 (text,
// precision, state), with the known and independent sets kept in step with the states, the
// output variable set and the halt condition. The table never draws: whoever shows it
// registers a CellObserver.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "difmix/cases/cell_set.h"
#include "difmix/cases/real48.h"
#include "difmix/cases/variable_catalogue.h"

namespace difmix {

enum class CellState : std::uint8_t { Empty = 0, Pending = 1, Dependent = 2, Independent = 3 };

inline constexpr std::size_t kMaxCellText = 10;  // characters of a cell's text
inline constexpr std::size_t kMaxTitle = 60;     // characters of the case title (cell 0)
// Display widths: a cell's value field, and the title's field across the screen.
inline constexpr std::uint8_t kCellFieldWidth = 10;
inline constexpr std::uint8_t kTitleFieldWidth = 77;
inline constexpr std::uint8_t kMinPrecision = 2;  // significant digits of a formatted value
inline constexpr std::uint8_t kMaxPrecision = 6;
inline constexpr std::uint8_t kDefaultPrecision = 4;

struct CellDescriptor {
    std::string upper;  // bound texts, shown only
    std::string lower;
    std::string label;
    std::uint8_t width = 10;  // value field width: 77 for the title, 10 for the cells
    std::uint8_t column = 0;  // screen column of the label (1-based); 0 for no place
    std::uint8_t row = 0;     // screen row of the value (1-based); the label is above it
    std::array<std::string, 3> units;
};

struct CellEntry {
    std::string text;  // an independent cell's value source; a dependent cell's formatted value
    std::uint8_t precision = kDefaultPrecision;
};

// Told about every state change the table makes (not while frozen), so that the sheet can
// redraw the field: an Empty cell white on black, a Pending one white on cyan. Dependent and
// Independent cells are drawn by whoever gave them their value.
class CellObserver {
  public:
    virtual ~CellObserver() = default;
    virtual void cellStateChanged(CellNo cell, CellState state) = 0;
};

class CellTable {
  public:
    // Places the cells on the screen; everything else is empty until build().
    CellTable();

    // Fills every descriptor and cell entry from the catalogue: default texts become
    // independent values, every other cell is empty (value = sentinel); precisions back to
    // their defaults; halt variable x with relation ">="; an empty output variable set becomes
    // {pdep, dia, echi, dil, x}. Run at start-up and whenever a VAR file is opened.
    void build();

    // Descriptors of variables 0..108; entries, states and texts of cells 0..103. Numbers
    // beyond those throw std::out_of_range (a programming error).
    const CellDescriptor& descriptor(VarNo v) const { return descriptors_.at(v); }
    CellDescriptor& descriptor(VarNo v) { return descriptors_.at(v); }
    const CellEntry& entry(CellNo c) const { return entries_.at(c); }
    CellEntry& entry(CellNo c) { return entries_.at(c); }

    // The value in unit 1; every stored value is first rounded to a 6-byte Real.
    double value(VarNo v) const { return values_.at(v); }
    void setValue(VarNo v, double x) { values_.at(v) = roundToReal48(x); }
    void clearValue(VarNo v) { values_.at(v) = kSentinel; }

    const std::string& text(CellNo c) const { return entries_.at(c).text; }
    // Cut to 10 characters (60 for the title).
    void setText(CellNo c, std::string_view text);
    std::uint8_t precision(CellNo c) const { return entries_.at(c).precision; }
    const std::string& title() const { return entries_[kOn].text; }
    void setTitle(std::string_view title) { setText(kOn, title); }

    CellState state(CellNo c) const { return states_.at(c); }
    // The only way a cell changes state in the running program. Independent: joins the
    // independent and known sets. Dependent: leaves the independent set, joins the known set,
    // keeps its text. Pending or Empty: leaves both sets and its text is emptied. The value is
    // never touched (callers that clear a cell also call clearValue). Does nothing while frozen.
    void setCellState(CellNo c, CellState s);
    // Stores a state read from a case record without touching the sets or telling the
    // observer; the caller restores the states afterwards (restoreCellStates).
    void loadState(CellNo c, CellState s) { states_.at(c) = s; }

    // While frozen (the engine's consistency check is trying values), setCellState does nothing.
    void setFrozen(bool frozen) { frozen_ = frozen; }
    bool frozen() const { return frozen_; }

    void setObserver(CellObserver* observer) { observer_ = observer; }

    const CellSet& known() const { return known_; }
    const CellSet& independent() const { return independent_; }
    bool isKnown(CellNo c) const { return known_.contains(c); }

    // Variables the TD model prints as columns and the setup file lists.
    CellSet& outputVariables() { return output_; }
    const CellSet& outputVariables() const { return output_; }

    // Halt condition of cell 89. Choosing a halt variable copies its label and three units
    // into the descriptor of cell 89; anything but one of kHaltVariables is refused (false).
    VarNo haltVariable() const { return haltVariable_; }
    bool setHaltVariable(VarNo v);
    // Index into kRelationTexts; values outside 0..5 are refused (false).
    int haltRelation() const { return haltRelation_; }
    bool setHaltRelation(int relation);

  private:
    std::array<CellDescriptor, kVariableCount> descriptors_{};
    std::array<double, kVariableCount> values_{};
    std::array<CellEntry, kOff + 1> entries_{};
    std::array<CellState, kOff + 1> states_{};
    CellSet known_;
    CellSet independent_;
    CellSet output_;
    VarNo haltVariable_ = kDefaultHaltVariable;
    int haltRelation_ = kDefaultHaltRelation;
    bool frozen_ = false;
    CellObserver* observer_ = nullptr;
};

// Sets every cell 1..102 to the state held in its entry (through setCellState, so the sets
// follow) and converts every cell text to its value with the decimal conversion; an empty or
// unconvertible text, or a number too large for a Real, gives 0. Used after a case record has
// been loaded.
void restoreCellStates(CellTable& table);

// Clears every cell 1..102 that is not independent: state Empty, value the sentinel.
void clearNonIndependent(CellTable& table);

}  // namespace difmix
