// Reading the cases of a table file.
#include "difmix/cli/case_table.h"

#include "difmix/cli/case_choice.h"
#include "difmix/cli/csv_table.h"
#include "difmix/cli/json_table.h"

namespace difmix::cli {

namespace {

// A table of more cases than a VAR file holds is refused before its cases are built, which
// would take far more memory than the text.
std::optional<std::string> tooManyCases(std::size_t count) {
    // A count equal to kMaxCases still passes. The number in the message is written out by hand,
    // so it has to change together with kMaxCases.
    if (count <= static_cast<std::size_t>(kMaxCases)) return std::nullopt;
    return "the table has " + std::to_string(count) +
           " cases, more than the 32768 a VAR file can hold";
}

// Two names for the same thing: a cell under two units, or a name written twice.
bool sameTarget(const ColumnName& a, const ColumnName& b) {
    // Outside cells the kind alone is the identity. For cells only the cell number counts, so the
    // unit in the name plays no part.
    if (a.kind != b.kind) return false;
    return a.kind != ColumnName::Kind::Cell || a.cell == b.cell;
}

// Works in two passes: the header becomes typed columns first, then each row is applied against
// them. The first problem ends the reading with its message, so the caller gets either the
// complete list or no cases.
std::variant<std::vector<TableCase>, std::string> fromCsv(std::string_view bytes) {
    auto parsed = readCsv(bytes);
    if (auto* error = std::get_if<std::string>(&parsed)) return *error;
    const CsvTable& table = std::get<CsvTable>(parsed);

    std::vector<ColumnName> columns;
    for (std::size_t k = 0; k < table.header.size(); ++k) {
        const std::string& h = table.header[k];
        const std::string where = "line " + std::to_string(table.headerLine) + ", column " +
                                  (h.empty() ? std::to_string(k + 1) : clipped(h));
        if (h.empty()) return where + ": a column without a name";
        auto name = parseColumnName(h);
        if (auto* error = std::get_if<std::string>(&name)) return where + ": " + *error;
        const ColumnName& c = std::get<ColumnName>(name);
        // Each accepted header adds exactly one entry, so columns[j] and table.header[j] stay in
        // step and the message can quote the earlier name as it was written.
        for (std::size_t j = 0; j < columns.size(); ++j)
            if (sameTarget(columns[j], c))
                return where + ": the same as column " + clipped(table.header[j]) +
                       " (a duplicated column)";
        columns.push_back(c);
    }
    if (auto problem = tooManyCases(table.rows.size())) return *problem;
    std::vector<TableCase> cases;
    for (const CsvRow& row : table.rows) {
        TableCase tc;
        tc.where = "line " + std::to_string(row.line);
        // Column k of the header, the typed list and the row belong together. The fields are
        // indexed without a check here, so a row must have at least as many as the header.
        for (std::size_t k = 0; k < columns.size(); ++k) {
            const ColumnName& c = columns[k];
            const std::string& field = row.fields[k];
            // An empty configuration or halt variable keeps the default; an empty cell field
            // empties the cell, an empty title is an empty title.
            if (field.empty() && (c.kind == ColumnName::Kind::Configuration ||
                                  c.kind == ColumnName::Kind::HaltVariable))
                continue;
            const std::string where = tc.where + ", column " + clipped(table.header[k]);
            // The position is put in front here, so the text addValue returns must not begin with
            // it. One bad field rejects the whole table.
            if (auto error = addValue(tc.edits, c, field, where)) return where + ": " + *error;
        }
        cases.push_back(std::move(tc));
    }
    // A table without rows passes through as an empty list, not as an error.
    return cases;
}

// One key of a JSON case.
std::optional<std::string> jsonMember(TableCase& tc, std::string_view key, const JsonValue& v,
                                      const std::string& where) {
    // Errors are returned without a position, because fromJson puts the case and key in front.
    auto name = parseColumnName(key);
    if (auto* error = std::get_if<std::string>(&name)) return *error;
    const ColumnName& c = std::get<ColumnName>(name);
    // Stays empty for null, so a null cell or title reaches addValue just as an empty CSV field
    // does.
    std::string text;
    switch (v.kind) {
        case JsonValue::Kind::Null:
            // Only null keeps the default here. An empty string takes the String branch and goes
            // on to addValue.
            if (c.kind == ColumnName::Kind::Configuration ||
                c.kind == ColumnName::Kind::HaltVariable)
                return std::nullopt;
            break;
        case JsonValue::Kind::Number:
            // A number is accepted for cells alone: "title": 5 ends with "title must be a string".
            if (c.kind != ColumnName::Kind::Cell) return std::string(key) + " must be a string";
            // The number goes on as text, without a conversion to double here, so CSV and JSON
            // share addValue.
            text = v.text;
            break;
        case JsonValue::Kind::String:
            text = v.text;
            break;
        default:
            return std::string(kindName(v.kind)) + " is no value for " + std::string(key);
    }
    return addValue(tc.edits, c, text, where);
}

// Both object forms are flattened into one list of keys and values, so that duplicate checking and
// jsonMember need not know which form a case had.
std::variant<std::vector<TableCase>, std::string> fromJson(std::string_view bytes) {
    auto parsed = readJson(bytes);
    if (auto* error = std::get_if<std::string>(&parsed)) return *error;
    const JsonValue& root = std::get<JsonValue>(parsed);
    if (root.kind != JsonValue::Kind::Array)
        return "the JSON text is " + std::string(kindName(root.kind)) + ", not an array of cases";
    if (auto problem = tooManyCases(root.items.size())) return *problem;
    std::vector<TableCase> cases;
    for (std::size_t i = 0; i < root.items.size(); ++i) {
        const JsonValue& item = root.items[i];
        TableCase tc;
        // JSON cases are located by their 1-based position in the array, where CSV cases are
        // located by line.
        tc.where = "case " + std::to_string(i + 1);
        if (item.kind != JsonValue::Kind::Object)
            return tc.where + ": " + std::string(kindName(item.kind)) + ", not an object";
        const JsonValue* cellsObject = nullptr;
        // Needs a pass of its own because keys may stand in any order: a "title" before "cells"
        // must already be judged by the rules of the export form. A "cells" that is not an object
        // doesn't select that form and is treated as an ordinary key.
        for (const auto& [key, value] : item.members)
            if (key == "cells" && value.kind == JsonValue::Kind::Object) cellsObject = &value;
        // The export form holds the cells in "cells"; beside it only the case's own keys.
        std::vector<std::pair<std::string, const JsonValue*>> members;
        for (const auto& [key, value] : item.members) {
            if (cellsObject && key == "cells") continue;
            if (cellsObject && key != "title" && key != "configuration" && key != "haltvar")
                return tc.where + ", key " + cli::quoted(key) + ": unknown key beside \"cells\"";
            // The pointers lead into parsed, which must stay alive and unchanged until the members
            // have been applied.
            members.emplace_back(key, &value);
        }
        // Joining both levels lets the duplicate check see a key that stands once beside "cells"
        // and once inside it.
        if (cellsObject)
            for (const auto& [key, value] : cellsObject->members) members.emplace_back(key, &value);
        std::vector<ColumnName> seen;
        for (const auto& [key, value] : members) {
            const std::string where = tc.where + ", key " + cli::quoted(key);
            // A name that doesn't parse is passed over here; jsonMember parses it again and
            // reports the error.
            if (auto name = parseColumnName(key); name.index() == 0) {
                for (const ColumnName& s : seen)
                    if (sameTarget(s, std::get<ColumnName>(name)))
                        return where + ": the same cell or key twice (a duplicated key)";
                seen.push_back(std::get<ColumnName>(name));
            }
            if (auto error = jsonMember(tc, key, *value, where)) return where + ": " + *error;
        }
        cases.push_back(std::move(tc));
    }
    return cases;
}

}  // namespace

std::variant<std::vector<TableCase>, std::string> readCaseTable(std::string_view bytes,
                                                                TableFormat format) {
    // Every format other than Csv goes to the JSON reader, so a new TableFormat value needs a
    // branch here.
    return format == TableFormat::Csv ? fromCsv(bytes) : fromJson(bytes);
}

}  // namespace difmix::cli
