// The three forms in which `difmix show` prints cases: text for people, JSON for scripts
// (an array of one object per case) and CSV for spreadsheets (one row per cell under a
// header row). The fields are described in docs/difmix-show.md.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "difmix/cli/case_view.h"

namespace difmix::cli {

enum class ReportFormat { Text, Json, Csv };

std::optional<ReportFormat> reportFormatNamed(std::string_view name);

// What every case of one listing shares.
struct ReportHeader {
    std::string fileName;
    int caseCount = 0;
};

class ReportWriter {
  public:
    virtual ~ReportWriter() = default;
    virtual void begin(const ReportHeader& header) = 0;
    // A case; for a corrupted one `error` says why it cannot be shown.
    virtual void writeCase(const CaseView& view, std::string_view error) = 0;
    virtual void end() = 0;
};

std::unique_ptr<ReportWriter> makeReportWriter(ReportFormat format, std::ostream& out);

// A text as it can travel in any of the forms: printable ASCII as it is, every other byte
// (the code page 437 characters of a title, bytes of a damaged record) and the backslash
// itself as \xHH, so that the output is plain ASCII and nothing is lost.
std::string printable(std::string_view text);

// The shortest decimal that reads back as exactly `v`.
std::string fullPrecision(double v);

}  // namespace difmix::cli
