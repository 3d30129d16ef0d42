#include "difmix/ui/cell_moves.h"

#include <gtest/gtest.h>

namespace difmix {
namespace {

// A table whose ambient depths are typed in rows 1..`rows`.
CellTable withDepths(int rows) {
    CellTable t;
    t.build();
    for (int r = 1; r <= kAmbientRows; ++r) t.setText(depthCell(r), r <= rows ? "5" : "");
    return t;
}

struct Move {
    CellMove move;
    int from;
    int to;
};

const char* nameOf(CellMove m) {
    switch (m) {
        case CellMove::Left:
            return "left";
        case CellMove::Up:
            return "up";
        case CellMove::Right:
            return "right";
        case CellMove::Down:
            return "down";
    }
    return "?";
}

void expectMoves(const CellTable& table, std::initializer_list<Move> moves) {
    for (const Move& m : moves)
        EXPECT_EQ(moveCell(m.move, static_cast<CellNo>(m.from), table), m.to)
            << nameOf(m.move) << " from " << m.from;
}

TEST(CellMoves, WithAFullAmbientTable) {
    const CellTable full = withDepths(kAmbientRows);
    expectMoves(full, {
                          // The special cases of the layout.
                          {CellMove::Left, 0, 1},
                          {CellMove::Left, 1, 102},
                          {CellMove::Left, 5, 86},
                          {CellMove::Left, 8, 88},
                          {CellMove::Left, 11, 4},
                          {CellMove::Left, 13, 7},
                          {CellMove::Left, 16, 10},
                          {CellMove::Left, 85, 12},
                          {CellMove::Left, 87, 15},
                          {CellMove::Left, 90, 84},
                          {CellMove::Left, 45, 35},  // previous ambient column
                          {CellMove::Left, 26, 75},  // amb conc of the row above
                          {CellMove::Left, 25, 24},
                          {CellMove::Left, 3, 2},
                          {CellMove::Up, 0, 1},
                          {CellMove::Up, 89, 102},
                          {CellMove::Up, 102, 100},
                          {CellMove::Up, 85, 89},
                          {CellMove::Up, 1, 34},  // row 1 wraps to row 14
                          {CellMove::Up, 19, 8},
                          {CellMove::Right, 0, 1},
                          {CellMove::Right, 4, 11},  // across the first screen row
                          {CellMove::Right, 86, 5},  // ... and on to the next
                          {CellMove::Right, 34, 44},
                          {CellMove::Right, 84, 90},
                          {CellMove::Right, 102, 89},
                          {CellMove::Right, 24, 25},  // column 6: the next row's first cell
                          {CellMove::Right, 92, 93},  // column 7 to 8
                          {CellMove::Right, 93, 94},  // column 8 to the next row's column 7
                          {CellMove::Right, 89, 85},  // the last row wraps to the first
                          {CellMove::Right, 88, 8},   // second screen row, column 8
                          {CellMove::Down, 0, 1},
                          {CellMove::Down, 34, 1},  // row 14 to row 1
                          {CellMove::Down, 100, 102},
                          {CellMove::Down, 27, 28},
                      });
}

TEST(CellMoves, NeverDeeperThanTheFirstRowWithoutADepth) {
    const CellTable three = withDepths(3);
    expectMoves(three, {
                           {CellMove::Down, 27, 28},  // row 3 to the first row without depth
                           {CellMove::Down, 28, 1},   // and from there to the top
                           {CellMove::Down, 58, 4},
                           {CellMove::Up, 1, 28},  // row 14 would be row 10: rests at row 4
                           {CellMove::Up, 2, 38},
                           {CellMove::Right, 34, 38},
                           {CellMove::Left, 44, 28},  // current row 10 -> depth row 10 -> row 4
                           {CellMove::Left, 27, 76},  // inside the typed rows nothing changes
                       });
    // Without any depth but row 1 the cursor rests at row 2.
    const CellTable one = withDepths(1);
    expectMoves(one, {{CellMove::Up, 1, 26}, {CellMove::Down, 25, 26}, {CellMove::Down, 26, 1}});
}

}  // namespace
}  // namespace difmix
