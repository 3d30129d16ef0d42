// The ambient water column as NKG sees it: specific gravity against depth, from the rows of
// the ambient table that have both a depth and a density, read from the top down.
#pragma once

#include <array>
#include <cstddef>

#include "difmix/cases/cell_table.h"

namespace difmix::nkg {

class AmbientProfile {
  public:
    static constexpr int kMaxEntries = 9;

    struct Entry {
        double depth = 0.0;
        double gravity = 1.0;  // specific gravity, (sigma-t + 1000) / 1000
    };

    // Rows 1, 2, ... while both the depth and the density cell of the row are known, at most
    // nine rows. A first row without both leaves the profile empty.
    static AmbientProfile fromCells(const CellTable& cells);

    void add(double depth, double gravity);
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    const Entry& entry(std::size_t i) const { return entries_.at(i); }

    // Specific gravity at depth z: the first value above the first depth, the last value below
    // the last depth, linear between the two bracketing rows otherwise. Needs a non-empty profile.
    double gravityAt(double z) const;

  private:
    std::array<Entry, kMaxEntries> entries_{};
    std::size_t size_ = 0;
};

}  // namespace difmix::nkg
