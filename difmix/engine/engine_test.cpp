// The engine mechanism over a small catalogue of its own: guards, checks and notes, the four
// modes, the sign question, the temperature root memory, the port bracket and derive all.
#include "difmix/engine/engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "difmix/engine/engine_test_support.h"
#include "difmix/engine/seawater.h"

namespace difmix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr double kQuarterPi = 0.7853982;

// Counts how often each alternative of the check-mode target (vel) computed.
int velRuns[13] = {};

std::optional<double> qFromVelocity(FormulaContext& x) {
    // Uses the checked-value register as an operand, as catalogue formulas do.
    if (!x.check(x[kDia], Fails::AtMost)) return std::nullopt;
    return kQuarterPi * x.checked() * x[kDia] * x[kVel];
}
std::optional<double> uFromMagnitude(FormulaContext& x) {
    const double d = x[kVel] * x[kVel] - x[kV] * x[kV];
    if (!x.check(d, Fails::Below)) return std::nullopt;
    return std::sqrt(d);
}
std::optional<double> uFromAngle(FormulaContext& x) {
    return x[kVel] * std::cos(x[kVang] * 3.14159265 / 180.0);
}
std::optional<double> tFromDensity(FormulaContext& x) {
    return x.temperatureFrom(x[kS], x[kDen]);
}
std::optional<double> denFromFlow(FormulaContext&) {
    return -0.01;
}  // a fresh-water case
std::optional<double> sFromDensity(FormulaContext& x) {
    return x.salinityFrom(x[kT], x[kDen]);
}
std::optional<double> pdepFromDensity(FormulaContext& x) {
    const double span = x[kDensityBelow] - x[kDensityAbove];
    if (!x.check(span, Fails::AtMost)) return std::nullopt;
    return (x[kDepthBelow] * (x[kDena] - x[kDensityAbove]) +
            x[kDepthAbove] * (x[kDensityBelow] - x[kDena])) /
           span;
}
std::optional<double> pdepFromStratification(FormulaContext& x) {
    if (!x.check(x[kN], Fails::Equal)) return std::nullopt;
    return 9.807 / x[kN] / std::fabs(x[kN]) * (x[kDena] - x[densityCell(1)]) / (x[kDena] + 1000);
}
std::optional<double> denaFromTable(FormulaContext& x) {
    const double span = x[kDepthBelow] - x[kDepthAbove];
    if (!x.check(span, Fails::AtMost)) return std::nullopt;
    return (x[kDensityAbove] * (x[kDepthBelow] - x[kPdep]) +
            x[kDensityBelow] * (x[kPdep] - x[kDepthAbove])) /
           span;
}
std::optional<double> depthAboveMarker(FormulaContext&) {
    return 111.0;
}
std::optional<double> depthBelowMarker(FormulaContext&) {
    return 222.0;
}
std::optional<double> densityOfRow(FormulaContext& x) {
    return x.density(x[kSameRowSalinity], x[kSameRowTemperature]);
}
std::optional<double> ambientSalinity(FormulaContext& x) {
    return x.salinityFrom(x[kSameRowTemperature], x[kSameRowDensity]);
}
std::optional<double> divideByZero(FormulaContext& x) {
    return x[kDinc] / 0.0;
}
std::optional<double> ltFromPower(FormulaContext& x) {
    return x.power(x[kDinc], 30.0);
}
template <int N>
std::optional<double> velRun(FormulaContext& x) {
    ++velRuns[N];
    return x[kFard] + N;
}

