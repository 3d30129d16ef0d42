// The printed report of TREVA. Every record starts with its carriage-control character
// (a blank: next line); a record "1" alone starts a new page. The same records go to the
// console in interactive cases, without the page breaks.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batchcommon/console.h"
#include "fixedio/fortran_format.h"
#include "treva/case_reader.h"
#include "treva/checks.h"
#include "treva/line_plume.h"
#include "treva/treva_case.h"

namespace treva {

using Records = std::vector<std::string>;

// The run title of an interactive case; nullopt in batch cases.
using RunTitle = std::optional<std::string>;

// A case skipped by its checks (no surface data or a declined correction).
Records skippedRecords(const TrevaCase& kase, const RunTitle& title, const CheckOutcome& checks);

// The corrections that let a case go on.
Records continueRecords(const TrevaCase& kase, const RunTitle& title, const CheckOutcome& checks);

// A field of the case that does not convert; the program stops after it.
Records conversionErrorRecords(const TrevaCase& kase);

// A case that cannot be read whole (ended early, too many or no ambient lines, a negative
// line count).
Records readProblemRecords(const ReadResult& result);

// The case's lines as they stand in the file.
Records udfCopyRecords(const TrevaCase& kase, std::string_view udfName, bool newPage);

// The heading of a full report, with the identification and the run title.
Records headingRecords(const TrevaCase& kase, std::string_view udfName, const RunTitle& title);

// The summary of the inputs: model factors, effluent, Froude number, ambient table, diffuser.
Records summaryRecords(const TrevaCase& kase, float rho0, const PlumeResult& result,
                       const std::vector<float>& density);

// The short form of a rerun: the run title, the Froude number and the diffuser.
Records shortRerunRecords(const TrevaCase& kase, const RunTitle& title, const PlumeResult& result);

// The trapping level and dilution, or the dilution at the surface.
Records resultRecords(const PlumeResult& result);

void writeRecords(fixedio::PrintFile& report, const Records& records);
void showRecords(batch::Console& console, const Records& records);

}  // namespace treva
