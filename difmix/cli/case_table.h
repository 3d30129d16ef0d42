// The cases of a CSV or JSON table file as changes to the default case: CSV a header of column
// names and a row per case; JSON an array of objects with the same names (numbers or strings,
// null for an emptied cell), or of objects {"cells": {...}, "title": ..., "configuration": ...,
// "haltvar": ...} as `difmix export --format json` writes them.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "difmix/cli/case_edits.h"

namespace difmix::cli {

enum class TableFormat { Csv, Json };

struct TableCase {
    CaseEdits edits;
    std::string where;  // "line 3" or "case 2", for messages about the whole case
};

// The cases of a table file; the message ("line 3, column qt: ...") when it is not one.
std::variant<std::vector<TableCase>, std::string> readCaseTable(std::string_view bytes,
                                                                TableFormat format);

}  // namespace difmix::cli
