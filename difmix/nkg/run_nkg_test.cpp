// The hand-off from NKG to the far field: the wastefield it passes on, the case's far-field
// settings, the wait on the screen and the lines written when there is no far field.
#include "difmix/nkg/run_nkg.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "difmix/base/recording_run_screen_test_support.h"
#include "difmix/engine/recording_dialogue_test_support.h"
#include "difmix/nkg/nkg_test_support.h"

namespace difmix::nkg {
namespace {

using ::testing::HasSubstr;

// Answers true to isScreen, which makes runNkg take its branch that asks for a key, and still
// gathers the output as a string the test can search.
class ScreenSink final : public OutputSink {
  public:
    void write(std::string_view text) override { text_.append(text); }
    bool isScreen() const override { return true; }
    std::string text_;
};

// The realistic diffuser of the model tests (S_fa = 82.0576, x_i = 38.1995 by hand) with its
// far-field cells.
CellTable farFieldCase() {
    Site site;
    // The hand-computed dilution and x_i belong to this angle and this four-level profile;
    // changing either one invalidates the numbers the tests below expect.
    site.hang = 60;
    site.ambient = {{0, 22.0}, {10, 23.0}, {20, 23.6}, {30, 24.0}};
    CellTable cells = cellsOf(site);
    // Site has no port velocity, so it is added here; farFieldStart divides by it to get K.
    put(cells, kVel, 2.5);
    put(cells, kEchi, 1000);
    put(cells, concCell(1), 2);
    put(cells, kFard, 0.0005);
    put(cells, kFarv, 0.1);
    put(cells, kDinc, 100);
    put(cells, kDmax, 300);
    return cells;
}

TEST(NkgFarFieldHandOff, PassesTheWastefieldByReferenceMass) {
    const CellTable cells = farFieldCase();
    const NkgOutcome outcome = computeNkg(cells, nullptr);
    // The result means something only when no reason is set, so the test stops here instead of
    // comparing numbers from a refused run.
    ASSERT_FALSE(outcome.reason);
    const FarFieldStart s = farFieldStart(cells, outcome.result);
    // K = 40 * pi * 0.15^3 * 998 / (4 * 2.5) = 0.4241150 * 998 / 10 = 42.32668.
    const double K = 42.32668;
    EXPECT_NEAR(s.referenceMass, K, 1e-4);
    EXPECT_NEAR(s.dilution, 82.0576, 1e-3);
    // An error of 1e-3 in the dilution is multiplied by K, about 0.042 in the mass, so the
    // tolerance is wider than for the dilution itself.
    EXPECT_NEAR(s.mass, K * 82.0576, 0.05);
    // P = K * echi + K * ca1 * (S_fa - 1) = K * (1000 + 2 * 81.0576).
    EXPECT_NEAR(s.pollutantMass, K * 1162.1152, 0.1);
    EXPECT_DOUBLE_EQ(s.ambientConc, 2);
    EXPECT_DOUBLE_EQ(s.width, 200);  // n * espc
    EXPECT_NEAR(s.startX, 38.1995, 1e-3);
}

TEST(NkgFarFieldHandOff, UnknownConcentrationsAndPortVelocityStayFinite) {
    CellTable cells = farFieldCase();
    // valueOrZero goes by the cell's state, so whatever number the cell still holds does not reach
    // the pollutant mass.
    cells.setCellState(kEchi, CellState::Empty);
    cells.setCellState(concCell(1), CellState::Empty);
    // The cell stays filled in but zero, so the quotient for K is not finite and K falls back to
    // 1. The mass is then 1 * S_fa, equal to the dilution, and the pollutant mass is 1 * 0 + 1 * 0
    // * (S_fa - 1) = 0.
    put(cells, kVel, 0);
    const NkgOutcome outcome = computeNkg(cells, nullptr);
    const FarFieldStart s = farFieldStart(cells, outcome.result);
    EXPECT_DOUBLE_EQ(s.ambientConc, 0);
    EXPECT_DOUBLE_EQ(s.pollutantMass, 0);
    EXPECT_DOUBLE_EQ(s.referenceMass, 1);
    EXPECT_DOUBLE_EQ(s.mass, s.dilution);
}

TEST(NkgFarFieldHandOff, SettingsTakeTheDailyDecayPerSecondAndTheBrooksLetter) {
    CellTable cells = farFieldCase();
    put(cells, kDcay, 0.864);
    Config config;
    config.brooksInput = 'R';
    const FarFieldSettings s = farFieldSettings(cells, config);
    // 0.864 per day / 86400 s = 1e-5 per second.
    EXPECT_NEAR(s.decayPerSecond, 1e-5, 1e-15);
    EXPECT_TRUE(s.askStart);
    EXPECT_TRUE(s.cellsKnown);
    EXPECT_DOUBLE_EQ(s.dmax, 300);
    EXPECT_FALSE(farFieldSettings(cells, Config{}).askStart);
}

TEST(NkgFarFieldHandOff, AnEmptyDecayCellMeansNoDecay) {
    // An empty cell holds the empty-cell value (about -1e25): taken as a rate it would grow
    // the pollutant by exp(1e25 / 86400 * t). With no decay and an ambient concentration of
    // 2 the first row's concentration is P / (M + (S - S0) * K) = (1000 + 2 * (S - 1)) / S.
    CellTable cells = farFieldCase();
    cells.setCellState(kDcay, CellState::Empty);
    // Emptying the state is not enough for this test: the value must also be the empty-cell one,
    // so that a rate read without checking the state would show up.
    cells.clearValue(kDcay);
    EXPECT_EQ(farFieldSettings(cells, Config{}).decayPerSecond, 0);
    StringSink out;
    RecordingDialogue dialogue;
    RecordingRunScreen screen;
    NoInterruptions control;
    RunIo io{out, dialogue, screen, control};
    const NkgRunReport report = runNkg(cells, Config{}, 0, io);
    ASSERT_TRUE(report.farField);
    ASSERT_FALSE(report.farField->rows.empty());
    const FarFieldRow& row = report.farField->rows[0];
    // K cancels out, so the check needs only the row's own dilution, not the law that produced it.
    // At S = 100 it gives (1000 + 2 * 99) / 100 = 11.98.
    EXPECT_NEAR(row.conc43, (1000 + 2 * (row.dilution43 - 1)) / row.dilution43, 1e-9);
}

TEST(NkgFarFieldHandOff, RunsTheFarFieldAfterTheBlockAndABlankLine) {
    StringSink out;
    RecordingDialogue dialogue;
    RecordingRunScreen screen;
    NoInterruptions control;
    RunIo io{out, dialogue, screen, control};
    const NkgRunReport report = runNkg(farFieldCase(), Config{}, 0, io);
    ASSERT_TRUE(report.farField);
    // The first newline ends the block's last line and the second is the blank line runNkg writes
    // before the far field.
    EXPECT_THAT(out.text(), HasSubstr("Q):      181.2\n\nFARFIELD CALCULATION (based on Brooks"));
    // X0 = 38.2: rows at 100, 200, 300; the first after (100 - 38.1995) / 0.1 = 618.0 s.
    ASSERT_EQ(report.farField->rows.size(), 3u);
    EXPECT_DOUBLE_EQ(report.farField->rows[2].distance, 300);
    // Travel time counts from the end of the initial mixing region, not from the port, while the
    // row distances themselves are whole multiples of the increment.
    EXPECT_NEAR(report.farField->rows[0].time, 618.005, 0.01);
    EXPECT_GE(report.farField->rows[0].dilution43, 82.0576 - 1e-3);
    // Neither the key prompt nor the Brooks start question may appear: the sink is not a screen
    // and the default Config does not ask for the start.
    EXPECT_TRUE(dialogue.questions.empty());
}

TEST(NkgFarFieldHandOff, OnTheScreenWaitsForAKeyFirst) {
    ScreenSink out;
    RecordingDialogue dialogue;
    // Queued before the run, because runNkg asks for the key in the middle of its work.
    dialogue.pressKeys(" ");
    RecordingRunScreen screen;
    NoInterruptions control;
    RunIo io{out, dialogue, screen, control};
    runNkg(farFieldCase(), Config{}, 0, io);
    // Comparing the whole list also shows that nothing else was asked, either by the block or by
    // the far field.
    EXPECT_EQ(dialogue.questions, std::vector<std::string>{"<key> for farfield prediction"});
    EXPECT_THAT(out.text_, HasSubstr("\n\nFARFIELD CALCULATION"));
}

TEST(NkgFarFieldHandOff, SaysWhyThereIsNoFarField) {
    struct Case {
        std::string name;
        // A plain function pointer suffices because the lambdas in the table capture nothing.
        void (*spoil)(CellTable&);
        std::string line;
    };
    // Each case spoils one cell. A far velocity of 0 has its own line, while a zero current at the
    // port shares the line for missing cells; the reduced spacing is looked at only once those
    // checks have passed.
    const Case cases[] = {
        {"far current 0", [](CellTable& t) { put(t, kFarv, 0); },
         "No farfield prediction when far vel = 0."},
        {"no current at the port", [](CellTable& t) { put(t, kUw, 0); },
         "No farfield prediction; far dif, far inc, far dis, or far vel defined?"},
        {"no far dif", [](CellTable& t) { t.setCellState(kFard, CellState::Empty); },
         "No farfield prediction; far dif, far inc, far dis, or far vel defined?"},
        {"no far dis", [](CellTable& t) { t.setCellState(kDmax, CellState::Empty); },
         "No farfield prediction; far dif, far inc, far dis, or far vel defined?"},
        {"no reduced spacing", [](CellTable& t) { t.setCellState(kEspc, CellState::Empty); },
         "No farfield prediction; red space not defined."},
    };
    for (const Case& c : cases) {
        // A fresh table for each case keeps one spoiled cell from deciding the next case's line.
        CellTable cells = farFieldCase();
        c.spoil(cells);
        StringSink out;
        RecordingDialogue dialogue;
        RecordingRunScreen screen;
        NoInterruptions control;
        RunIo io{out, dialogue, screen, control};
        const NkgRunReport report = runNkg(cells, Config{}, 0, io);
        EXPECT_FALSE(report.farField) << c.name;
        EXPECT_EQ(report.farFieldNote, c.line) << c.name;
        // Matching the end of the output shows that the note follows the block and a blank line,
        // and that nothing is written after it.
        const std::string tail = "\n\n" + c.line + "\n";
        EXPECT_EQ(out.text().substr(out.text().size() - tail.size()), tail) << c.name;
    }
}

}  // namespace
}  // namespace difmix::nkg
