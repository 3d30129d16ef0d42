// Tables of text read from CSV files (a header row of column names, then one row per record):
// fields separated by commas, a field in double quotes may hold commas, line breaks and doubled
// quotes; lines end with LF or CR LF; blank lines are skipped. Any bytes are survived: what is
// not such a table is one message naming the line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace difmix::cli {

// Why `bytes` is not a text file: a NUL byte, a control character other than tab, CR and LF,
// or bytes that are not UTF-8 ("line 3: ..."); nothing when it is text.
std::optional<std::string> textProblem(std::string_view bytes);

// The bytes without a UTF-8 byte order mark at the start.
std::string_view withoutByteOrderMark(std::string_view bytes);

struct CsvRow {
    int line = 0;  // the line the row starts on, 1-based
    std::vector<std::string> fields;
};

struct CsvTable {
    std::vector<std::string> header;  // the column names, blanks around them removed
    int headerLine = 1;
    std::vector<CsvRow> rows;
};

// Reads a whole CSV text; the error message ("line 4: ...") when it is none. Every row must
// have as many fields as the header.
std::variant<CsvTable, std::string> readCsv(std::string_view bytes);

// A field as written to a CSV file: in double quotes when it holds a comma, a double quote, a
// line break or starts or ends with a blank.
std::string csvField(std::string_view text);

}  // namespace difmix::cli
