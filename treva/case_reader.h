// Reading one TREVA case from a universal data file with fixed-column formatted reads,
// and preparing it: defaults for the optional values and the ambient lines in depth order.
#pragma once

#include <istream>

#include "fixedio/fortran_format.h"
#include "treva/treva_case.h"

namespace treva {

enum class ReadStatus {
    Ok,
    EndOfFile,        // no further case: the file ended before a title (or only blank lines)
    ConversionError,  // a field that does not read as a number of its format
    Truncated,        // the file ends in the middle of the case
    BadLineCount,     // a negative number of ambient lines: the rest of the file cannot be followed
    TooManyLines,     // more ambient lines than the profile holds; the lines were passed over
    NoAmbientLines,   // a case without ambient lines
};

struct ReadResult {
    ReadStatus status = ReadStatus::Ok;
    // The case as far as it was read: the identification and flags are there for messages
    // whenever the title was read.
    TrevaCase kase;
    // For Truncated: how many lines of the case were found.
    int linesFound = 0;
    // Where the case starts in the stream and how many lines were read: `kase.udfLines` keeps
    // only as many as a usable case has.
    std::istream::pos_type start = std::istream::pos_type(-1);
    long lineCount = 0;
};

// The case's lines for the copy in the report, each written behind one blank: the kept lines, or,
// for a case longer than any usable one, its lines read again from the stream, which is then left
// where it was.
void copyCaseLines(std::istream& udf, const ReadResult& result, fixedio::PrintFile& report);

// Reads the next case at the stream's position and leaves the stream at the case after it.
ReadResult readCase(std::istream& udf);

// Defaults for SA/SM and the step (setting their markers) and the ambient lines sorted by
// increasing depth.
void prepareCase(TrevaCase& kase);

}  // namespace treva
