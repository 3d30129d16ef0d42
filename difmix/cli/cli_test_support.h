// Helpers for the command-line tests: a scratch folder, VAR files built from typed cells, the
// command line run on string streams, and their JSON read back with a JSON parser.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "difmix/cases/case_record.h"
#include "difmix/cases/cell_table.h"
#include "difmix/cli/command_line.h"
#include "testing/temp_dir.h"

namespace difmix::cli::testing {

namespace fs = std::filesystem;

// Lets tests run commands in-process and inspect what they wrote. Typed cases become record bytes,
// a test writes those into a scratch folder, and runCli calls the dispatcher on string streams and
// hands back their text with the exit status. varFileOf joins the records in list order with
// nothing between them, so a case's place in the list is its place in the file. The remaining
// helpers judge captured output: one counts matches, one splits a CSV row, and the JSON checker
// tests syntax without keeping any values.
class ScratchDir : public suite::TempDir {
  public:
    ScratchDir() : TempDir("difmix_cli") {}
};

inline std::string readBytes(const fs::path& p) {
    return suite::readFileBytes(p);
}

inline void writeBytes(const fs::path& p, std::string_view s) {
    suite::writeFileBytes(p, s);
}

// A case as the user would have typed it: the default case, then `typed` cells made
// independent with their texts and `cleared` cells emptied.
struct TypedCase {
    std::string title;
    std::vector<std::pair<CellNo, std::string>> typed;
    std::vector<CellNo> cleared;
};

// Starts from a freshly built table and clears cells before typing, so a cell named in both lists
// ends up Independent with its text. No engine is called here, so nothing is derived before the
// case is encoded.
inline RecordBytes recordOf(const TypedCase& c, const Config& config = Config{}) {
    CellTable table;
    table.build();
    table.setTitle(c.title);
    for (CellNo cell : c.cleared) table.setCellState(cell, CellState::Empty);
    for (const auto& [cell, text] : c.typed) {
        table.setText(cell, text);
        table.setCellState(cell, CellState::Independent);
    }
    return encodeCase(table, config, PreviousValues{});
}

inline std::string varFileOf(std::initializer_list<TypedCase> cases) {
    std::string bytes;
    for (const TypedCase& c : cases) {
        const RecordBytes r = recordOf(c);
        bytes.append(r.begin(), r.end());
    }
    return bytes;
}

struct RunResult {
    // Equals neither kSuccessExit nor kFailureExit, so a result that was not filled in cannot pass
    // for either.
    int status = -1;
    std::string out;
    std::string err;
};

inline RunResult runCli(const fs::path& dir, std::initializer_list<std::string_view> args) {
    std::ostringstream out, err;
    CommandIo io{dir, out, err};
    // The command receives a view of this vector, which therefore has to outlive the call. The
    // program name is not part of it.
    const std::vector<std::string_view> v(args);
    RunResult r;
    r.status = runCommandLine(v, io);
    r.out = out.str();
    r.err = err.str();
    return r;
}

inline int countOf(std::string_view text, std::string_view what) {
    int n = 0;
    // The search resumes one character after each match, so overlapping matches count separately:
    // "aa" is found twice in "aaa".
    for (auto p = text.find(what); p != std::string_view::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

// The fields of one CSV row (quoted fields unquoted).
inline std::vector<std::string> csvFields(std::string_view row) {
    // Starting with one empty field means that n separating commas give n + 1 fields: an empty row
    // has one field, and "a," has "a" and an empty one.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < row.size(); ++i) {
        const char c = row[i];
        if (quoted) {
            // The doubled quote must be tested before the single one, or its first half would
            // close the field. For "x""y" the pair adds one quote and skips a character, giving
            // x"y as one field.
            if (c == '"' && i + 1 < row.size() && row[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// The JSON the commands print, read with a real JSON parser.
struct JsonChecker {
    // Whether `text` is one well-formed JSON value (RFC 8259, UTF-8).
    static bool wellFormed(std::string_view text) { return nlohmann::json::accept(text); }
};

inline nlohmann::json parseJson(std::string_view text) {
    return nlohmann::json::parse(text);
}

}  // namespace difmix::cli::testing
