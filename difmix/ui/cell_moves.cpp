// The cell moves: special cases first, then the navigation grid.
#include "difmix/ui/cell_moves.h"

#include <optional>

namespace difmix {

namespace {

bool hasDepth(const CellTable& table, int row) {
    return !table.text(depthCell(row)).empty();
}

// A place off the grid (cell 0, 103) is treated as the grid's first cell.
GridPlace placeOfCell(CellNo cell) {
    return findGridPlace(cell).value_or(GridPlace{1, 1});
}

CellNo left(CellNo c) {
    switch (c) {
        case 0:
            return 1;
        case 1:
            return 102;
        case 5:
            return 86;
        case 8:
            return 88;
        case 11:
            return 4;
        case 13:
            return 7;
        case 16:
            return 10;
        case 85:
            return 12;
        case 87:
            return 15;
        case 90:
            return 84;
        default:
            break;
    }
    if (c >= 35 && c <= 84) return static_cast<CellNo>(c - 10);  // previous ambient column
    if (c >= 26 && c <= 34) return static_cast<CellNo>(c + 49);  // amb conc, one row up
    return static_cast<CellNo>(c - 1);
}

CellNo up(CellNo c) {
    switch (c) {
        case 0:
            return 1;
        case 102:
            return 100;
        case 85:
            return 89;
        case 89:
            return 102;
        default:
            break;
    }
    GridPlace p = placeOfCell(c);
    p.row = p.row == 1 ? kGridRows : p.row - 1;
    return gridCell(p);
}

CellNo right(CellNo c) {
    switch (c) {
        case 0:
            return 1;
        case 84:
            return 90;
        case 102:
            return 89;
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
    } else if (p.column == 6) {
        p = GridPlace{1, nextRow(p.row)};
    } else if (p.column == 8) {
        p = GridPlace{7, nextRow(p.row)};
    } else if (p.column == 7) {
        p.column = 8;
    } else {
        ++p.column;
    }
    return gridCell(p);
}

CellNo down(CellNo c, const CellTable& table) {
    if (c == 0) return 1;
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
