// The equation engine's previous-value table: the last value derived for each cell. It keeps
// the sign of u and v continuous and steers the root choice of the temperature inversions;
// fifteen of its entries are saved with the case (kEngineValueCells), so a case reopens with
// the same choices.
#pragma once

#include <array>
#include <cstddef>

#include "difmix/cases/real48.h"
#include "difmix/cases/variable_catalogue.h"

namespace difmix {

// The cells whose previous values the case record keeps, in record order: t, u, v, ta1..tax,
// Fr and SP.
inline constexpr std::array<CellNo, 15> kEngineValueCells = {
    kT,          kU,          kV,           tempCell(1), tempCell(2),
    tempCell(3), tempCell(4), tempCell(5),  tempCell(6), tempCell(7),
    tempCell(8), tempCell(9), tempCell(10), kFr,         kSP};

class PreviousValues {
  public:
    static constexpr std::size_t kSize = 112;  // one entry per number 0..111

    PreviousValues() { reset(); }
    // Every entry back to "no previous value" (the sentinel).
    void reset() { values_.fill(kSentinel); }

    // Throws std::out_of_range for numbers above 111: a programming error.
    double& operator[](std::size_t cell) { return values_.at(cell); }
    double operator[](std::size_t cell) const { return values_.at(cell); }

  private:
    std::array<double, kSize> values_{};
};

}  // namespace difmix
