// The mixing-zone results of one model on one case, as a permit reads them: where the plume's
// events happened and what dilution it had there, the dilution (and concentration) at stated
// distances from the port, and the first distance at which a required dilution is reached.
// Everything here is a pure function of what the models returned; the front ends only print it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "difmix/cases/cell_table.h"
#include "difmix/cases/config.h"
#include "difmix/farfield/far_field.h"
#include "difmix/nkg/run_nkg.h"
#include "difmix/td/td_run.h"

namespace difmix {

// What the results are asked for.
struct SummaryRequest {
    std::vector<double> at;           // horizontal distances from the port, m, as given
    std::optional<double> criterion;  // the dilution a standard needs (above 1)
};

// One point of the plume: depth below the surface, height above the port, horizontal distance
// from the port (m) and dilution there.
struct PlumePoint {
    double depth = 0, height = 0, x = 0, dilution = 0;
};

// The TD events that occurred, each at the first step that raised it (stop: the last step).
struct TdEventPoints {
    std::optional<PlumePoint> merging, trap, maxRise, surface, overlap, stop;
};

// Where a distance lies for a model.
enum class AtRegion {
    Near,    // the model's own steps (or NKG's mixing region and its end)
    Far,     // the far-field solution
    Beyond,  // past the far field's last distance, or never reached
};
std::string_view atRegionName(AtRegion region);  // "near", "far", "beyond"

// The result at one distance. In the near region both dilutions are the near-field one; a
// value the model has no number for is empty and `note` says why.
struct AtPoint {
    double distance = 0;  // m
    AtRegion region = AtRegion::Near;
    std::optional<double> dilution43, dilutionEddy;            // 4/3 law, constant eddy diff.
    std::optional<double> concentration43, concentrationEddy;  // only with an effluent conc.
    std::string note;  // "inside the mixing region", "not reached", "beyond far dis" or empty
};

inline constexpr std::string_view kInsideMixingRegion = "inside the mixing region";
inline constexpr std::string_view kNotReached = "not reached";
inline constexpr std::string_view kBeyondFarDis = "beyond far dis";
inline constexpr std::string_view kCriterionNotReached = "not reached within far dis";

// The first distance at which the dilution reaches the criterion.
struct CriterionPoint {
    double dilution = 0;                 // the criterion S
    std::optional<double> distance;      // m: in the near field, else by the 4/3 law
    std::optional<double> distanceEddy;  // m: the same by the constant eddy diffusivity
    std::optional<AtRegion> region;      // near or far; empty when not reached
    std::string note;                    // kCriterionNotReached when it is not reached
};

// NKG's wastefield.
struct NkgValues {
    double ze = 0, he = 0, zm = 0, xi = 0;  // rise height, thickness, height of cmax, xi; m
    double Sm = 0;                          // minimum dilution
    double Sfa = 0;                         // flux-average dilution
    char regime = 'B';                      // 'A': closely spaced ports act as a line plume
};

// A case as RISCOL or TREVA summarised it (their --summary file); absent values are empty.
struct BatchValues {
    std::optional<double> trapDepth;           // m below the surface
    std::optional<double> riseHeight;          // m above the port
    std::optional<double> riseHeightPercent;   // % of the port depth (RISCOL)
    std::optional<double> dilutionCentreline;  // RISCOL only
    std::optional<double> dilutionAverage;     // RISCOL: over the section; TREVA: line plume
    std::string dilutionLevel;                 // "trap", "surface" or "end"
    std::optional<double> mergingDepth;        // m below the surface (RISCOL)
    std::optional<double> froudeDensimetric;   // RISCOL
    std::optional<double> froudeTovanek;       // TREVA
    bool surfaces = false;
    std::vector<std::string> messages;
};

enum class SummaryStatus { Ran, Refused, Stopped };
std::string_view summaryStatusName(SummaryStatus status);  // "ran", "refused", "stopped"

// One model's results on one case.
struct ModelSummary {
    std::string model;  // "td", "nkg", "riscol", "treva"
    SummaryStatus status = SummaryStatus::Refused;
    std::optional<std::string> reason;  // why it refused or stopped early
    // The kind of the dilution in `events`, `farFieldStart`, `at` and `criterion`: "average"
    // (TD's element, TREVA's line plume), "flux-average" (NKG's Sfa and its far field), or
    // "centre-line" (RISCOL's centre line; its average is in `batch`).
    std::string dilutionKind;
    TdEventPoints events;  // TD only
    // The TD event a permit quotes: "trap", or "surface" for a plume that surfaces, or the
    // far-field start the user chose ("overlap", "stop"); empty for the other models.
    std::string quotedEvent;
    std::optional<PlumePoint> farFieldStart;  // x and dilution where the far field starts
    std::optional<NkgValues> nkg;
    std::optional<BatchValues> batch;  // RISCOL, TREVA
    std::vector<AtPoint> at;           // one per requested distance, in the order asked
    std::optional<CriterionPoint> criterion;
    std::vector<std::string> warnings;
};

// One step of a TD run as the summary needs it.
struct TdPathStep {
    double depth = 0, x = 0, dilution = 0, conc = 0;
};

// Records a TD run step by step: the path and the first step of each event. Without
// `wholePath` it keeps the events and the last step only (a summary that asks for no distance
// and no criterion reads nothing else, and a long run then costs no memory).
class TdPathRecorder : public TdObserver {
  public:
    explicit TdPathRecorder(bool wholePath = true) : wholePath_(wholePath) {}
    void stepped(const TdElement& element, bool printed) override;

    // Every step, or none without `wholePath`.
    const std::vector<TdPathStep>& steps() const { return steps_; }
    const std::optional<TdPathStep>& last() const { return last_; }
    const TdEventPoints& events() const { return events_; }
    double portDepth() const { return portDepth_; }

  private:
    bool wholePath_;
    std::vector<TdPathStep> steps_;
    std::optional<TdPathStep> last_;
    TdEventPoints events_;
    double portDepth_ = 0;
    bool overlapBefore_ = false;
};

// The summary of a TD run on the case in `table`; `path` recorded the run.
ModelSummary summarizeTd(const TdRunResult& run, const TdPathRecorder& path, const CellTable& table,
                         const Config& config, const SummaryRequest& request);

// The summary of an NKG run on the case in `table`.
ModelSummary summarizeNkg(const nkg::NkgRunReport& run, const CellTable& table,
                          const SummaryRequest& request);

// A model that did not run on the case (a refusal before the model started).
ModelSummary refusedSummary(std::string_view model, std::string_view reason,
                            const SummaryRequest& request);

// The near-field dilution at `distance` along a path of steps: the linear interpolation between
// the first two consecutive steps whose distances enclose it; nothing when no two do.
struct PathValue {
    double dilution = 0, conc = 0;
};
std::optional<PathValue> pathValueAt(const std::vector<TdPathStep>& steps, double distance);

// The first distance along the path at which the dilution reaches `dilution`, interpolated
// between the two steps that cross it.
std::optional<double> pathDistanceFor(const std::vector<TdPathStep>& steps, double dilution);

}  // namespace difmix
