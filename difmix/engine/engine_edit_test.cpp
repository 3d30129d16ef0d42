// The after-edit step, conflict resolution, the independents highlight and the consistency
// check, over the flow cells qt = np * q and a port depth whose check can fail.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "difmix/engine/engine.h"
#include "difmix/engine/engine_test_support.h"

namespace difmix {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using Draw = RecordingDialogue::Draw;

std::optional<double> pdepFromN(FormulaContext& x) {
    if (!x.check(x[kN], Fails::Equal)) return std::nullopt;
    return 9.807 / x[kN] / x[kN];
}
std::optional<double> velFromDia(FormulaContext& x) {
    return 2.0 * x[kDia];
}
std::optional<double> qFromVelocity(FormulaContext& x) {
    return x[kDia] * x[kVel];
}

// A cell of the ambient table below its first row, where the sheet shows no label.
std::optional<double> salinityFromTemperature(FormulaContext& x) {
    return 2.0 * x[tempCell(2)];
}
constexpr Alternative kSa2Alts[] = {
    {.number = 12, .inputs = {tempCell(2)}, .formula = salinityFromTemperature}};

constexpr Alternative kQtAlts[] = {{.number = 12, .inputs = {kNp, kQ}, .formula = qtFromPorts}};
constexpr Alternative kNpAlts[] = {{.number = 12, .inputs = {kQt, kQ}, .formula = npFromFlows}};
constexpr Alternative kQAlts[] = {
    {.number = 0, .inputs = {kQt, kNp}, .formula = qFromTotal},
    {.number = 2, .inputs = {kDia, kVel}, .formula = qFromVelocity},
};
constexpr Alternative kPdepAlts[] = {{.number = 12, .inputs = {kN}, .formula = pdepFromN}};
constexpr Alternative kVelAlts[] = {{.number = 12, .inputs = {kDia}, .formula = velFromDia}};

std::span<const Alternative> flowCatalogue(std::uint8_t cell) {
    switch (cell) {
        case kQt:
            return kQtAlts;
        case kNp:
            return kNpAlts;
        case kQ:
            return kQAlts;
        case kPdep:
            return kPdepAlts;
        case kVel:
            return kVelAlts;
        case salinityCell(2):
            return kSa2Alts;
        default:
            return {};
    }
}

// The flow catalogue on an empty table. Table cases make one each, so that no case sees the
// cells of the one before.
struct EditCase : EngineFixture {
    EditCase() : EngineFixture(flowCatalogue) {
        for (int c = kFirstCell; c <= kLastCell; ++c) erase(static_cast<CellNo>(c));
    }
    // The main loop's side of an edit: new text and value, then the after-edit step with the
    // value-edited flag set. An emptied text converts to nothing, so the old value stays for
    // the engine to clear.
    std::optional<CellNo> edit(CellNo c, const std::string& text, double v, int key = 13) {
        const bool hadText = !cells.text(c).empty();
        cells.setText(c, text);
        if (!text.empty()) cells.setValue(c, v);
        return engine.afterEdit(c, true, hadText, key);
    }
    // qt and np typed, q derived from them.
    void flowCase() {
        edit(kQt, "1", 1.0);
        edit(kNp, "4", 4.0);
        ASSERT_EQ(state(kQ), CellState::Dependent);
        ASSERT_EQ(value(kQ), 0.25);
        dialogue = RecordingDialogue{};
    }
};

class AfterEditTest : public ::testing::Test, public EditCase {};

TEST_F(AfterEditTest, TypingMakesIndependentAndDerivesTheRest) {
    flowCase();
    EXPECT_EQ(state(kQt), CellState::Independent);
    EXPECT_EQ(state(kNp), CellState::Independent);
}

TEST_F(AfterEditTest, ClearingATypedCellClearsAndReDerivesDependents) {
    flowCase();
    edit(kQt, "", 0.0);
    EXPECT_EQ(state(kQt), CellState::Empty);
    EXPECT_EQ(value(kQt), kSentinel);
    EXPECT_EQ(state(kQ), CellState::Empty);
    EXPECT_THAT(dialogue.draws, Contains(Draw{kQ, FieldLook::Cleared}));
    EXPECT_EQ(state(kNp), CellState::Independent);
}

TEST_F(AfterEditTest, ConflictDeletesTheChosenIndependent) {
    flowCase();
    dialogue.pressKeys("d");
    const auto cursor = edit(kQ, "0.5", 0.5);
    EXPECT_EQ(cursor, kQt);
    EXPECT_THAT(dialogue.shown,
                ElementsAre("With regard to port flow, resolve conflicts: ~Delete, ~<key~>"));
    // Members highlighted in cell order, then the first offered.
    const std::vector<Draw> offer(dialogue.draws.begin(), dialogue.draws.begin() + 4);
    EXPECT_THAT(offer,
                ElementsAre(Draw{kQt, FieldLook::Highlighted}, Draw{kNp, FieldLook::Highlighted},
                            Draw{kQ, FieldLook::Highlighted}, Draw{kQt, FieldLook::Blinking}));
    EXPECT_EQ(state(kQ), CellState::Independent);
    EXPECT_EQ(value(kQ), 0.5);
    EXPECT_EQ(cells.text(kQ), "0.5");
    EXPECT_THAT(dialogue.draws, Contains(Draw{kQ, FieldLook::Independent}));
    EXPECT_EQ(state(kQt), CellState::Dependent);
    EXPECT_EQ(value(kQt), 2.0);
}

TEST_F(AfterEditTest, ConflictOnACellWithoutALabelNamesItByItsShortName) {
    edit(tempCell(2), "10", 10.0);
    ASSERT_EQ(state(salinityCell(2)), CellState::Dependent);
    dialogue = RecordingDialogue{};
    dialogue.pressKeys("xd");  // sa2 itself is offered first; ta2 goes
    edit(salinityCell(2), "5", 5.0);
    EXPECT_THAT(dialogue.shown,
                ElementsAre("With regard to sa2, resolve conflicts: ~Delete, ~<key~>"));
    EXPECT_EQ(state(salinityCell(2)), CellState::Independent);
}

TEST_F(AfterEditTest, ConflictChoiceCyclesAndTakesTheDelKey) {
    flowCase();
    // Skip qt, np and q ("S" is not the Del key), qt again on the second round, then Del at np.
    dialogue.pressKeys("xySn");
    dialogue.pressExtended(scan::kDel);
    const auto cursor = edit(kQ, "0.5", 0.5);
    EXPECT_EQ(cursor, kNp);
    EXPECT_EQ(dialogue.keysRead, 5);
    EXPECT_EQ(state(kNp), CellState::Dependent);
    EXPECT_EQ(value(kNp), 2.0);
    EXPECT_EQ(state(kQ), CellState::Independent);
}

TEST_F(AfterEditTest, ConflictRepeatsWhileTheCellIsStillDerivable) {
    flowCase();
    edit(kVel, "5", 5.0);  // dia and vel typed too: q has a second way back
    edit(kDia, "0.05", 0.05);
    ASSERT_EQ(value(kQ), 0.25);  // still from qt / np, the first alternative
    dialogue = RecordingDialogue{};
    // First round: qt goes, but q comes back from dia and vel (and qt from np and q). The
    // second round offers the independents left, np, q, dia, vel: skip two, delete dia.
    dialogue.pressKeys("dxxd");
    const auto cursor = edit(kQ, "0.5", 0.5);
    EXPECT_EQ(dialogue.shown.size(), 2u);
    EXPECT_EQ(cursor, kDia);
    EXPECT_EQ(state(kQ), CellState::Independent);
    EXPECT_EQ(value(kQ), 0.5);
    EXPECT_EQ(value(kQt), 2.0);
    EXPECT_EQ(state(kDia), CellState::Empty);
    EXPECT_EQ(state(kVel), CellState::Independent);
}

TEST_F(AfterEditTest, EscDropsTheTypedValue) {
    flowCase();
    dialogue.keys.push_back(charKey(keych::kEsc));
    const auto cursor = edit(kQ, "0.5", 0.5);
    EXPECT_EQ(cursor, kQ);
    EXPECT_EQ(state(kQ), CellState::Dependent);
    EXPECT_EQ(value(kQ), 0.25);
    EXPECT_EQ(state(kQt), CellState::Independent);
}

TEST_F(AfterEditTest, NoDirectIndependentsWarns) {
    derived(kQt, 1.0);
    derived(kNp, 4.0);
    cells.setCellState(kQ, CellState::Pending);
    edit(kQ, "0.5", 0.5);
    EXPECT_THAT(dialogue.tones, ElementsAre(std::pair{325, 100}, std::pair{162, 80}));
    EXPECT_THAT(
        dialogue.questions,
        ElementsAre("No direct independents to hilite for port flow, remove others. ~<key~>"));
    EXPECT_EQ(state(kQt), CellState::Dependent);
    EXPECT_EQ(state(kNp), CellState::Dependent);
}

TEST_F(AfterEditTest, HighlightShowsTheInputsOfTheLastUsedAlternative) {
    flowCase();
    engine.highlightIndependents(kQ, true);
    EXPECT_THAT(dialogue.labels, ElementsAre(std::pair{kQt, true}, std::pair{kNp, true}));
}

TEST_F(AfterEditTest, TabKeepsTheLastUsedAlternative) {
    struct Case {
        int key;
        int lastUsed;
    };
    for (const Case& c : {Case{keych::kTab, 12}, Case{13, 0}}) {
        engine.setLastUsed(5);  // q has no alternative 5: the trace falls back to 12
        engine.afterEdit(kQ, false, false, c.key);
        EXPECT_EQ(engine.lastUsed(), c.lastUsed) << "key " << c.key;
    }
}

TEST_F(AfterEditTest, ConsistencyCheckReportsEachDisagreeingCell) {
    struct Case {
        double qt;
        int messages;
    };
    for (const Case& c : {Case{1.1, 3}, Case{1.0009, 0}}) {
        EditCase f;
        f.type(kQt, c.qt);
        f.type(kNp, 4.0);
        f.type(kQ, 0.25);
        f.engine.checkConsistency();
        ASSERT_EQ(static_cast<int>(f.dialogue.questions.size()), c.messages) << c.qt;
        EXPECT_EQ(f.engine.state(), EngineState::Checked);
        EXPECT_FALSE(f.cells.frozen());
        if (c.messages == 0) continue;
        EXPECT_EQ(f.dialogue.questions[0],
                  "Inconsistency at  tot flow: " + formatNumber(1.1, 12, 4) + " vs. " +
                      formatNumber(1.0, 12, 4) + " ~<key~>");
        EXPECT_THAT(f.dialogue.questions[1], ::testing::StartsWith("Inconsistency at   # ports: "));
        EXPECT_THAT(f.dialogue.questions[2], ::testing::StartsWith("Inconsistency at port flow: "));
    }
}

TEST_F(AfterEditTest, ConsistencyCheckChangesNoCell) {
    // q typed below one port: its check fails during the check, but no state moves.
    type(kQt, 1.0);
    type(kNp, 0.5);
    type(kQ, 2.0);
    derived(kDia, 0.1);
    engine.checkConsistency();
    EXPECT_THAT(dialogue.notes, Contains(" Note: negative square root?  Eqn  1 of port flow"));
    EXPECT_EQ(state(kQ), CellState::Independent);
    EXPECT_EQ(cells.text(kQ), formatNumber(2.0, 10, 6));
    EXPECT_EQ(state(kDia), CellState::Dependent);
}

TEST_F(AfterEditTest, DependentWithOnlyAlternativeTwelveIsEvaluatedOnce) {
    type(kDia, 0.5);
    derived(kVel, 7.0);  // disagrees with 2 * dia, but a dependent is compared with itself
    engine.checkConsistency();
    EXPECT_THAT(dialogue.questions, IsEmpty());
    EXPECT_EQ(engine.lastUsed(), 12);
}

TEST_F(AfterEditTest, FailedCheckAfterConsistencyCheckKeepsTypedPortDepth) {
    type(kPdep, 30.0);
    type(kN, 0.0);  // pdep's only alternative fails its check
    engine.checkConsistency();
    // The note comes once inside the check and once from the closing evaluation.
    EXPECT_THAT(dialogue.notes, ElementsAre(" Note: division by 0?  Eqn 13 of  port dep",
                                            " Note: division by 0?  Eqn 13 of  port dep"));
    EXPECT_EQ(state(kPdep), CellState::Independent);
    EXPECT_EQ(cells.text(kPdep), formatNumber(30.0, 10, 6));
    EXPECT_EQ(value(kPdep), 30.0);
}

}  // namespace
}  // namespace difmix
