// The VEXLOR1 flow classification of a single-port discharge: which of 31 flow categories the
// case falls into, whether the flow attaches to the bottom (classes a1..a5), and which model
// to use. It reads the cells and the port bracket, changes nothing, and hands back the one
// 80-character line that the sheet shows on row 23 together with its parts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "difmix/cases/cell_table.h"
#include "difmix/engine/engine.h"
#include "difmix/engine/engine_dialogue.h"

namespace difmix {

inline constexpr std::size_t kVexlorLineWidth = 80;

inline constexpr std::string_view kVexlorThreeLinesText =
    "VEXLOR1 algorithm limited to three lines of ambient";
inline constexpr std::string_view kVexlorScalesText =
    "Flow category not found; length scales incomplete";

// Category names by index 0..30; 0 is "no category", cut to nine characters.
inline constexpr std::array<std::string_view, 31> kFlowCategoryNames = {
    "no catego", "s1",  "s2",  "s3",  "s4",   "s5",   "v1",    "v2",    "v3",     "v4",     "v5",
    "v6",        "h1",  "h2",  "h3",  "h4-0", "h5-0", "h4-90", "h5-90", "h4-180", "h5-180", "nv1",
    "nv2",       "nv3", "nv4", "nv5", "nh1",  "nh2",  "nh3",   "nh4",   "nh5"};

// The categories by name, for the decision trees.
enum FlowCategory : std::uint8_t {
    kNoCategory = 0,
    kS1 = 1,
    kS2,
    kS3,
    kS4,
    kS5,
    kV1 = 6,
    kV2,
    kV3,
    kV4,
    kV5,
    kV6,
    kH1 = 12,
    kH2,
    kH3,
    kH4_0,
    kH5_0,
    kH4_90,
    kH5_90,
    kH4_180,
    kH5_180,
    kNv1 = 21,
    kNv2,
    kNv3,
    kNv4,
    kNv5,
    kNh1 = 26,
    kNh2,
    kNh3,
    kNh4,
    kNh5,
};

// How the ambient table around the port is layered: the port above the second table depth
// (one layer), between the second and the third (two layers), or anywhere else.
enum class ProfileKind : std::uint8_t { None = 0, OneLayer = 1, TwoLayer = 2 };

enum class VexlorOutcome : std::uint8_t {
    Classified,              // a category (perhaps "no catego") and its recommendation
    TooManyAmbientLines,     // a fourth ambient line is in use
    LengthScalesIncomplete,  // the plume diameter or a length scale is not known
};

struct FlowClassification {
    VexlorOutcome outcome = VexlorOutcome::Classified;
    std::uint8_t category = kNoCategory;  // 0..30, index into kFlowCategoryNames
    std::uint8_t attachment = 0;          // 0 unattached, 1..5 attached classes a1..a5
    ProfileKind profile = ProfileKind::None;
    // A power of a negative base (or one that overflowed) ended the classification early: the
    // line then shows no category and the power's message went to the message line.
    bool powerFailed = false;
    // The row-23 text, always exactly 80 characters (a precondition's text padded with blanks,
    // as the cleared row shows it).
    std::string line;

    std::string_view categoryName() const { return kFlowCategoryNames.at(category); }
    // "unattached", or "a1".."a5".
    std::string attachmentName() const;
    // Empty unless the outcome is Classified.
    std::string_view recommendation() const;
};

// The model to use for a category.
std::string_view flowRecommendation(std::uint8_t category);

// Classifies the case in `cells`; `bracket` is the engine's port bracket, kept up to date by
// derive all. A power that cannot be taken is reported through `side` (bell and message line).
FlowClassification classifyFlow(const CellTable& cells, const PortBracket& bracket,
                                MessageSide& side);
inline FlowClassification classifyFlow(Engine& engine) {
    return classifyFlow(engine.cells(), engine.bracket(), engine.dialogue());
}

}  // namespace difmix
