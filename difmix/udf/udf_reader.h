// DIFMIX's side of reading the universal data file: cases come back into the cell table token
// by token (blank- or comma-separated, not by columns), with the cells a UDF does not carry
// kept from the case on screen.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "difmix/cases/cell_table.h"

namespace difmix {

// The text of a UDF, handed out line by line. Lines end with LF or CR LF; a line longer than
// 120 characters is read as its first 120.
class UdfInput {
  public:
    explicit UdfInput(std::string text) : text_(std::move(text)) {}

    // Only blank lines (or nothing) are left.
    bool atEnd() const;
    // The next line, or nothing at the end of the text.
    std::optional<std::string> nextLine();
    // Lines handed out so far.
    int lineNumber() const { return line_; }

  private:
    std::string text_;
    std::size_t pos_ = 0;
    int line_ = 0;
};

// Reads a whole file; nothing and `error` set when it cannot be read
// ("cannot read udf.in: No such file or directory").
std::optional<std::string> readWholeFile(const std::filesystem::path& path, std::string& error);

// Whether a cell keeps its value when a UDF case is read over the case on screen: the port
// elevation, contraction, pollutant, decay, far-field and print cells and the ambient
// concentrations, which the file does not bring back.
bool keptByUdfRead(CellNo cell);

// Empties every cell 1..102 that a UDF case does not keep (text, value, state).
void clearForUdfCase(CellTable& cells);

enum class UdfCaseStatus {
    Read,
    Incomplete,  // the text ended inside the case
    BadCount,    // the ambient line count is not a number
};

// Reads one case at the input's position into the cells (cleared beforehand by the caller) and
// converts every cell text to its value. On Incomplete or BadCount the cells hold part of the
// case and must not be stored.
UdfCaseStatus readUdfCase(UdfInput& input, CellTable& cells);

struct UdfImport {
    int casesRead = 0;     // cases read and stored whole
    bool complete = true;  // the whole text was read and every case stored
    std::string problem;   // why not, for the message line
};

// Reads every case of `input` in turn: clears the cells, reads the case and hands it to
// `store` with its ordinal (0 for the first case). `store` returns an error text to stop.
UdfImport importUdfCases(UdfInput& input, CellTable& cells,
                         const std::function<std::optional<std::string>(int)>& store);

}  // namespace difmix
