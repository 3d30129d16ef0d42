// The table of models: what each refuses, what it waits for on the screen, and that the command
// line finds them by key.
#include "difmix/run/run_models.h"

#include <gtest/gtest.h>

#include "difmix/base/recording_run_screen_test_support.h"
#include "difmix/run/run_test_support.h"

namespace difmix {
namespace {

TEST(RunModels, KeysFindTheirModels) {
    ASSERT_EQ(modelTable().size(), 2u);
    EXPECT_EQ(findRunModel("td"), &tdModel());
    EXPECT_EQ(findRunModel("nkg"), &nkgModel());
    EXPECT_EQ(tdModel().name, "TD");
    EXPECT_EQ(nkgModel().name, "NKG");
    for (const char* unknown : {"", "TD", "Nkg", "farfield"})
        EXPECT_EQ(findRunModel(unknown), nullptr) << unknown;
}

TEST(RunModels, RefusalsAndTheWaitOnTheScreen) {
    std::vector<TypedCase> cases = derivedRealisticCases();
    TypedCase empty;
    empty.cells.build();
    TypedCase twoPorts = realisticCases()[0];
    typeInto(twoPorts.cells, kNp, 2);
    derive(twoPorts);
    TypedCase decaying = realisticCases()[0];
    typeInto(decaying.cells, kDcay, 2);
    derive(decaying);

    struct Case {
        const char* name;
        const CellTable& cells;
        std::optional<std::string_view> tdRefusal, nkgRefusal;
        std::string_view tdWait, nkgWait;
    };
    const std::string_view key = " ~<key~>";
    const Case table[] = {
        // Nothing typed: TD lacks its blocks; NKG sees no port count and has nothing on screen.
        {"empty", empty.cells, kIncompleteBlocks, kNkgPorts, "", ""},
        {"20 ports", cases[0].cells, std::nullopt, std::nullopt, key, key},
        // NKG refuses a single port but TD ran, so its table waits.
        {"single port", cases[1].cells, std::nullopt, kNkgPorts, key, key},
        // Two ports are no multiport diffuser either.
        {"two ports", twoPorts.cells, std::nullopt, kNkgPorts, key, key},
        // A decay the near field does not apply is said after the NKG run.
        {"decay", decaying.cells, std::nullopt, std::nullopt, key, kNkgDecayNote},
    };
    for (const Case& c : table) {
        EXPECT_EQ(tdModel().cannotRun(c.cells), c.tdRefusal) << c.name;
        EXPECT_EQ(nkgModel().cannotRun(c.cells), c.nkgRefusal) << c.name;
        EXPECT_EQ(tdModel().screenWait(c.cells), c.tdWait) << c.name;
        EXPECT_EQ(nkgModel().screenWait(c.cells), c.nkgWait) << c.name;
    }
}

// Each model's run reports as that model, and an interrupted TD run says so.
TEST(RunModels, RunsReportTheirModelAndTheQuit) {
    std::vector<TypedCase> cases = derivedRealisticCases();
    StringSink out;
    RecordingDialogue dialogue;
    RecordingRunScreen screen;
    NoInterruptions control;
    RunIo io{out, dialogue, screen, control};

    const ModelRun nkg = nkgModel().run(cases[0].cells, cases[0].config, 4, io, {});
    ASSERT_TRUE(nkg.nkg.has_value());
    EXPECT_FALSE(nkg.td.has_value());
    EXPECT_FALSE(nkg.aborted);
    // The case number of the block is the 1-based number of the case index.
    EXPECT_NE(out.take().find(" Case:  5: 20-port diffuser"), std::string::npos);

    class OneKey final : public RunControl {
      public:
        bool keyPressed() override { return std::exchange(pressed_, false); }

      private:
        bool pressed_ = true;
    } oneKey;
    dialogue.pressKeys("q");
    RunIo stopped{out, dialogue, screen, oneKey};
    const ModelRun td = tdModel().run(cases[0].cells, cases[0].config, 0, stopped, {nullptr, true});
    ASSERT_TRUE(td.td.has_value());
    EXPECT_FALSE(td.nkg.has_value());
    EXPECT_TRUE(td.aborted);
    EXPECT_EQ(td.td->stop, TdStop::Quit);
    EXPECT_FALSE(td.td->rows.empty());  // the options reach the run
}

}  // namespace
}  // namespace difmix
