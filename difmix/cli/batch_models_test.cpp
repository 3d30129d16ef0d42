// RISCOL and TREVA as child processes: their summaries read back per case, and the runs that
// cannot give one (missing program, a program that waits for ever, one that fails).
#include "difmix/cli/batch_models.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "difmix/run/run_test_support.h"
#include "difmix/udf/udf_writer.h"
#include "testing/temp_dir.h"

namespace difmix::cli {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::vector<std::string> udfCases() {
    std::vector<std::string> texts;
    for (TypedCase& c : derivedRealisticCases()) {
        // The port count as a user types it: the programs read it as a whole number.
        c.cells.setText(kNp, std::to_string(std::lround(c.cells.value(kNp))));
        texts.push_back(udfCaseText(c.cells, c.config));
    }
    return texts;
}

#if defined(RISCOL_DIR) && defined(TREVA_DIR)  // the batch programs are built too
// The folder of the built program.
fs::path built(std::string_view program) {
    return fs::path(program == "riscol" ? RISCOL_DIR : TREVA_DIR);
}

TEST(BatchModels, TheProgramsSummariesGiveOneRowPerCase) {
    const std::vector<std::string> cases = udfCases();
    for (const char* program : {"riscol", "treva"}) {
        const BatchRun run = runBatchProgram(program, built(program), cases, 20s);
        ASSERT_FALSE(run.failure.has_value()) << *run.failure;
        ASSERT_EQ(run.cases.size(), cases.size()) << program;
        for (const ModelSummary& s : run.cases) {
            EXPECT_EQ(s.model, program);
            if (s.status == SummaryStatus::Ran) {
                ASSERT_TRUE(s.batch.has_value());
                EXPECT_TRUE(s.batch->dilutionAverage.has_value()) << program;
                EXPECT_EQ(s.dilutionKind,
                          std::string(program) == "riscol" ? "centre-line" : "average");
            } else {
                EXPECT_TRUE(s.reason && !s.reason->empty()) << program;
            }
        }
    }
    // TREVA is a multiport model: it refuses the single port of the second case.
    const BatchRun treva = runBatchProgram("treva", built("treva"), cases, 20s);
    EXPECT_EQ(treva.cases[1].status, SummaryStatus::Refused) << treva.cases[1].reason.value_or("");
    EXPECT_EQ(treva.cases[0].status, SummaryStatus::Ran) << treva.cases[0].reason.value_or("");
}
#endif

void script(const fs::path& path, const std::string& body) {
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    chmod(path.c_str(), 0755);
}

TEST(BatchModels, RunsThatGiveNoSummary) {
    suite::TempDir dir;
    const std::vector<std::string> cases = udfCases();
    // Missing: the row names where it looked.
    const BatchRun missing = runBatchProgram("riscol", dir.path(), cases, 1s);
    EXPECT_TRUE(missing.missing);
    EXPECT_EQ(*missing.failure, "no riscol program at " + (dir.path() / "riscol").string());
    // A program that waits on its input finds it at its end; one that sleeps is killed.
    script(dir.path() / "riscol", "read answer; echo no input >&2; exit 3");
    const BatchRun ended = runBatchProgram("riscol", dir.path(), cases, 5s);
    EXPECT_EQ(*ended.failure, "riscol wrote no summary (exit status 3): no input");
    script(dir.path() / "treva", "exec sleep 30");
    const auto before = std::chrono::steady_clock::now();
    const BatchRun hung = runBatchProgram("treva", dir.path(), cases, 300ms);
    EXPECT_LT(std::chrono::steady_clock::now() - before, 10s);
    ASSERT_TRUE(hung.failure.has_value());
    EXPECT_EQ(hung.failure->rfind("treva was stopped after", 0), 0u) << *hung.failure;
}

TEST(BatchModels, SummariesThatDoNotReadOrLackCases) {
    for (const char* bad : {"", "{", "[]", "{\"program\":\"treva\",\"cases\":[]}", "\xff\xfe"})
        EXPECT_TRUE(readBatchSummary("riscol", bad, 2).failure.has_value()) << bad;
    // The run stopped after the first case: the second row says why.
    const BatchRun r = readBatchSummary(
        "riscol",
        R"({"program":"riscol","finished":false,"stopReason":"the rest of the UDF cannot be read",
            "cases":[{"case":1,"status":"ran","reason":null,"trapDepth":12.5,"riseHeight":7.5,
            "dilutionCentreline":40,"dilutionAverage":70.8,"dilutionLevel":"trap",
            "surfaces":false,"messages":["TRAPPED"]},{"case":9,"status":"ran"}]})",
        2);
    ASSERT_FALSE(r.failure.has_value());
    ASSERT_EQ(r.cases.size(), 2u);
    EXPECT_EQ(r.cases[0].status, SummaryStatus::Ran);
    EXPECT_EQ(r.cases[0].batch->trapDepth, 12.5);
    EXPECT_EQ(r.cases[0].batch->dilutionAverage, 70.8);
    EXPECT_FALSE(r.cases[0].batch->mergingDepth.has_value());
    EXPECT_EQ(r.cases[0].warnings, std::vector<std::string>{"TRAPPED"});
    EXPECT_EQ(r.cases[1].status, SummaryStatus::Stopped);
    EXPECT_EQ(r.cases[1].reason,
              "riscol wrote no summary of this case: the rest of the UDF cannot be read");
}

}  // namespace
}  // namespace difmix::cli
