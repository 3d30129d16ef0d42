// One NKG run on the current case as the run dispatch starts it: the model's block (or the
// line saying why it cannot run) to the output destination, then the far field.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "difmix/cases/cell_table.h"
#include "difmix/cases/config.h"
#include "difmix/farfield/far_field.h"
#include "difmix/farfield/run_io.h"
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

// Runs NKG on the case in `cells`, numbered `caseIndex` (0-based) in its file. `io.control` is
// not polled: NKG has no steps to interrupt.
NkgRunReport runNkg(const CellTable& cells, const Config& config, int caseIndex, RunIo& io);

}  // namespace difmix::nkg
