// Building the NKG ambient profile from the ambient table and reading it at a depth.
#include "difmix/nkg/ambient_profile.h"

namespace difmix::nkg {

AmbientProfile AmbientProfile::fromCells(const CellTable& cells) {
    AmbientProfile profile;
    for (int row = 1; row <= kMaxEntries; ++row) {
        if (!cells.isKnown(depthCell(row)) || !cells.isKnown(densityCell(row))) break;
        profile.add(cells.value(depthCell(row)), (cells.value(densityCell(row)) + 1000.0) / 1000.0);
    }
    return profile;
}

void AmbientProfile::add(double depth, double gravity) {
    if (size_ < entries_.size()) entries_[size_++] = {depth, gravity};
}

double AmbientProfile::gravityAt(double z) const {
    if (size_ == 0) return 1.0;
    if (z <= entries_[0].depth) return entries_[0].gravity;
    if (z >= entries_[size_ - 1].depth) return entries_[size_ - 1].gravity;
    // The first row at or below z and the one above it; z lies strictly between the first and
    // the last depth here, so i >= 1.
    std::size_t i = 1;
    while (i < size_ - 1 && entries_[i].depth < z) ++i;
    const Entry& above = entries_[i - 1];
    const Entry& below = entries_[i];
    if (below.depth == above.depth) return below.gravity;
    return above.gravity +
           (below.gravity - above.gravity) * (z - above.depth) / (below.depth - above.depth);
}

}  // namespace difmix::nkg
