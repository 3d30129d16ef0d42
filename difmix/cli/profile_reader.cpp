// Reading a cast and reducing it to the ten rows of the ambient table.
#include "difmix/cli/profile_reader.h"

#include <optional>
#include <span>

#include "difmix/base/number_format.h"
#include "difmix/base/text_util.h"
#include "difmix/cli/case_choice.h"
#include "difmix/cli/csv_table.h"
#include "difmix/engine/cell_edit.h"

namespace difmix::cli {

namespace {

// Ties a column name a cast may use to the run of ambient cells it fills. The name is compared as
// a whole and with its case, after any bracketed unit is cut off.
struct CastColumn {
    std::string_view name;
    CellRange cells;
};

constexpr CastColumn kCastColumns[] = {
    {"depth", kDepthColumn},  {"current", kCurrentColumn}, {"density", kDensityColumn},
    {"sal", kSalinityColumn}, {"temp", kTempColumn},       {"amb conc", kConcColumn},
};

// One column of the file that castColumns accepted. The unit stays empty when the header has no
// brackets, and the header keeps its full spelling for messages.
struct UsedColumn {
    int field = 0;  // index in the file's rows
    CellRange cells{};
    std::string unit;
    std::string header;
};

struct CastRow {
    int line = 0;
    std::vector<std::string> texts;  // per used column, as written (blanks removed)
    std::vector<std::optional<double>> values;
};

}  // namespace

std::string castCellText(double v, CellNo cell) {
    std::string text;
    // Drops one digit at a time until the text fits the field. If even one digit is too long, that
    // last text is returned as it is, so the length is not guaranteed for extreme values.
    for (int digits = kDensityColumn.contains(cell) ? 6 : kDefaultPrecision; digits >= 1;
         --digits) {
        text = removeBlanks(formatNumber(v, 10, digits));
        if (text.size() <= 9) break;  // what a cell's field takes
    }
    return text;
}

namespace {

// Resolves the header into used columns, in the file's order, or gives a message at the first
// header that cannot be taken.
std::variant<std::vector<UsedColumn>, std::string> castColumns(const CsvTable& table,
                                                               std::string_view skipped) {
    std::vector<UsedColumn> used;
    for (std::size_t k = 0; k < table.header.size(); ++k) {
        const std::string& h = table.header[k];
        // The comparison is with the whole header, brackets included, and comes before the name is
        // looked up, so a skipped column may have a name no cast knows.
        if (!skipped.empty() && h == skipped) continue;
        std::string name = h, unit;
        // A unit counts only when the bracket closes at the very end. For "depth[ft]" the bracket
        // is at 5 and the size is 9, so the name is the first 5 characters and the unit the 9 - 5
        // - 2 = 2 characters after it.
        if (const auto open = h.find('['); open != std::string::npos && h.ends_with(']')) {
            name = std::string(trimBlanks(std::string_view(h).substr(0, open)));
            unit =
                std::string(trimBlanks(std::string_view(h).substr(open + 1, h.size() - open - 2)));
        }
        const CastColumn* column = nullptr;
        for (const CastColumn& c : kCastColumns)
            if (c.name == name) column = &c;
        const std::string where =
            "line " + std::to_string(table.headerLine) + ", column " + clipped(h);
        if (!column)
            return where + ": unknown column " + cli::quoted(h) +
                   " (a cast has depth, temp, sal, density, current, amb conc)";
        // Columns are compared by their cells and not by header text, so "depth" and "depth[ft]"
        // in one file are refused as the same column.
        for (const UsedColumn& u : used)
            if (u.cells.first == column->cells.first)
                return where + ": column " + std::string(column->name) + " given twice";
        // The unit is checked against the descriptor of the column's first cell, which needs a
        // built table. One cell stands for the whole column here.
        CellTable built;
        built.build();
        if (!unitIndexOf(built.descriptor(column->cells.first), unit))
            return where + ": " + std::string(column->name) + " has no unit " + cli::quoted(unit);
        used.push_back({static_cast<int>(k), column->cells, unit, h});
    }
    bool depth = false;
    for (const UsedColumn& u : used) depth = depth || u.cells.first == kDepthColumn.first;
    if (!depth) return "line " + std::to_string(table.headerLine) + ": no column depth";
    return used;
}

// The cast's rows, each field of a used column read as a number; the message at the first
// field that is not one, a row without a depth, or a depth not below the one before it.
std::variant<std::vector<CastRow>, std::string> castRowsOf(std::span<const CsvRow> csvRows,
                                                           const std::vector<UsedColumn>& used,
                                                           std::size_t depthIndex) {
    std::vector<CastRow> rows;
    for (const CsvRow& r : csvRows) {
        CastRow row;
        row.line = r.line;
        for (const UsedColumn& u : used) {
            // The field index comes from the header and is used without a check, so a row must
            // have a field for every header column.
            const std::string text = tidyTypedText(r.fields[static_cast<std::size_t>(u.field)]);
            const std::string where = "line " + std::to_string(r.line) + ", column " + u.header;
            std::optional<double> v;
            // An empty field is a gap and leaves the value unset; it does not become zero.
            if (!text.empty()) {
                v = typedNumber(text);
                // The length is measured on the field as written, not on the tidied text:
                // 0000001.50 has ten characters and is refused although its value is short.
                if (!v || removeBlanks(r.fields[static_cast<std::size_t>(u.field)]).size() > 9)
                    return where + ": " + cli::quoted(r.fields[static_cast<std::size_t>(u.field)]) +
                           " is not a number of at most 9 characters";
            }
            row.texts.push_back(text);
            row.values.push_back(v);
        }
        const std::string depthWhere =
            "line " + std::to_string(r.line) + ", column " + used[depthIndex].header;
        // From here on depths are dereferenced without a test, both in the comparison below and in
        // reducedRows, so a row lacking one must not get through.
        if (!row.values[depthIndex]) return depthWhere + ": a row without a depth";
        // The negated comparison refuses equal depths along with shallower ones. Strictly
        // increasing depths keep the divisor zb - za in reducedRows from being zero.
        if (!rows.empty() && !(*row.values[depthIndex] > *rows.back().values[depthIndex]))
            return depthWhere + ": depth " + row.texts[depthIndex] +
                   (*row.values[depthIndex] == *rows.back().values[depthIndex]
                        ? " repeats the depth above it"
                        : " is above the depth before it") +
                   ": depths must increase";
        rows.push_back(std::move(row));
    }
    return rows;
}

// A cast of more than ten rows reduced to ten depths evenly spaced from its shallowest to its
// deepest: a cast row where one lies at the depth, else each value interpolated linearly.
std::vector<CastRow> reducedRows(const std::vector<CastRow>& rows,
                                 const std::vector<UsedColumn>& used, std::size_t depthIndex) {
    // Expects more rows than the table holds, as the caller checks, so the first and last row
    // exist and differ, and row 1 is a valid start for the search.
    std::vector<CastRow> table10;
    const double top = *rows.front().values[depthIndex];
    const double bottom = *rows.back().values[depthIndex];
    // It only moves forward, because the depths sought grow with k, so the cast is walked once for
    // the whole table.
    std::size_t below = 1;  // the first cast row at or below the depth sought
    for (int k = 0; k < kAmbientRows; ++k) {
        CastRow row;
        std::optional<std::size_t> exact;
        double z = 0.0;
        // The two ends are copied from the cast and not computed, so rounding to a cell's digits
        // cannot move the shallowest or deepest depth.
        if (k == 0) {
            exact = 0;
        } else if (k == kAmbientRows - 1) {
            exact = rows.size() - 1;
        } else {
            // Nine equal steps join the ten depths: for a cast from 0 to 45, k = 1 gives 5 and k =
            // 4 gives 20.
            const double want = top + (bottom - top) * k / (kAmbientRows - 1);
            // The depth as its cell will hold it: the values are taken at that depth.
            z = *parseReal(castCellText(want, depthCell(k + 1)));
            while (below < rows.size() - 1 && *rows[below].values[depthIndex] < z) ++below;
            if (*rows[below].values[depthIndex] == z) exact = below;
        }
        if (exact) {
            // The copied row keeps its line number and its texts as typed, so its cells are still
            // reported by their line in the file.
            table10.push_back(rows[*exact]);
            continue;
        }
        const CastRow& a = rows[below - 1];
        const CastRow& b = rows[below];
        const double za = *a.values[depthIndex], zb = *b.values[depthIndex];
        for (std::size_t c = 0; c < used.size(); ++c) {
            const CellNo cell = rowCell(used[c].cells, k + 1);
            if (c == depthIndex) {
                // Typed from z itself and not interpolated, so the depth shown is the one the
                // other values are taken at.
                row.texts.push_back(castCellText(z, cell));
            } else if (a.values[c] && b.values[c]) {
                // With 12 at depth 10 and 8 at depth 20, depth 15 gives 12 + (8 - 12) * 5 / 10 =
                // 10. If either neighbour lacks the value, no farther row is searched.
                const double v =
                    *a.values[c] + (*b.values[c] - *a.values[c]) * (z - za) / (zb - za);
                row.texts.push_back(castCellText(v, cell));
            } else {
                row.texts.push_back("");  // a gap in the cast stays a gap
            }
        }
        table10.push_back(std::move(row));
    }
    return table10;
}

// Every cell of the ambient table: the rows' values, or emptied.
std::vector<CellAssignment> ambientAssignments(const std::vector<CastRow>& table10,
                                               const std::vector<UsedColumn>& used) {
    std::vector<CellAssignment> cells;
    for (int c = kDepthColumn.first; c <= kConcColumn.last; ++c) {
        const CellNo cell = static_cast<CellNo>(c);
        CellAssignment a;
        a.cell = cell;
        const int row = ambientRow(cell);
        for (std::size_t u = 0; u < used.size(); ++u) {
            // Cells of columns the cast lacks, and of rows past its end, are skipped and keep an
            // empty text, which clears whatever the table held there. A cast of 4 rows thus
            // empties rows 5 to 10.
            if (!used[u].cells.contains(cell) || row > static_cast<int>(table10.size())) continue;
            const CastRow& r = table10[static_cast<std::size_t>(row - 1)];
            a.text = r.texts[u];
            a.unit = used[u].unit;
            a.where = r.line > 0 ? "line " + std::to_string(r.line) + ", column " + used[u].header
                                 : "row " + std::to_string(row) + " of the reduced cast, column " +
                                       used[u].header;
        }
        if (a.where.empty()) a.where = "the cast";
        cells.push_back(std::move(a));
    }
    return cells;
}

}  // namespace

std::variant<Profile, std::string> readProfile(std::string_view bytes) {
    auto parsed = readCsv(bytes);
    if (auto* error = std::get_if<std::string>(&parsed)) return *error;
    const CsvTable& table = std::get<CsvTable>(parsed);
    return profileFromRows(table, table.rows, {});
}

std::variant<Profile, std::string> profileFromRows(const CsvTable& table,
                                                   std::span<const CsvRow> castRows,
                                                   std::string_view skippedColumn) {
    auto columns = castColumns(table, skippedColumn);
    if (auto* error = std::get_if<std::string>(&columns)) return *error;
    const std::vector<UsedColumn>& used = std::get<std::vector<UsedColumn>>(columns);
    // The starting 0 is always replaced, since castColumns refuses a header without depth and one
    // that has it twice.
    std::size_t depthIndex = 0;
    for (std::size_t k = 0; k < used.size(); ++k)
        if (used[k].cells.first == kDepthColumn.first) depthIndex = k;

    auto rowsRead = castRowsOf(castRows, used, depthIndex);
    if (auto* error = std::get_if<std::string>(&rowsRead)) return *error;
    const std::vector<CastRow>& rows = std::get<std::vector<CastRow>>(rowsRead);
    if (rows.empty()) return "the cast has no rows";

    Profile profile;
    profile.castRows = static_cast<int>(rows.size());
    std::vector<CastRow> table10 = rows;
    // A cast of up to ten rows is used as typed, without respacing its depths, and reducedDepths
    // then stays empty.
    if (rows.size() > static_cast<std::size_t>(kAmbientRows)) {
        table10 = reducedRows(rows, used, depthIndex);
        for (const CastRow& r : table10) profile.reducedDepths.push_back(r.texts[depthIndex]);
    }
    profile.cells = ambientAssignments(table10, used);
    return profile;
}

}  // namespace difmix::cli