constexpr Alternative kQtAlts[] = {{.number = 12, .inputs = {kNp, kQ}, .formula = qtFromPorts}};
constexpr Alternative kNpAlts[] = {{.number = 12, .inputs = {kQt, kQ}, .formula = npFromFlows}};
constexpr Alternative kQAlts[] = {
    {.number = 0, .inputs = {kQt, kNp}, .formula = qFromTotal},
    {.number = 2, .inputs = {kDia, kVel}, .formula = qFromVelocity},
};
constexpr Alternative kPdepAlts[] = {
    {.number = 1,
     .inputs = {kDena, kDensityBelow, kDensityAbove, kDepthBelow, kDepthAbove},
     .formula = pdepFromDensity},
    {.number = 12, .inputs = {kDena, densityCell(1), kN}, .formula = pdepFromStratification},
};
constexpr Alternative kDiaAlts[] = {{.number = 6, .inputs = {kU, kV}}};  // mark pending
constexpr Alternative kSAlts[] = {{.number = 12, .inputs = {kT, kDen}, .formula = sFromDensity}};
constexpr Alternative kTAlts[] = {{.number = 12, .inputs = {kS, kDen}, .formula = tFromDensity}};
constexpr Alternative kVelAlts[] = {
    {.number = 0, .inputs = {kFard}, .formula = velRun<0>},
    {.number = 1, .inputs = {kFard}, .formula = velRun<1>},
    {.number = 2, .inputs = {kFard}, .formula = velRun<2>},
    {.number = 12, .inputs = {kFard}, .formula = velRun<12>},
};
constexpr Alternative kUAlts[] = {
    {.number = 1, .inputs = {kVang, kVel}, .formula = uFromAngle},
    {.number = 12, .inputs = {kVel, kV}, .formula = uFromMagnitude},
};
constexpr Alternative kDenAlts[] = {{.number = 12, .inputs = {kFarv}, .formula = denFromFlow}};
constexpr Alternative kHangAlts[] = {
    {.number = 0, .inputs = {kDinc}, .formula = divideByZero},
    {.number = 12, .inputs = {kDinc}, .formula = ltFromPower},
};
constexpr Alternative kDenaAlts[] = {
    {.number = 2,
     .inputs = {kPdep, kDensityBelow, kDensityAbove, kDepthBelow, kDepthAbove},
     .formula = denaFromTable},
};
constexpr Alternative kDepthAlts[] = {
    {.number = 0, .inputs = {kPdep}, .formula = depthAboveMarker, .onlyWhenTargetIs = kDepthAbove},
    {.number = 1, .inputs = {kPdep}, .formula = depthBelowMarker, .onlyWhenTargetIs = kDepthBelow},
};
constexpr Alternative kRowDensityAlts[] = {
    {.number = 0,
     .inputs = {kSameRowSalinity, kSameRowTemperature, salinityCell(9)},
     .formula = densityOfRow},
};
constexpr Alternative kRowSalinityAlts[] = {
    {.number = 12, .inputs = {kSameRowTemperature, kSameRowDensity}, .formula = ambientSalinity},
};

std::span<const Alternative> testCatalogue(std::uint8_t cell) {
    if (cell >= depthCell(1) && cell <= depthCell(9)) return kDepthAlts;
    if (cell >= densityCell(2) && cell <= densityCell(9)) return kRowDensityAlts;
    if (cell >= salinityCell(1) && cell <= salinityCell(10)) return kRowSalinityAlts;
    switch (cell) {
        case kQt:
            return kQtAlts;
        case kNp:
            return kNpAlts;
        case kQ:
            return kQAlts;
        case kPdep:
            return kPdepAlts;
        case kDia:
            return kDiaAlts;
        case kS:
            return kSAlts;
        case kT:
            return kTAlts;
        case kVel:
            return kVelAlts;
        case kU:
            return kUAlts;
        case kDen:
            return kDenAlts;
        case kHang:
            return kHangAlts;
        case kDena:
            return kDenaAlts;
        default:
            return {};
    }
}

// The test catalogue on an empty table: the catalogue's own defaults would take part in
// derivations, so every cell starts empty. Table cases make one each, so that no case sees the
// cells of the one before.
struct EngineCase : EngineFixture {
    EngineCase() : EngineFixture(testCatalogue) {
        for (int c = kFirstCell; c <= kLastCell; ++c) erase(static_cast<CellNo>(c));
    }
};

class EngineTest : public ::testing::Test, public EngineCase {};

TEST_F(EngineTest, DeriveAllFillsPortCountFromTheFlowsInOnePass) {
    type(kQt, 1.0);
    type(kQ, 0.25);
    engine.deriveAll();
    EXPECT_EQ(value(kNp), 4.0);
    EXPECT_EQ(state(kNp), CellState::Dependent);
    EXPECT_EQ(cells.text(kNp), formatNumber(4.0, 10, 4));
    EXPECT_TRUE(cells.isKnown(kNp));
    EXPECT_THAT(dialogue.draws, ElementsAre(RecordingDialogue::Draw{kNp, FieldLook::Derived}));
}

