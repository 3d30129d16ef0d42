// One NKG run on the current case as the run dispatch starts it: the model's block (or the
// line saying why it cannot run) to the output destination, then the far field.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "difmix/base/output_sink.h"
#include "difmix/base/run_control.h"
#include "difmix/cases/cell_table.h"
#include "difmix/cases/config.h"
#include "difmix/engine/engine_dialogue.h"
#include "difmix/farfield/far_field.h"
#include "difmix/farfield/run_screen.h"
#include "difmix/nkg/nkg_model.h"

namespace difmix::nkg {

inline constexpr std::string_view kFarFieldKeyPrompt = "<key> for farfield prediction";
inline constexpr std::string_view kNoFarVelocity = "No farfield prediction when far vel = 0.";
inline constexpr std::string_view kFarFieldMissing =
    "No farfield prediction; far dif, far inc, far dis, or far vel defined?";
inline constexpr std::string_view kNoReducedSpacing =
    "No farfield prediction; red space not defined.";

// What a run did, for a headless caller that reports by name.
struct NkgRunReport {
    std::optional<Incompatibility> reason;  // set: the model did not run
    NkgResult result;
    std::vector<std::string> warnings;       // extrapolation and CAUTION lines as written
    std::optional<FarFieldResult> farField;  // set: the far field was called
    std::string farFieldNote;                // the line written instead of the far field
};

// The far field's start from the NKG wastefield: the reference mass K of one unit of dilution,
// the flux-average dilution as the starting dilution and the end of the initial mixing region
// as the starting coordinate.
FarFieldStart farFieldStart(const CellTable& cells, const NkgResult& r);

// The case's far-field cells, its decay rate per second (dcay is held per day) and whether the
// Brooks input asks the user for the width and start.
FarFieldSettings farFieldSettings(const CellTable& cells, const Config& config);

// Where a run writes and whom it asks, as for a TD run. `control` is not polled: NKG has no
// steps to interrupt.
struct NkgRunIo {
    OutputSink& out;
    MessageSide& messages;
    RunScreen& screen;
    RunControl& control;
};

// Runs NKG on the case in `cells`, numbered `caseIndex` (0-based) in its file.
NkgRunReport runNkg(const CellTable& cells, const Config& config, int caseIndex, NkgRunIo& io);

}  // namespace difmix::nkg
