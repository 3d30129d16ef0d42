// Model runs from the sheet: the range of cases (from the current one to a case the user
// names), the output destination, and for each case of the range its sheet recorded in the
// destination and the model's table. Afterwards the first case of the range is read again, so a
// run never changes a stored case.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "difmix/base/output_sink.h"
#include "difmix/base/run_control.h"
#include "difmix/cases/cell_table.h"
#include "difmix/cases/config.h"
#include "difmix/engine/engine_dialogue.h"
#include "difmix/farfield/run_screen.h"
#include "difmix/ui/commands.h"

namespace difmix {

class Session;
struct LoopState;

inline constexpr std::string_view kRangeInvalid = "Inputted case # invalid, reset ~<key~>";
inline constexpr std::string_view kDestinationPrompt =
    "Write to (\"prn\" for printer, \"console\", or disk file name): ";
inline constexpr std::string_view kAccessDenied = "File access denied; directory name? ~<key~>";
inline constexpr std::string_view kIncompleteBlocks =
    "NO GO, incomplete effluent/ambient blocs. ~<key~>";
inline constexpr std::string_view kNkgPorts = "Use NKG for multiple port diffusers ~<key~>";
inline constexpr std::string_view kNkgDecayNote =
    "Farfield result will not reflect decay in the near-field.  ~<key~>";
inline constexpr std::string_view kModelMissing = " model is not available yet ~<key~>";

// What a model sees of the run: the destination, the message line, the screen and the keyboard.
struct ModelRunIo {
    OutputSink& out;
    MessageSide& messages;
    RunScreen& screen;
    RunControl& control;
    int caseIndex = 0;  // the case being run, 0-based in its file
};

// A model the dispatch can run.
struct RunModel {
    std::string_view name;
    // The message (waited on) when the model cannot run on this case; nothing when it can.
    std::optional<std::string_view> (*cannotRun)(const CellTable& table);
    // Runs on the case; true when the user stopped the run (the rest of the range is left).
    // Null for a model that is not built yet.
    bool (*run)(const CellTable& table, const Config& config, ModelRunIo& io);
    // The wait after a case whose table went to the screen (empty for none).
    std::string_view (*screenWait)(const CellTable& table);
};

const RunModel& tdModel();
const RunModel& nkgModel();

// The last case (1-based) of the range from `current` to the answer at the range question, and
// whether the answer was refused (then the range is the current case alone). Cut to `count`.
struct RangeAnswer {
    int last = 1;
    bool invalid = false;
};
RangeAnswer rangeOf(std::string_view answer, int current, int count);

// The run command of `model` on the session (^U, ^B and the main menu). ShowCase afterwards
// (the first case of the range is in the table again), or a stop when a case file cannot be
// read.
After runModels(Session& session, LoopState& state, const RunModel& model);

}  // namespace difmix
