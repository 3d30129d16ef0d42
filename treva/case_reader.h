// Reading one TREVA case from a universal data file with fixed-column formatted reads,
// and preparing it: defaults for the optional values and the ambient lines in depth order.
#pragma once

#include <istream>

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
};

// Reads the next case at the stream's position and leaves the stream at the case after it.
ReadResult readCase(std::istream& udf);

// Defaults for SA/SM and the step (setting their markers) and the ambient lines sorted by
// increasing depth.
void prepareCase(TrevaCase& kase);

}  // namespace treva
