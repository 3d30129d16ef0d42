// The edit of a cell from the typed text to the stored text and value.
#include "difmix/engine/cell_edit.h"

#include <algorithm>
#include <cmath>

#include "difmix/base/keys.h"
#include "difmix/base/number_format.h"
#include "difmix/base/text_util.h"
#include "difmix/cases/real48.h"
#include "difmix/engine/engine.h"

namespace difmix {

namespace {

constexpr double kZeroGuardValue = 1e-5;

bool isNumberCharacter(char ch) {
    return (ch >= '0' && ch <= '9') || ch == '+' || ch == '-' || ch == '.' || ch == 'E' ||
           ch == 'e';
}

}  // namespace

std::string withLeadingZero(std::string text) {
    if (text.starts_with('.'))
        text.insert(0, "0");
    else if (text.starts_with("-."))
        text.insert(1, "0");
    return text;
}

std::string tidyTypedText(std::string_view raw) {
    return withLeadingZero(removeBlanks(raw));
}

std::string numberCharacters(std::string_view text) {
    std::string out;
    for (char ch : text)
        if (isNumberCharacter(ch)) out.push_back(ch);
    return out;
}

std::optional<double> typedNumber(std::string_view tidied) {
    // A Real holds no more than kReal48Max: a larger number is no number DIFMIX can keep.
    const std::optional<double> v = parseReal(tidied);
    if (!v || !(std::fabs(*v) <= kReal48Max)) return std::nullopt;
    return v;
}

ConversionFactors cellFactors(const CellTable& table, CellNo cell, int unitIndex) {
    return conversionFactors(table.descriptor(cell).units[0], table.value(kDcay), unitIndex);
}

std::string convertTypedValue(CellTable& table, CellNo cell, int& unitIndex) {
    const ConversionFactors f = cellFactors(table, cell, unitIndex);
    const double v = fromUnit(table.value(cell), f, unitIndex);
    // A number that fits a Real in the typed unit can leave the range in unit 1 (a huge value in
    // gm/cm3, a tiny t90): the cell then keeps the largest Real of that sign, as a Real stored
    // from too large a value does, rather than an infinity that no later step could use.
    table.setValue(cell, std::isfinite(roundToReal48(v)) ? v : std::copysign(kReal48Max, v));
    unitIndex = 0;
    // The text becomes the cell text, which holds 10 characters and is what a case shown again
    // reads its value from. Six digits in scientific form (or of a small fixed value) are
    // longer; cut, "-1.00000E-03" would read "-1.00000E-" and the value be lost, so such a
    // value is written with as many digits as the cell text can hold.
    std::string text;
    for (int digits = std::max<int>(table.precision(cell), 1); digits >= 1; --digits) {
        text = removeBlanks(formatNumber(table.value(cell), table.descriptor(cell).width, digits));
        if (text.size() <= kMaxCellText) break;
    }
    return text;
}

bool storeCellEdit(CellTable& cells, CellNo cell, const CellEdit& edit, int& unitIndex,
                   int keyCode) {
    // ^K started an empty field: leaving it without typing keeps the value. So does ^K again
    // while typing in unit 2 or 3: that text was in a unit the user is leaving, and taken as it
    // stands it would be read in unit 1 (10 ft kept as 10 m).
    if (edit.startedWithUnits &&
        (edit.buffer.empty() || (unitIndex != 0 && keyCode == keycode::kUnits)))
        return false;

    std::string buffer = edit.buffer;
    const double before = cells.value(cell);
    bool converted = false;
    if (edit.typed && unitIndex != 0 && keyCode != keycode::kUnits) {
        cells.setValue(cell, edit.typedValue);
        buffer = convertTypedValue(cells, cell, unitIndex);
        converted = true;
    }
    // While editing the field shows 9 characters: a 10-character text that was only looked at
    // stays as it was.
    const std::string& text = edit.before;
    const bool onlyLookedAt = text.size() == kMaxCellText && buffer == text.substr(0, 9);
    if (!onlyLookedAt && buffer != text) {
        if (edit.typed && !converted) cells.setValue(cell, edit.typedValue);
        cells.setText(cell, buffer);
        return true;
    }
    if (converted) {
        // The converted text is the one the cell had: the value goes back to what it was.
        if (before == kSentinel)
            cells.clearValue(cell);
        else
            cells.setValue(cell, before);
    }
    return false;
}

bool needsZeroGuard(CellNo c) {
    return c == kEchi || c == kUw || kCurrentColumn.contains(c);
}

void applyZeroGuard(CellTable& cells, CellNo cell) {
    if (!needsZeroGuard(cell) || cells.text(cell).empty() || cells.value(cell) != 0.0) return;
    cells.setText(cell, "1e-5");
    cells.setValue(cell, kZeroGuardValue);
}

TypedCellResult typeCellText(Engine& engine, CellNo cell, std::string_view text, int unitIndex) {
    CellTable& cells = engine.cells();
    TypedCellResult result;

    CellEdit edit;
    edit.before = removeBlanks(cells.text(cell));
    const std::string oldText = cells.text(cell);
    const double oldValue = cells.value(cell);
    cells.setText(cell, edit.before);
    edit.startedWithUnits = unitIndex != 0;
    edit.buffer = tidyTypedText(text);
    if (!edit.buffer.empty()) {
        const std::optional<double> v = typedNumber(edit.buffer);
        if (!v) {
            cells.setText(cell, oldText);
            result.outcome = TypedCellResult::Outcome::NotNumber;
            return result;
        }
        edit.typed = true;
        edit.typedValue = *v;
    }
    const bool hadText = !edit.before.empty();
    const bool edited = storeCellEdit(cells, cell, edit, unitIndex, keych::kEnter);
    applyZeroGuard(cells, cell);

    const CellState state = cells.state(cell);
    if (edited && !cells.text(cell).empty() &&
        (state == CellState::Pending || state == CellState::Dependent)) {
        engine.collectInputs(cell);
        CellSet inputs = engine.inputSet();
        inputs &= cells.independent();
        inputs.forEach([&](int m) { result.conflictsWith.push_back(static_cast<CellNo>(m)); });
        engine.clearInputSet();
        cells.setText(cell, oldText);
        if (oldValue == kSentinel)
            cells.clearValue(cell);
        else
            cells.setValue(cell, oldValue);
        result.outcome = TypedCellResult::Outcome::Conflict;
        return result;
    }
    engine.afterEdit(cell, edited, hadText, keych::kEnter);
    return result;
}

}  // namespace difmix
