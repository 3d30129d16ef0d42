// A measured profile (a CTD cast) for the ambient table: a CSV file with the column "depth" and
// any of "temp", "sal", "density" (sigma-t), "current" and "amb conc", each optionally with a
// unit in brackets as in the case tables ("depth[ft]", "temp[deg F]"). The table has ten rows:
// a longer cast is reduced to ten depths evenly spaced from its shallowest to its deepest, each
// value interpolated linearly in depth.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "difmix/cli/case_edits.h"

namespace difmix::cli {

struct Profile {
    // Every cell of the ambient table: the cast's values, the rest emptied.
    std::vector<CellAssignment> cells;
    int castRows = 0;  // rows in the file
    // The depths of the ten rows when the cast was reduced (as their cells' texts), else empty.
    std::vector<std::string> reducedDepths;
};

// Reads a cast; the message ("line 5: ...") when it is not one. Depths must increase.
std::variant<Profile, std::string> readProfile(std::string_view bytes);

}  // namespace difmix::cli
