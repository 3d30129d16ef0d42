// The flow classification on cases typed cell by cell. Every expected category and class is
// worked out by hand next to its case from the decision trees and the rise-height formulas.
#include "difmix/vexlor/flow_category.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "difmix/engine/engine_test_support.h"

namespace difmix {
namespace {

using Cells = std::vector<std::pair<CellNo, double>>;

// A single port at 20 m, 0.1 m above the bottom (H = 20.1), lighter than the ambient
// (den 0 < rho_mean), ambient lines at 0 and 50 m: the port lies above line 2 (one layer).
// N 1e-4 and uw 0.5 give S = 0.36 N pdep^2 / uw^2 = 0.0576 < 0.16 (weak stratification).
// lq = sqrt(pi/4) / dia = 1.772454.
const Cells kBase = {
    {depthCell(1), 0},
    {depthCell(2), 50},
    {kPdep, 20},
    {kHo, 0.1},
    {kDia, 0.5},
    {kVel, 2},
    {kV, 2},
    {kVang, 90},
    {kHang, 90},
    {kDen, 0},
    {kDena, 25},
    {densityCell(1), 24},
    {densityCell(2), 26},
    {kUw, 0.5},
    {kGp, 0.2},
    {kN, 0.0001},
    {kLtt, 0.3},
    {kLm, 5},
    {kLmx, 5},
    {kLb, 5},
    {kLms, 3},
    {kLbs, 2},
};
// Strong stratification: S = 0.36 0.01 400 / 0.01 = 144.
const Cells kStratified = {{kN, 0.01}, {kUw, 0.1}};
// Two layers: lines at 0, 10 and 50 m, the port at 20 m between lines 2 and 3. The lower
// layer: Nl = sqrt(|25 - 15| 9.807 / 10 / 1025) = 0.0978152, Lm' = sqrt(0.886227 0.5 2 / Nl)
// = 3.01002; rho_low = (15 + 25) / 2 + 1000 = 1020; rho_mean = ((20 (20 - 10) + (14 + 15) / 2
// 10) / 20 + 1000 = 1017.25. H_ref = 20 - 10 + 0.1 = 10.1.
const Cells kTwoLayers = {{depthCell(2), 10},
                          {depthCell(3), 50},
                          {densityCell(1), 14},
                          {densityCell(2), 15},
                          {densityCell(3), 26},
                          {kN, 0.01},
                          {kUw, 0.1}};

struct Case {
    const char* name;
    std::vector<Cells> sets;     // applied in order over kBase
    std::vector<CellNo> erased;  // emptied afterwards
    std::string line;            // before the padding to 80
    std::uint8_t category;
    std::uint8_t attachment;
};

const std::vector<Case> kCases = {
    // Unstratified, D = H = 20.1, lighter (rho_mean 1024.5 >= 1000).
    {"v3: lmx/D < 1, lb/D >= 1",
     {{{kLb, 30}}},
     {},
     "VEXLOR1 one port flow v3 unattached.  Use TD until near surface. (See manual)",
     kV3,
     0},
    // v6 with its long recommendation is cut at 80 characters.
    {"v6 cut at 80",
     {{{kLmx, 30}, {kLb, 30}, {kLm, 30}}},
     {},
     "VEXLOR1 one port flow v6 unattached.  Single: use VEXLOR1; merging: TD ok. (See",
     kV6,
     0},
    // Just above 45 degrees is vertical: lmx/D >= 1, lb/D < 1.
    {"vang 46 is vertical: v4",
     {{{kVang, 46}, {kLmx, 30}}},
     {},
     "VEXLOR1 one port flow v4 unattached.  Single: use VEXLOR1; merging: TD ok. (See",
     kV4,
     0},
    // Exactly 45 is near-horizontal: lmx/D >= 1, hang - 90 = 0 < 45, lm/D < 1. The attachment
    // rule for h4 needs |vang| < 45, so none.
    {"vang 45 is horizontal: h4-0",
     {{{kVang, 45}, {kLmx, 30}}},
     {},
     "VEXLOR1 one port flow h4-0 unattached.  Use TD until near surface. (See manual)",
     kH4_0,
     0},
    // hang - 90 = 45: h4-90; tan 0 < 0.2 - 0.1/5 and lb/D < 1: class 3.
    {"h4-90 attached a3",
     {{{kVang, 0}, {kLmx, 30}, {kHang, 135}}},
     {},
     "VEXLOR1 one port flow h4-90 attached.  a3. Use VEXLOR. (See manual)",
     kH4_90,
     3},
    // hang - 90 = 135: h4-180; lb/D = 30/20.1 >= 1: class 4; 81 characters cut to 80.
    {"h4-180 attached a4 cut at 80",
     {{{kVang, 0}, {kLmx, 30}, {kLb, 30}, {kHang, 225}}},
     {},
     "VEXLOR1 one port flow h4-180 attached.  a4. Use TD to overlap point. (See manual",
     kH4_180,
     4},
    {"h5-180 fills 79 characters",
     {{{kVang, 0}, {kLmx, 30}, {kLm, 30}, {kHang, 225}}},
     {},
     "VEXLOR1 one port flow h5-180 unattached.  Use TD to overlap point. (See manual)",
     kH5_180,
     0},
    // h1 (lmx, lb, ltt all below D). Rule 1: (1 + 0.1)/lq and (0.4 + 0.1)/lq < 1, lb^2/lq/lmx =
    // 0.0903 <= 0.125 gives class 2; rule 3 (tan 0 < 0.2 - 0.1/5, lb/D < 1) overrides with 3.
    {"h1: rule 3 overrides rule 1",
     {{{kVang, 0}, {kLmx, 1}, {kLb, 0.4}}},
     {},
     "VEXLOR1 one port flow h1 attached.  a3. Use TD until surface hit. (See manual)",
     kH1,
     3},
    // The same flow vertical: v1, rule 1 alone: class 2; with lb 0.5, 0.25/lq = 0.141: class 1.
    {"v1 attached a2",
     {{{kVang, 50}, {kLmx, 1}, {kLb, 0.4}}},
     {},
     "VEXLOR1 one port flow v1 attached.  a2. Use TD until surface hit. (See manual)",
     kV1,
     2},
    {"v1 attached a1",
     {{{kVang, 50}, {kLmx, 1}, {kLb, 0.5}}},
     {},
     "VEXLOR1 one port flow v1 attached.  a1. Use TD until surface hit. (See manual)",
     kV1,
     1},
    // The other lighter leaves, each with its recommendation. v2: lmx, lb < D, ltt 30 >= D;
    // rule 1 fails on (5 + 0.1)/lq > 1.
    {"v2",
     {{{kLtt, 30}}},
     {},
     "VEXLOR1 one port flow v2 unattached.  Use TD until surface hit. (See manual)",
     kV2,
     0},
    // v5: lmx, lb >= D, lm 5 < D.
    {"v5",
     {{{kLmx, 30}, {kLb, 30}}},
     {},
     "VEXLOR1 one port flow v5 unattached.  Use TD until near surface. (See manual)",
     kV5,
     0},
    // h2: as v2 but horizontal; rule 4: tan 0 < 0.2 - 0.1/5 gives 5.
    {"h2 attached a5",
     {{{kVang, 0}, {kLtt, 30}}},
     {},
     "VEXLOR1 one port flow h2 attached.  a5. Use TD until surface hit. (See manual)",
     kH2,
     5},
    // h3: lmx < D, lb >= D; rule 3 with lb/D >= 1 gives 4.
    {"h3 attached a4",
     {{{kVang, 0}, {kLb, 30}}},
     {},
     "VEXLOR1 one port flow h3 attached.  a4. Use TD until near surface. (See manual)",
     kH3,
     4},
    // lmx and lm >= D: h5 by hang - 90 = 0 and = 45; no attachment rule for h5.
    {"h5-0",
     {{{kVang, 0}, {kLmx, 30}, {kLm, 30}}},
     {},
     "VEXLOR1 one port flow h5-0 unattached.  Use TD until surface hit. (See manual)",
     kH5_0,
     0},
    {"h5-90",
     {{{kVang, 0}, {kLmx, 30}, {kLm, 30}, {kHang, 135}}},
     {},
     "VEXLOR1 one port flow h5-90 unattached.  Use VEXLOR. (See manual)",
     kH5_90,
     0},
    // Heavier vertical with lm >= D and lb < D: lmx decides between nv3 and nv4.
    {"nv3",
     {{{kDen, 30}, {kLm, 30}}},
     {},
     "VEXLOR1 one port flow nv3 unattached.  Use VEXLOR or TD to surface hit. (See manual)",
     kNv3,
     0},
    {"nv4",
     {{{kDen, 30}, {kLm, 30}, {kLmx, 30}}},
     {},
     "VEXLOR1 one port flow nv4 unattached.  Use VEXLOR or TD to surface hit. (See manual)",
     kNv4,
     0},
    // Heavier horizontal, lm < D, |hang| 90 >= 45, lmx >= D: nh3; rule 4: 0 < 0.2 - 0.1/30.
    {"nh3 attached a5",
     {{{kDen, 30}, {kVang, 0}, {kLmx, 30}}},
     {},
     "VEXLOR1 one port flow nh3 attached.  a5. Use VEXLOR. (See manual)",
     kNh3,
     5},
    // Heavier (den 30: 1024.5 < 1030). nh1: lm/D < 1, |hang| >= 45, lmx/D < 1. Rule 1 gives 2,
    // rule 4 (tan 0 < 0.2 - 0.1/1) overrides with 5.
    {"nh1: rule 4 overrides rule 1",
     {{{kDen, 30}, {kVang, 0}, {kLmx, 1}, {kLb, 0.4}}},
     {},
     "VEXLOR1 one port flow nh1 attached.  a5. Use TD to bottom hit. (See manual)",
     kNh1,
     5},
    // nh2: |hang| < 45 and lmx/lm = 2 >= 1; rule 4: 0 < 0.2 - 0.1/10.
    {"nh2 attached a5",
     {{{kDen, 30}, {kVang, 0}, {kHang, 30}, {kLmx, 10}}},
     {},
     "VEXLOR1 one port flow nh2 attached.  a5. Use TD to bottom hit. (See manual)",
     kNh2,
     5},
    // lm/D >= 1 and hang 135 (not > 135): lmx/D decides; 5/20.1 < 1: nh4, rule 4 gives 5.
    {"hang 135 lmx/D < 1: nh4",
     {{{kDen, 30}, {kVang, 0}, {kLm, 30}, {kHang, 135}}},
     {},
     "VEXLOR1 one port flow nh4 attached.  a5. Use TD to bottom hit. (See manual)",
     kNh4,
     5},
    {"hang 135 lmx/D >= 1: nh5",
     {{{kDen, 30}, {kVang, 0}, {kLm, 30}, {kHang, 135}, {kLmx, 30}}},
     {},
     "VEXLOR1 one port flow nh5 unattached.  Use VEXLOR or TD to surface hit. (See manual)",
     kNh5,
     0},
    {"hang 136: nh5 directly",
     {{{kDen, 30}, {kVang, 0}, {kLm, 30}, {kHang, 136}}},
     {},
     "VEXLOR1 one port flow nh5 unattached.  Use VEXLOR or TD to surface hit. (See manual)",
     kNh5,
     0},
    // Heavier vertical: lm/D < 1, lmx/lm = 2: nv2; lm/D and lb/D >= 1: nv5.
    {"nv2",
     {{{kDen, 30}, {kLmx, 10}}},
     {},
     "VEXLOR1 one port flow nv2 unattached.  Use TD to bottom hit. (See manual)",
     kNv2,
     0},
    {"nv5",
     {{{kDen, 30}, {kLm, 30}, {kLb, 30}}},
     {},
     "VEXLOR1 one port flow nv5 unattached.  Use VEXLOR. (See manual)",
     kNv5,
     0},

    // Stratified, one layer: Lm' = lms, Lb' = lbs, H_ref = 20.1.
    // lbs 2 < lms 3, lmx/Lm' = 1/3: h = 2.1 (1 sin 90)^(1/3) 3^(2/3) sin 90 + (cos 90 = 0)
    // = 4.368; h + ho <= H_ref: trapped s1. Rule 1: 1.1/lq, 0.6/lq < 1, 0.25/lq = 0.141: a1.
    {"s1 trapped",
     {kStratified, {{kLmx, 1}, {kLb, 0.5}}},
     {},
     "VEXLOR1 one port flow s1 attached.  a1. Use TD. (See manual)",
     kS1,
     1},
    // The same with uw 10: S = 0.0144 < 0.16, the unstratified tree over H: v1, rule 1: a1.
    {"s1 case with a strong current: v1",
     {kStratified, {{kLmx, 1}, {kLb, 0.5}, {kUw, 10}}},
     {},
     "VEXLOR1 one port flow v1 attached.  a1. Use TD until surface hit. (See manual)",
     kV1,
     1},
    // lmx/Lm' = 4/3 >= 1 and vang > 45: h = 2.1 Lm' = 6.3: s2.
    {"s2 trapped",
     {kStratified, {{kLmx, 4}}},
     {},
     "VEXLOR1 one port flow s2 unattached.  Use TD to overlap point. (See manual)",
     kS2,
     0},
    // vang 30: h = 2 2^4 / 3^3 / cos30^0.75 = 1.320: s3; tan 30 = 0.577 >= 0.18: no class.
    {"s3 trapped",
     {kStratified, {{kLmx, 4}, {kVang, 30}}},
     {},
     "VEXLOR1 one port flow s3 unattached.  Use TD. (See manual)",
     kS3,
     0},
    // lbs 3 >= lms 2, lb/Lb' = 4/3: h = 2.5 3 = 7.5: s5.
    {"s5 trapped",
     {kStratified, {{kLms, 2}, {kLbs, 3}, {kLb, 4}}},
     {},
     "VEXLOR1 one port flow s5 unattached.  Use TD to overlap point. (See manual)",
     kS5,
     0},
    // lb/Lb' = 1/3: h = 2.6 1^(1/9) 3^(8/9) = 6.90: s4; rule 1 fails ((5 + 0.1)/lq > 1).
    {"s4 trapped",
     {kStratified, {{kLms, 2}, {kLbs, 3}, {kLb, 1}}},
     {},
     "VEXLOR1 one port flow s4 unattached.  Use TD. (See manual)",
     kS4,
     0},
    // lms 30: h = 2.1 30^(2/3) = 20.27, h + ho > H_ref: the plume leaves the layer, the tree
    // over H gives v1; rule 1 fails on (5 + 0.1)/lq.
    {"plume leaves the layer",
     {kStratified, {{kLms, 30}, {kLbs, 20}, {kLmx, 1}}},
     {},
     "VEXLOR1 one port flow v1 unattached.  Use TD until surface hit. (See manual)",
     kV1,
     0},
    // gp < 0 with v > 0: sg = -1, h = -7.5, h + ho <= 0: the sinking plume replaces s5 by the
    // tree over H_ref with rho_mean; heavier (den 30), lm/D < 1, lmx/lm = 0.8: nv1.
    {"sinking plume",
     {kStratified, {{kLms, 2}, {kLbs, 3}, {kLb, 4}, {kGp, -0.2}, {kDen, 30}, {kLmx, 4}}},
     {},
     "VEXLOR1 one port flow nv1 unattached.  Use TD to bottom hit. (See manual)",
     kNv1,
     0},

    // Two layers (the cells lms 1, lbs 5 would give Lb' >= Lm'; the layer's own scales do not).
    // gp 0.05: Lb' = (2 0.05 pi/4)^0.25 sqrt(0.5) / Nl^0.75 = 2.1402 < Lm' = 3.0100, lmx/Lm'
    // = 0.33: h = 2.1 3.0100^(2/3) = 4.378 <= H_ref - ho: s1. Rule 1: 0.16/lq = 0.0903: a2.
    {"two layers trapped",
     {kTwoLayers, {{kGp, 0.05}, {kLmx, 1}, {kLb, 0.4}, {kLms, 1}, {kLbs, 5}}},
     {},
     "VEXLOR1 one port flow s1 attached.  a2. Use TD. (See manual)",
     kS1,
     2},
    // gp 0.5: Lb' = 0.941396 0.707107 / 0.174906 = 3.8059 >= Lm', lb/Lb' = 1.05: h = 2.5 Lb'
    // sg with sg = sign(0.5 -2) = -1: sinking s5, so the tree over H_ref = 10.1 with rho_low
    // 1020 >= 1018: lighter (with rho_mean 1017.25 it would be heavier, nh1); vang -90 is not
    // above 45: lmx, lb, ltt / D < 1: h1; no rule holds (|vang| = 90, (4 + 0.1)/lq > 1).
    {"two layers sinking",
     {kTwoLayers, {{kGp, 0.5}, {kV, -2}, {kVang, -90}, {kLb, 4}, {kLmx, 1}, {kDen, 18}}},
     {},
     "VEXLOR1 one port flow h1 unattached.  Use TD until surface hit. (See manual)",
     kH1,
     0},

    // No category: port depth unknown; port below the deepest line (the bracket comes from the
    // density column, line 2 at 10 m); port between lines 3 and 5 with line 4 empty.
    {"port depth unknown",
     {},
     {kPdep},
     "VEXLOR1 one port flow no catego unattached.  Use TD. (See manual)",
     kNoCategory,
     0},
    {"port below the deepest line",
     {{{depthCell(2), 10}}},
     {},
     "VEXLOR1 one port flow no catego unattached.  Use TD. (See manual)",
     kNoCategory,
     0},
    {"port below line 3 with line 4 empty",
     {{{depthCell(2), 10}, {depthCell(3), 15}, {depthCell(5), 50}}},
     {},
     "VEXLOR1 one port flow no catego unattached.  Use TD. (See manual)",
     kNoCategory,
     0},

    // Preconditions.
    {"a fourth ambient line",
     {{{depthCell(4), 60}}},
     {},
     "VEXLOR1 algorithm limited to three lines of ambient",
     kNoCategory,
     0},
    {"plu-strat missing",
     {},
     {kLbs},
     "Flow category not found; length scales incomplete",
     kNoCategory,
     0},
    {"plume diameter missing",
     {},
     {kDia},
     "Flow category not found; length scales incomplete",
     kNoCategory,
     0},
};

class Classification : public EngineFixture {
  public:
    Classification() : EngineFixture(alternativesOf) {}