TEST_F(EngineTest, FailedCheckShowsNoteMarksPendingAndLaterAlternativesAreTried) {
    type(kQt, 1.0);
    type(kNp, 0.5);
    engine.deriveAll();
    // Every pass that sees q pending tries it again, so the note repeats; one pass here.
    EXPECT_THAT(dialogue.notes, ElementsAre(" Note: negative square root?  Eqn  1 of port flow"));
    EXPECT_EQ(dialogue.pausedMs, EngineDialogue::kNotePauseMs);
    EXPECT_EQ(state(kQ), CellState::Pending);

    // With the inputs of alternative 2 as well, q is derived from them after the note.
    type(kDia, 0.1);
    type(kVel, 2.0);
    dialogue.notes.clear();
    engine.deriveAll();
    EXPECT_THAT(dialogue.notes, ElementsAre(" Note: negative square root?  Eqn  1 of port flow"));
    EXPECT_NEAR(value(kQ), 0.015708, 5e-7);
    EXPECT_EQ(state(kQ), CellState::Dependent);
}

TEST_F(EngineTest, DeriveModeStopsAtTheFirstValue) {
    type(kQt, 2.0);
    type(kNp, 4.0);
    type(kDia, 0.0);  // alternative 2's check would fail with a note
    type(kVel, 2.0);
    engine.deriveAll();
    EXPECT_EQ(value(kQ), 0.5);
    EXPECT_THAT(dialogue.notes, IsEmpty());
}

TEST_F(EngineTest, NoteCountsEquationsFromOneAndRightAligns) {
    type(kQt, 1.0);
    type(kQ, 0.0);
    engine.deriveAll();
    EXPECT_THAT(dialogue.notes, ElementsAre(" Note: unphysical quantity?  Eqn 13 of   # ports"));
    EXPECT_EQ(state(kNp), CellState::Pending);
}

TEST_F(EngineTest, NonFiniteAndFailedPowerResultsAreNoValue) {
    type(kDinc, 1e10);  // 1e10^30: the power overflows; x/0 is infinite
    engine.deriveAll();
    EXPECT_EQ(state(kHang), CellState::Empty);
    EXPECT_EQ(value(kHang), kSentinel);
    EXPECT_THAT(dialogue.cursorText, ElementsAre(std::string(kOverflowMessage)));
}

TEST_F(EngineTest, MarkPendingAlternativeComputesNothing) {
    type(kU, 1.0);
    type(kV, 1.0);
    engine.deriveAll();
    EXPECT_EQ(state(kDia), CellState::Pending);
    EXPECT_EQ(value(kDia), kSentinel);
    EXPECT_THAT(dialogue.notes, IsEmpty());
}

TEST_F(EngineTest, CheckModeStartsAtTheLastUsedAlternative) {
    type(kFard, 1.0);
    std::fill(std::begin(velRuns), std::end(velRuns), 0);
    engine.setLastUsed(3);
    EXPECT_EQ(engine.evaluateTarget(kVel, EngineMode::Check), 13.0);
    EXPECT_EQ(velRuns[0] + velRuns[1] + velRuns[2], 0);
    EXPECT_EQ(velRuns[12], 1);
    EXPECT_EQ(engine.lastUsed(), 12);

    // From 1: alternative 1 alone runs; the continue test stops before 2.
    engine.setLastUsed(1);
    EXPECT_EQ(engine.evaluateTarget(kVel, EngineMode::Check), 2.0);
    EXPECT_EQ(velRuns[1], 1);
    EXPECT_EQ(velRuns[2], 0);
    EXPECT_EQ(engine.currentAlternative(), 1);
}

