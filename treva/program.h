// The TREVA program: the start-up dialogue, the loop over the cases of a universal data
// file, and for each case the checks, the computation, the report and, in interactive
// cases, the change-and-rerun dialogue.
#pragma once

#include <istream>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batchcommon/console.h"
#include "batchcommon/summary.h"
#include "fixedio/fortran_format.h"

namespace treva {

// How a pass over the data file ended.
enum class RunEnd {
    EndOfData,     // all cases done
    DataError,     // stopped on a case that cannot be read
    ConsoleEnded,  // the console input ended during a question
    ReportFailed,  // the report could not be written
};

// What a pass over the data file tells of its cases besides the report.
struct CaseLog {
    std::vector<batch::CaseSummary> cases;  // every case met, in order, as the summary names it
    bool anySkipped = false;                // a case was refused or could not be read
    std::ostream* err = nullptr;  // in a batch run, where each skipped case is named in one line
};

// Processes every case of `udf` (named `udfName` in the report), writing the report and
// talking to the user through `console`. Does not print the final message.
RunEnd processCases(std::istream& udf, std::string_view udfName, fixedio::PrintFile& report,
                    batch::Console& console, CaseLog& log);
RunEnd processCases(std::istream& udf, std::string_view udfName, fixedio::PrintFile& report,
                    batch::Console& console);

// The whole program: `args` are the command-line arguments without the program name
// (none, "--help", or the UDF and report names). Returns the exit status.
int runTreva(std::span<const std::string> args, std::istream& in, std::ostream& out,
             std::ostream& err);

}  // namespace treva
