// Fill, interpolation and row moves of the ambient table.
#include "difmix/ui/ambient_fill.h"

#include <cmath>

#include "difmix/base/number_format.h"
#include "difmix/cases/real48.h"
#include "difmix/ui/main_loop.h"

namespace difmix {

namespace {

constexpr int kColumnBases[] = {25, 35, 45, 55, 65, 75};

bool depthKnown(const CellTable& cells, int row) {
    return row >= 1 && row <= kAmbientRows && cells.isKnown(depthCell(row));
}

void endAt(LoopState& state) {
    state.fill = false;
    state.interpolate = false;
    state.pauseReturn = true;
}

// Cell `from` becomes what `to` is: text, precision, state, value.
void copyCell(CellTable& cells, CellNo from, CellNo to) {
    const std::string text = cells.text(from);
    cells.setCellState(to, cells.state(from));
    cells.setText(to, text);
    cells.entry(to).precision = cells.precision(from);
    const double v = cells.value(from);
    if (v == kSentinel)
        cells.clearValue(to);
    else
        cells.setValue(to, v);
}

void emptyCell(CellTable& cells, CellNo cell) {
    cells.setCellState(cell, CellState::Empty);
    cells.setText(cell, "");
    cells.clearValue(cell);
}

}  // namespace

std::string fillStep(const CellTable& cells, LoopState& state, CellNo cell) {
    const int row = ambientRow(cell);
    const bool known = row >= 2 && depthKnown(cells, row);
    if (known && row < kAmbientRows) return cells.text(static_cast<CellNo>(cell - 1));
    endAt(state);
    return known ? cells.text(static_cast<CellNo>(cell - 1)) : cells.text(cell);
}

std::string interpolatedText(double v) {
    const std::string six = formatNumber(v, 10, 6);
    if (six.find('E') == std::string::npos) return six.front() != ' ' ? formatNumber(v, 8, 4) : six;
    return formatNumber(v, 10, six.find('-') != std::string::npos ? 3 : 4);
}

std::string interpolateStep(const CellTable& cells, LoopState& state, CellNo cell) {
    const int row = ambientRow(cell);
    std::string text = cells.text(cell);
    // The nearest known cell upward in the column, or the row-1 cell.
    CellNo k = cell;
    while (ambientRow(k) > 1 && !cells.isKnown(k)) k = static_cast<CellNo>(k - 1);
    const auto below = static_cast<CellNo>(cell + 1);
    const int rowK = ambientRow(k);
    // A line in depth needs both ends and the depths of the three rows; an empty cell's value
    // or depth is only a marker, and two equal depths give no line at all. Without the line
    // the cell keeps its text, and so does every cell above it (whose line would end here).
    bool interpolated = false;
    if (row >= 2 && row < kAmbientRows && k != cell && cells.isKnown(k) && cells.isKnown(below) &&
        depthKnown(cells, rowK) && depthKnown(cells, row) && depthKnown(cells, row + 1)) {
        const double dK = cells.value(depthCell(rowK));
        const double dHere = cells.value(depthCell(row));
        const double dBelow = cells.value(depthCell(row + 1));
        const double v =
            cells.value(k) + (dHere - dK) / (dBelow - dK) * (cells.value(below) - cells.value(k));
        if (dBelow != dK && std::isfinite(v) && std::fabs(v) <= kReal48Max) {
            text = interpolatedText(v);
            interpolated = true;
        }
    }
    const auto next = static_cast<CellNo>(cell - 1);
    const bool goOn = interpolated && ambientRow(next) > 1 && !cells.isKnown(next) &&
                      depthKnown(cells, ambientRow(next));
    if (!goOn) endAt(state);
    return text;
}

bool canInterpolate(const CellTable& cells, CellNo cell) {
    const int row = ambientRow(cell);
    // The cell itself is the lower end of the line: without a value there is no line.
    return row >= 2 && cells.isKnown(cell) && cells.text(static_cast<CellNo>(cell - 1)).empty();
}

void copyAmbientRow(CellTable& cells, int row) {
    if (row < 1 || row >= kAmbientRows) return;
    for (int r = kAmbientRows - 1; r >= row; --r)
        for (int base : kColumnBases)
            copyCell(cells, static_cast<CellNo>(base + r - 1), static_cast<CellNo>(base + r));
}

void deleteAmbientRow(CellTable& cells, int row) {
    if (row < 1 || row > kAmbientRows) return;
    for (int r = row + 1; r <= kAmbientRows; ++r)
        for (int base : kColumnBases)
            copyCell(cells, static_cast<CellNo>(base + r - 1), static_cast<CellNo>(base + r - 2));
    for (int base : kColumnBases) emptyCell(cells, static_cast<CellNo>(base + kAmbientRows - 1));
}

}  // namespace difmix