TEST_F(EngineTest, SignQuestionKeepsThePreviousSignOrAsks) {
    struct Case {
        const char* name;
        double magnitude;
        const char* keys;
        double expected;
        bool asked;
        unsigned char scan = 0;  // an extended key instead of `keys`
    };
    const Case cases[] = {
        {"same magnitude keeps the sign", 2.0, "", -2.0, false},
        {"C changes the sign", 3.0, "c", -3.0, true},
        {"any other key accepts", 3.0, "x", 3.0, true},
        {"an extended key answers with its scan code (F9 is C)", 3.0, "", -3.0, true, 67},
        {"the scan code is upper-cased as well (Ctrl-F6 is c)", 3.0, "", -3.0, true, 99},
        {"another extended key accepts", 3.0, "", 3.0, true, 68},
    };
    for (const Case& c : cases) {
        EngineCase f;
        f.dialogue.pressKeys(c.keys);
        if (c.scan != 0) f.dialogue.pressExtended(c.scan);
        f.type(kVel, c.magnitude);
        f.type(kV, 0.0);
        f.engine.previous()[kU] = -2.0;
        f.engine.deriveAll();
        EXPECT_EQ(f.value(kU), c.expected) << c.name;
        EXPECT_EQ(f.engine.previous()[kU], c.expected) << c.name;
        EXPECT_EQ(f.dialogue.questions.size(), c.asked ? 1u : 0u) << c.name;
        if (c.asked && !f.dialogue.questions.empty()) {
            EXPECT_EQ(f.dialogue.questions[0], "At horiz vel ~Change sign or ~<key~> to accept " +
                                                   formatNumber(3.0, 10, 4) + "m/s")
                << c.name;
        }
    }
}

TEST_F(EngineTest, SignQuestionOnlyFollowsTheSquareRootAlternatives) {
    type(kVel, 3.0);
    type(kVang, 0.0);
    type(kV, 0.0);
    engine.previous()[kU] = -2.0;
    engine.deriveAll();  // alternative 1 (angle) gives 3 without a question
    EXPECT_EQ(value(kU), 3.0);
    EXPECT_THAT(dialogue.questions, IsEmpty());
    EXPECT_EQ(engine.previous()[kU], -2.0);
}

TEST_F(EngineTest, ChosenTemperatureRootSurvivesReDerivation) {
    // t (cell 12) is tried before den (cell 16) in every first pass: its guard fails then,
    // and that must not forget the root the user picked.
    type(kS, 0.0);
    type(kFarv, 1.0);
    dialogue.pressKeys("a");
    engine.deriveAll();
    ASSERT_EQ(dialogue.questions.size(), 1u);
    EXPECT_NEAR(value(kT), 1.5345, 5e-5);
    for (int showCase = 0; showCase < 2; ++showCase) {
        engine.clearDependents();
        engine.deriveAll();
    }
    EXPECT_EQ(dialogue.questions.size(), 1u);
    EXPECT_NEAR(value(kT), 1.5345, 5e-5);
    EXPECT_NEAR(engine.previous()[kT], value(kT), 1e-9);
}

TEST_F(EngineTest, FailedInversionMarksPendingExceptAmbientSalinity) {
    type(kS, 0.0);
    type(kDen, 0.5);  // denser than fresh water ever gets
    type(tempCell(2), 10.0);
    type(densityCell(2), std::nan(""));  // a NaN density never settles a root search
    engine.deriveAll();
    EXPECT_EQ(state(kT), CellState::Pending);
    EXPECT_EQ(state(salinityCell(2)), CellState::Empty);
}

TEST_F(EngineTest, CollectUnitesOnlyComputableAlternatives) {
    type(kQt, 1.0);
    type(kNp, 2.0);
    type(kDia, 0.1);
    engine.collectInputs(kQ);
    EXPECT_EQ(engine.inputSet(), (CellSet{kQt, kNp}));
    type(kVel, 1.0);
    engine.collectInputs(kQ);
    EXPECT_EQ(engine.inputSet(), (CellSet{kQt, kNp, kDia, kVel}));
}

TEST_F(EngineTest, TraceFallsBackToAlternativeTwelveAndWidensAmbientColumns) {
    engine.setLastUsed(5);  // matches no alternative of u
    engine.clearInputSet();
    engine.traceInputs(kU);
    EXPECT_EQ(engine.lastUsed(), 12);
    EXPECT_EQ(engine.inputSet(), (CellSet{kVel, kV}));

    // A row density from sa3, ta3 (and sa9) stands for the whole water columns.
    engine.setLastUsed(0);
    engine.clearInputSet();
    engine.traceInputs(densityCell(3));
    EXPECT_EQ(engine.inputSet(), (CellSet{salinityCell(3), tempCell(3), salinityCell(9),
                                          salinityCell(1), tempCell(1), densityCell(1)}));
}

// Depths 0, 10, 20, 30 m in rows 1..4.
class PortBracketTest : public EngineTest {
  protected:
    void SetUp() override {
        for (int row = 1; row <= 4; ++row) type(depthCell(row), 10.0 * (row - 1));
    }
    static PortBracket rows(int above) {
        return {depthCell(above),       depthCell(above + 1), densityCell(above),
                densityCell(above + 1), currentCell(above),   currentCell(above + 1)};
    }
};

