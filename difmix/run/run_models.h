// The models a run can start, as one table: the name the sheet shows, the key that names it on
// the command line, what it refuses and why, how it runs on one case, and the wait after a case
// whose table went to the screen. The sheet's run commands and `difmix run` both take their
// model from here, so that they refuse and run alike.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "difmix/cases/cell_table.h"
#include "difmix/cases/config.h"
#include "difmix/farfield/run_io.h"
#include "difmix/nkg/run_nkg.h"
#include "difmix/td/td_run.h"

namespace difmix {

inline constexpr std::string_view kIncompleteBlocks =
    "NO GO, incomplete effluent/ambient blocs. ~<key~>";
inline constexpr std::string_view kNkgPorts = "Use NKG for multiple port diffusers ~<key~>";
inline constexpr std::string_view kNkgDecayNote =
    "Farfield result will not reflect decay in the near-field.  ~<key~>";

// What one model run left: whether the user stopped it (the rest of a range is left) and the
// report of the model that ran.
struct ModelRun {
    bool aborted = false;
    std::optional<TdRunResult> td;
    std::optional<nkg::NkgRunReport> nkg;
};

struct RunModel {
    std::string_view name;  // as the sheet names it: "TD"
    std::string_view key;   // as a command names it: "td"
    // The message (waited on) when the model cannot run on this case; nothing when it can.
    std::optional<std::string_view> (*cannotRun)(const CellTable& table);
    // Runs on the case numbered `caseIndex` (0-based) in its file. Only TD reads the options.
    ModelRun (*run)(const CellTable& table, const Config& config, int caseIndex, RunIo& io,
                    const TdRunOptions& options);
    // The wait after a case whose table went to the screen (empty for none).
    std::string_view (*screenWait)(const CellTable& table);
};

const RunModel& tdModel();
const RunModel& nkgModel();

// Every model, TD first.
std::span<const RunModel> modelTable();

// The model a command names by its key; null for an unknown key.
const RunModel* findRunModel(std::string_view key);

}  // namespace difmix
