// The printed report of RISCOL: the heading with the summary of inputs, the model
// report (initial conditions, density profile, the table along the path, events
// and the summary), and the notes for corrected, skipped and unreadable cases.
#pragma once

#include <string>
#include <vector>

#include "fixedio/fortran_format.h"
#include "riscol/checks.h"
#include "riscol/plume.h"
#include "riscol/udf_reader.h"

namespace riscol {

// Everything the report shows of one computation of a case.
struct ReportCase {
    std::string udfName;
    const UdfCase* udf = nullptr;  // flags, identification and the lines as read
    CaseInputs inputs;             // after corrections and changes
    const AmbientProfile* ambient = nullptr;
    float effluentDensity = 0;
    bool interactive = false;
    std::string runTitle;
};

// The lines of a report that say something of the case in words (events, the stop, notes),
// without their leading blanks, in the order the report has them.
using Notes = std::vector<std::string>;

// A label followed by dots and blanks to 40 columns, where the value of a line starts.
std::string dottedLabel(std::string_view label);

// The identification as printed: 80 columns without the trailing blanks.
std::string printedId(const std::string& id);

// The flag 4 value that prints the model report alone, without the heading and inputs.
inline constexpr int kModelReportOnly = 1;

// The note that starts the report of a case whose inputs were corrected at the console.
void writeCorrections(fixedio::PrintFile& out, const std::string& id,
                      const std::vector<std::string>& changes);

// The note for a case that is not computed, with the reason in lines.
void writeSkipped(fixedio::PrintFile& out, const std::string& id,
                  const std::vector<std::string>& reason);

// The lines of a UDF read error, on a new page.
void writeReadError(fixedio::PrintFile& out, const std::vector<std::string>& message);

// The heading of a case and the summary of its inputs (not for the model-report-only form).
void writeHeading(fixedio::PrintFile& out, const ReportCase& rc, const InitialConditions& init);

// The model report: initial conditions, stratification, the table, events and summary.
void writeModelReport(fixedio::PrintFile& out, const ReportCase& rc, const PlumeRun& run,
                      Notes* notes = nullptr);

// The whole report of one computation, in the form that flag 4 selects.
void writeCaseReport(fixedio::PrintFile& out, const ReportCase& rc, const PlumeRun& run,
                     Notes* notes = nullptr);

}  // namespace riscol
