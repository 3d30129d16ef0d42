// A measured profile (a CTD cast) for the ambient table: a CSV file with the column "depth" and
// any of "temp", "sal", "density" (sigma-t), "current" and "amb conc", each optionally with a
// unit in brackets as in the case tables ("depth[ft]", "temp[deg F]"). The table has ten rows:
// a longer cast is reduced to ten depths evenly spaced from its shallowest to its deepest, each
// value interpolated linearly in depth.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "difmix/cli/case_edits.h"
#include "difmix/cli/csv_table.h"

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

// The cast made of `castRows`, rows of `table` (so that one file may hold many casts); the
// column named `skippedColumn` (when not empty) is no cast column and is left alone.
std::variant<Profile, std::string> profileFromRows(const CsvTable& table,
                                                   std::span<const CsvRow> castRows,
                                                   std::string_view skippedColumn);

// A value as the ambient cell `cell` shows it (four digits, six for densities, within the 9
// characters of a field): the text a reduced row types, so that the number typed and the
// number the other values were computed from agree.
std::string castCellText(double v, CellNo cell);

}  // namespace difmix::cli
