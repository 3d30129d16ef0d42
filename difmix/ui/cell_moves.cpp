// The cell moves: special cases first, then the navigation grid.
#include "difmix/ui/cell_moves.h"

#include <optional>

namespace difmix {

namespace {

// Grid columns below the first two rows: 1..6 the ambient table (and the cells above it), 7 and
// 8 the far-field and derived cells on the right, read in pairs.
constexpr int kLastTableColumn = 6;
constexpr int kLeftColumn = 7;
constexpr int kRightColumn = kGridColumns;

bool hasDepth(const CellTable& table, int row) {
    return !table.text(depthCell(row)).empty();
}

// A place off the grid (cell 0, 103) is treated as the grid's first cell.
GridPlace placeOfCell(CellNo cell) {
    return findGridPlace(cell).value_or(GridPlace{1, 1});
}

// Left from the first cell of a screen row goes to the last cell of the row above.
CellNo left(CellNo c) {
    switch (c) {
        case kOn:
            return kFirstCell;
        case kQt:
            return kLastCell;
        case kPdep:
            return kDmax;
        case kHo:
            return kIfrq;
        case kS:
            return kSpc;
        case kVel:
            return kDia;
        case kDen:
            return kConc;
        case kDinc:
            return kT;
        case kA:
            return kV;
        case kFr:
            return concCell(kAmbientRows);
        default:
            break;
    }
    const int row = ambientRow(c);
    // The previous ambient column in the same row; from a depth, the amb conc one row up.
    if (row != 0 && !kDepthColumn.contains(c)) return static_cast<CellNo>(c - kAmbientRows);
    if (row >= 2) return concCell(row - 1);
    return static_cast<CellNo>(c - 1);
}

CellNo up(CellNo c) {
    switch (c) {
        case kOn:
            return kFirstCell;
        case kLbs:
            return kLb;
        case kDinc:
            return kHalt;
        case kHalt:
            return kLbs;
        default:
            break;
    }
    GridPlace p = placeOfCell(c);
    p.row = p.row == 1 ? kGridRows : p.row - 1;
    return gridCell(p);
}

CellNo right(CellNo c) {
    switch (c) {
        case kOn:
            return kFirstCell;
        case concCell(kAmbientRows):
            return kFr;
        case kLbs:
            return kHalt;
        default:
            break;
    }
    GridPlace p = placeOfCell(c);
    auto nextRow = [](int row) { return row == kGridRows ? 1 : row + 1; };
    if (p.row <= 2) {
        // The first two screen rows read across: at the end of a row, on to the next.
        if (p.column == kGridColumns) {
            p.column = 1;
            p.row = nextRow(p.row);
        } else {
            ++p.column;
        }
    } else if (p.column == kLastTableColumn) {
        p = GridPlace{1, nextRow(p.row)};
    } else if (p.column == kRightColumn) {
        p = GridPlace{kLeftColumn, nextRow(p.row)};
    } else if (p.column == kLeftColumn) {
        p.column = kRightColumn;
    } else {
        ++p.column;
    }
    return gridCell(p);
}

CellNo down(CellNo c, const CellTable& table) {
    if (c == kOn) return kFirstCell;
    GridPlace p = placeOfCell(c);
    const int row = ambientRow(c);
    if (p.row == kGridRows || (row >= 2 && !hasDepth(table, row)))
        p.row = 1;
    else
        ++p.row;
    return gridCell(p);
}

}  // namespace

CellNo restAtFirstEmptyDepth(CellNo cell, const CellTable& table) {
    int row = ambientRow(cell);
    if (row < 2 || hasDepth(table, row)) return cell;
    const int landed = row;
    while (row > 2 && !hasDepth(table, row - 1)) --row;
    return static_cast<CellNo>(cell - (landed - row));
}

CellNo moveCell(CellMove move, CellNo from, const CellTable& table) {
    CellNo to = from;
    switch (move) {
        case CellMove::Left:
            to = left(from);
            break;
        case CellMove::Up:
            to = up(from);
            break;
        case CellMove::Right:
            to = right(from);
            break;
        case CellMove::Down:
            to = down(from, table);
            break;
    }
    return restAtFirstEmptyDepth(to, table);
}

}  // namespace difmix
