// RISCOL and TREVA beside TD and NKG: the cases written as one UDF, the program run on it with
// every question answered "no" (--batch) and its --summary read back. Each runs as the separate
// program it is, in a private temporary folder, with standard input at its end and a time limit.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "difmix/cases/cell_table.h"
#include "difmix/run/case_summary.h"

namespace difmix::cli {

// The folder the batch programs are looked for in: DIFMIX_BATCH_DIR when set, else the folder
// of the running `difmix`.
std::filesystem::path batchProgramFolder();

// One run of a batch program over cases given as UDF texts.
struct BatchRun {
    // Set when the program could not be used at all: missing ("no riscol program at
    // /usr/bin/riscol"), killed at the time limit, failed without a summary, or a summary that
    // does not read. Every case's row says so.
    std::optional<std::string> failure;
    bool missing = false;  // the executable is not there (the command exits 2 at the end)
    // One per case given, in order (when there is no failure): the case as the program told it.
    std::vector<ModelSummary> cases;
};

// Runs `program` ("riscol" or "treva") from `folder` on the cases; a run that passes `limit`
// is killed.
BatchRun runBatchProgram(std::string_view program, const std::filesystem::path& folder,
                         const std::vector<std::string>& udfCases, std::chrono::milliseconds limit);

// The summary file's text as rows for `count` cases of `program`: a case the file does not
// have says so; a text that is no summary of that program is a failure.
BatchRun readBatchSummary(std::string_view program, std::string_view json, std::size_t count);

// Why a case cannot go to the batch programs, if it cannot: its port count is not typed as a
// whole number, which they read as an integer field.
std::optional<std::string> portCountProblem(const CellTable& table);

}  // namespace difmix::cli
