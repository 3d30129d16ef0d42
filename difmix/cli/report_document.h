// The study report of `difmix report` as one HTML5 document: a title block, a table of the
// cases, then per case its configuration in words, the inputs as typed and as derived, the
// ambient profile, each model's results with the kind of each dilution, the figures of the
// runs, the far-field tables and the notes the models wrote. Everything is inline (styles and
// SVG figures), nothing needs a script or the network, and a print style sheet starts each case
// on a new page. A pure function of what it is given, so that the same runs give the same bytes.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "difmix/cases/config.h"
#include "difmix/cli/case_view.h"
#include "difmix/cli/run_case.h"
#include "difmix/run/case_summary.h"

namespace difmix::cli {

// What the title block says. Texts from the command line are the system's names (UTF-8).
struct ReportHead {
    std::string title;
    std::string date;     // as it is to be shown
    std::string version;  // "difmix 1.0.0"
    std::string command;  // the command that made the report, as a shell reads it
    std::string varFile;  // the case file as the user named it
    int caseCount = 0;    // cases in the file
};

// One model run on a case and its figure (inline SVG, empty when the run drew none).
struct ReportModelRun {
    CaseRunOutput run;
    std::string figure;
};

struct ReportCase {
    int number = 0;  // 1-based
    bool corrupted = false;
    std::string error;  // why a corrupted case cannot be shown
    std::string title;  // code page 437, as every case text
    Config config;
    std::array<CellView, kLastCell> cells{};  // cells 1..102 as derived
    std::vector<std::string> messages;        // what the engine said while deriving the case
    std::vector<ReportModelRun> models;       // in the order asked for
    std::string profileFigure;                // the profile alone, when no model drew a figure
    std::vector<ModelSummary> batch;          // RISCOL's and TREVA's results, in the order asked
};

// The configuration in words, one sentence per setting.
std::vector<std::string> configurationInWords(const Config& config);

// The mixing-zone results of every case and model: the columns of the CSV summary (names with
// their units in brackets) and its fields, UTF-8; with a criterion, whether each row met it.
struct ReportSummary {
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
    std::optional<double> criterion;
    std::vector<std::string> criterionMet;  // per row: "met at 123.4 m", "not met", ...
    std::string figure;      // the figure across cases (inline SVG), empty for one case
    std::string figureNote;  // why there is none when there are several cases
};

std::string reportHtml(const ReportHead& head, const ReportSummary& summary,
                       const std::vector<ReportCase>& cases);

}  // namespace difmix::cli