    FlowClassification classify(const Case& c) {
        for (const Cells& set : {kBase})
            for (auto [cell, v] : set) type(cell, v);
        for (const Cells& set : c.sets)
            for (auto [cell, v] : set) type(cell, v);
        for (CellNo cell : c.erased) erase(cell);
        engine.findPortBracket();
        return classifyFlow(engine);
    }
};

std::string padTo80(std::string s) {
    s.resize(80, ' ');
    return s;
}

TEST(FlowCategory, EveryCaseOfTheTable) {
    for (const Case& c : kCases) {
        Classification f;
        const FlowClassification r = f.classify(c);
        EXPECT_EQ(r.line, padTo80(c.line)) << c.name;
        EXPECT_EQ(r.line.size(), 80u) << c.name;
        EXPECT_EQ(static_cast<int>(r.category), c.category) << c.name;
        EXPECT_EQ(static_cast<int>(r.attachment), c.attachment) << c.name;
        EXPECT_FALSE(r.powerFailed) << c.name;
        EXPECT_TRUE(f.dialogue.shown.empty()) << c.name;
    }
}

TEST(FlowCategory, ReportsTheOutcomeAndProfile) {
    Classification f;
    const FlowClassification one = f.classify(kCases.front());
    EXPECT_EQ(one.outcome, VexlorOutcome::Classified);
    EXPECT_EQ(one.profile, ProfileKind::OneLayer);
    EXPECT_EQ(one.recommendation(), "Use TD until near surface");
    EXPECT_EQ(one.attachmentName(), "unattached");

    Classification g;
    const FlowClassification d4 = g.classify({"d4", {{{depthCell(4), 60}}}, {}, "", 0, 0});
    EXPECT_EQ(d4.outcome, VexlorOutcome::TooManyAmbientLines);
    EXPECT_EQ(d4.recommendation(), "");
}

// A downward discharge in the first rise-height row takes the cube root of lmx sin(-30) < 0:
// the power's message goes to the message line with a bell and the line shows no category.
TEST(FlowCategory, NegativeBaseEndsWithoutACategory) {
    Classification f;
    const FlowClassification r = f.classify(
        {"downward", {kStratified, {{kLmx, 1}, {kLb, 0.5}, {kVang, -30}, {kV, -1}}}, {}, "", 0, 0});
    EXPECT_TRUE(r.powerFailed);
    EXPECT_EQ(r.category, kNoCategory);
    EXPECT_EQ(r.attachment, 0);
    EXPECT_EQ(r.line, padTo80("VEXLOR1 one port flow no catego unattached.  Use TD. (See manual)"));
    EXPECT_THAT(f.dialogue.shown, ::testing::ElementsAre(std::string(kInvalidLogMessage)));
    EXPECT_TRUE(f.dialogue.cursorText.empty());  // nothing written where the cursor stands
}

}  // namespace
}  // namespace difmix
