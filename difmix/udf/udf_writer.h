// DIFMIX's side of writing the universal data file: one case of the cell table as the lines the
// batch plume programs read, and appending those lines to a file without leaving half a case.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "difmix/cases/cell_table.h"
#include "difmix/cases/config.h"

namespace difmix {

inline constexpr std::string_view kUdfFileName = "udf.in";

// The case in `cells` (shown and derived, with its configuration) as UDF lines, each ended by
// CR LF. Cell fields come from the cell texts; the specific gravities and the heavier-than-
// ambient flag from the values.
std::string udfCaseText(const CellTable& cells, const Config& config);

// Appends `text` to `path`, creating the file when it is missing. On an error the file is cut
// back to its old length (as far as that is possible) and the reason is returned
// ("cannot write udf.in: No space left on device"), naming the file `shownName` (the name as
// the user gave it), or by the last part of its path when that is empty.
std::optional<std::string> appendToFile(const std::filesystem::path& path, std::string_view text,
                                        std::string_view shownName = {});

}  // namespace difmix
