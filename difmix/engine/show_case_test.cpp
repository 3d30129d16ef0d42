// Deriving a freshly loaded case, over the flow cells qt = np * q.
#include "difmix/engine/show_case.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "difmix/engine/engine_test_support.h"

namespace difmix {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;
using Draw = RecordingDialogue::Draw;

constexpr Alternative kQtAlts[] = {{.number = 12, .inputs = {kNp, kQ}, .formula = qtFromPorts}};
constexpr Alternative kNpAlts[] = {{.number = 12, .inputs = {kQt, kQ}, .formula = npFromFlows}};
constexpr Alternative kQAlts[] = {{.number = 0, .inputs = {kQt, kNp}, .formula = qFromTotal}};

std::span<const Alternative> flowCatalogue(std::uint8_t cell) {
    switch (cell) {
        case kQt:
            return kQtAlts;
        case kNp:
            return kNpAlts;
        case kQ:
            return kQAlts;
        default:
            return {};
    }
}

// What reading a record leaves behind: texts and entry states loaded, values and the sets
// still those of the case shown before.
struct LoadedCase : EngineFixture {
    LoadedCase() : EngineFixture(flowCatalogue) {
        for (int c = kFirstCell; c <= kLastCell; ++c) erase(static_cast<CellNo>(c));
        load(kQt, "2", CellState::Independent, 7.0);  // the value is the old case's
        load(kNp, "8", CellState::Independent, 8.0);
        load(kQ, "9", CellState::Dependent, 9.0);       // stored derived, stale
        load(kSpc, "", CellState::Pending, kSentinel);  // no alternatives: stays unknown
    }
    void load(CellNo c, const char* text, CellState s, double v) {
        cells.setText(c, text);
        cells.setValue(c, v);
        cells.loadState(c, s);
    }
};

TEST(DeriveShownCase, TypedCellsComeFromTheirTextsAndTheRestIsDerivedAgain) {
    // On a cell, on the title and on a number outside the cells the case ends the same:
    // qt = 2 and np = 8 from their texts, q = 2 / 8 = 0.25 derived afresh.
    for (CellNo current : {kNp, kOn, CellNo{103}}) {
        LoadedCase f;
        const auto cursor = deriveShownCase(f.engine, current, 'A');
        EXPECT_EQ(cursor, std::nullopt) << int(current);
        EXPECT_EQ(f.value(kQt), 2.0) << int(current);
        EXPECT_EQ(f.state(kNp), CellState::Independent) << int(current);
        EXPECT_EQ(f.state(kQ), CellState::Dependent) << int(current);
        EXPECT_EQ(f.value(kQ), 0.25) << int(current);
        EXPECT_EQ(f.state(kSpc), CellState::Empty) << int(current);
        EXPECT_TRUE(f.cells.independent().contains(kQt)) << int(current);
        EXPECT_FALSE(f.cells.independent().contains(kQ)) << int(current);
        EXPECT_THAT(f.dialogue.draws, Contains(Draw{kQ, FieldLook::Cleared})) << int(current);
        EXPECT_THAT(f.dialogue.questions, IsEmpty()) << int(current);
    }
}

}  // namespace
}  // namespace difmix