TEST_F(PortBracketTest, DepthSearch) {
    struct Case {
        double pdep;
        int rowAbove;  // 0: no bracket
    };
    const Case cases[] = {{15, 2}, {10, 1}, {0, 1}, {30, 3}, {35, 0}};
    for (const Case& c : cases) {
        type(kPdep, c.pdep);
        engine.findPortBracket();
        EXPECT_EQ(engine.bracket(), c.rowAbove ? rows(c.rowAbove) : PortBracket{})
            << "pdep " << c.pdep;
    }
}

TEST_F(PortBracketTest, StopTestReadsStoredDepthsWhateverTheState) {
    type(kPdep, 15);
    // Cleared by clear dependents: the value stays and still stops the search at row 3,
    // which is no longer known, so there is no depth pair (and nothing else to fall back on).
    derived(depthCell(3), 20.0);
    cells.setCellState(depthCell(3), CellState::Empty);
    engine.findPortBracket();
    EXPECT_EQ(engine.bracket(), PortBracket{});
    // Emptied by the user: the sentinel never stops it, so row 4 is found.
    erase(depthCell(3));
    engine.findPortBracket();
    EXPECT_EQ(engine.bracket(), rows(3));
}

TEST_F(PortBracketTest, DensityThenCurrentSearch) {
    erase(kPdep);
    type(densityCell(1), 20);
    type(densityCell(2), 22);
    type(densityCell(3), 24);
    type(kDena, 23);
    engine.findPortBracket();
    EXPECT_EQ(engine.bracket(), rows(2));

    // A port deeper than every depth falls through to the density search too.
    type(kPdep, 99);
    engine.findPortBracket();
    EXPECT_EQ(engine.bracket(), rows(2));

    erase(kPdep);
    erase(kDena);
    type(currentCell(1), 0.6);
    type(currentCell(2), 0.5);
    type(currentCell(3), 0.2);
    type(kUw, 0.3);
    engine.findPortBracket();
    EXPECT_EQ(engine.bracket(), rows(2));
    erase(kUw);
    engine.findPortBracket();
    EXPECT_EQ(engine.bracket(), PortBracket{});
}

TEST_F(PortBracketTest, PortDepthFromTheDensitySearch) {
    type(densityCell(1), 20);
    type(densityCell(2), 22);
    type(densityCell(3), 24);
    type(kDena, 23);
    engine.deriveAll();
    EXPECT_EQ(value(kPdep), 15.0);
    EXPECT_EQ(state(kPdep), CellState::Dependent);
    // The derived port depth now brackets by depth; only the bracket rows get values.
    EXPECT_EQ(value(depthCell(2)), 10.0);
    EXPECT_EQ(state(depthCell(5)), CellState::Empty);
}

TEST_F(PortBracketTest, BracketRowAlternativesAndNoRow) {
    for (int row = 2; row <= 4; ++row) erase(depthCell(row));
    type(kPdep, 15);
    engine.deriveAll();
    // No depth row at or below the port: the bracket symbols are no row, so neither row-only
    // alternative can pass.
    EXPECT_EQ(state(depthCell(2)), CellState::Empty);
    EXPECT_EQ(state(depthCell(3)), CellState::Empty);

    type(depthCell(3), 20);
    engine.deriveAll();  // bracket rows 2 (above) and 3 (below): d2 from the above-row rule
    EXPECT_EQ(value(depthCell(2)), 111.0);
    EXPECT_EQ(state(depthCell(4)), CellState::Empty);
}

TEST_F(PortBracketTest, PortCurrentFillAtATableDepth) {
    type(kPdep, 20);
    type(kUw, 0.4);
    engine.deriveAll();
    EXPECT_EQ(value(currentCell(3)), roundToReal48(0.4));
    EXPECT_EQ(state(currentCell(3)), CellState::Dependent);
    EXPECT_EQ(value(currentCell(2)), roundToReal48(0.4));

    // Off a table depth nothing is filled.
    engine.clearDependents();
    type(kPdep, 15);
    engine.deriveAll();
    EXPECT_EQ(state(currentCell(3)), CellState::Empty);
    EXPECT_EQ(state(currentCell(2)), CellState::Empty);
}

}  // namespace
}  // namespace difmix
