// The catalogue as the engine walks it: for every target cell its alternatives in trial order,
// each with the input set that is known when the catalogue is built (plain cells and the
// cells of the target's own table row), so that evaluating a cell looks nothing up. Only the
// port-bracket rows, which move with the port, are left to resolve while deriving.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "difmix/cases/cell_set.h"
#include "difmix/cases/variable_catalogue.h"
#include "difmix/engine/alternative.h"

namespace difmix {

// The no-row value: the cell a missing port-bracket row, or a same-row symbol of a target
// outside the table, stands for. An alternative that needs it is never computable.
inline constexpr CellNo kNoRow = kOff;

// The cell a same-row symbol or a plain cell number stands for when deriving `target`
// (port-bracket symbols move with the port and are the engine's to resolve).
CellNo resolveFixedInput(InputRef ref, CellNo target);

struct PreparedAlternative {
    const Alternative* alternative = nullptr;
    // The inputs resolved for this target, without the port-bracket rows.
    CellSet inputs;
    // The port-bracket symbols among the inputs (kDepthAbove ... kCurrentBelow).
    std::array<InputRef, kMaxInputs> bracketInputs{};
    std::uint8_t bracketCount = 0;
    // The bracket row this alternative is limited to, or kAnyTarget.
    InputRef onlyWhenTargetIs = kAnyTarget;

    std::span<const InputRef> bracketRefs() const { return {bracketInputs.data(), bracketCount}; }
};

class AlternativeTable {
  public:
    // Prepares every list `catalogue` gives for cells 0..kLastCell.
    explicit AlternativeTable(CatalogueLookup catalogue);

    // The alternatives of `cell` in trial order; empty for a cell without any (or beyond the
    // sheet's cells).
    std::span<const PreparedAlternative> of(CellNo cell) const {
        if (cell > kLastCell) return {};
        const Range r = ranges_[cell];
        return {prepared_.data() + r.first, r.count};
    }

  private:
    struct Range {
        std::uint16_t first = 0;
        std::uint16_t count = 0;
    };
    std::vector<PreparedAlternative> prepared_;
    std::array<Range, kLastCell + 1> ranges_{};
};

// The table of the program's own catalogue (alternativesOf), prepared once and shared by
// every engine.
std::shared_ptr<const AlternativeTable> catalogueTable();

}  // namespace difmix
