// The machine-readable summary of a batch plume run (--summary FILE.json): one entry per case
// of the UDF with its status, the trapping level, the rise, the dilutions by kind and the
// messages, in JSON. The field names are a published interface (docs/batch-summary.md):
// scripts and `difmix run --model riscol,treva` read them, so they only ever grow.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batchcommon/files.h"

namespace batch {

// The version of the summary's layout, written as "summaryVersion".
inline constexpr int kSummaryVersion = 1;

enum class CaseStatus {
    Ran,         // computed; the results are in the entry
    Refused,     // read, but its inputs fail a check (not corrected) or the model cannot compute it
    Unreadable,  // the UDF lines of the case cannot be read as a case
};

// One case as the summary tells it. Values the model does not have, or that the case did
// not reach, stay empty and are written as null.
struct CaseSummary {
    int number = 0;                       // 1-based position within the UDF
    std::string title;                    // the case identification without trailing blanks
    std::optional<std::string> runTitle;  // interactive cases only
    CaseStatus status = CaseStatus::Ran;
    std::string reason;  // why it was refused or unreadable, one line
    int computations = 0;

    std::optional<float> trapDepth;          // m below the water surface
    std::optional<float> riseHeight;         // m above the port
    std::optional<float> riseHeightPercent;  // % of the port depth, as RISCOL reports it
    std::optional<float> dilutionCentreline;
    std::optional<float> dilutionAverage;
    std::string dilutionLevel;  // where the dilutions were taken: "trap", "surface" or "end"
    std::optional<float> mergingDepth;       // m below the water surface, when plumes merged
    std::optional<float> froudeDensimetric;  // RISCOL: port densimetric Froude number
    std::optional<float> froudeTovanek;      // TREVA: U^3 / b at the port
    std::optional<bool> surfaces;            // the plume reached the water surface
    std::vector<std::string> messages;       // what the program said of the case, in order
};

// The whole summary: the run and its cases.
struct RunSummary {
    std::string program;  // "riscol" or "treva"
    std::string udfName, reportName;
    bool finished = true;    // false when the run stopped before the end of the UDF
    std::string stopReason;  // why, when not finished
    std::vector<CaseSummary> cases;
};

// The paragraph of both programs' --help that lists the summary's fields.
const char* summaryHelp();

// The summary as JSON text (UTF-8: the UDF's bytes are code page 437 text), ending in a
// line end.
std::string summaryJson(const RunSummary& summary);

// A report line as a message: without the leading blanks and trailing blanks.
std::string messageText(std::string_view line);

// Lines joined into one reason: each without its blanks around it, one blank between.
std::string joinedReason(const std::vector<std::string>& lines);

// The summary file. Checked before the run, so that a name that cannot be used stops the
// program before anything is written, and written whole at the end: to a temporary name in
// the same folder, then renamed over the name.
class SummaryFile {
  public:
    // Refuses a folder, a FIFO or a device, the UDF and the report themselves, and a folder
    // that does not exist.
    FileProblem check(const std::string& name, const UdfFile& udf, const std::string& reportName);

    // Writes the text; the errno of a failure (nothing is left behind then), or 0.
    int write(const std::string& text) const;

    const std::string& name() const { return name_; }

  private:
    std::string name_;
};

}  // namespace batch
