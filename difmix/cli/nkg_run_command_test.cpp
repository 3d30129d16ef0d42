// `difmix run --model nkg`: the NKG block of each multiport case as a file destination gets it,
// the JSON form with the results by name, and the cases NKG refuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "difmix/cli/cli_test_support.h"
#include "difmix/cli/run_command.h"
#include "difmix/run/realistic_cases_test_support.h"

namespace difmix::cli {
namespace {

using testing::countOf;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::runCli;

class NkgRunCommandTest : public ::testing::Test {
  protected:
    void writeCases(void (*change)(difmix::TypedCase&) = nullptr) {
        std::string bytes;
        for (difmix::TypedCase& c : realisticCases()) {
            if (change) change(c);
            const RecordBytes r = encodeCase(c.cells, c.config, PreviousValues{});
            bytes.append(r.begin(), r.end());
        }
        testing::writeBytes(dir.path() / "kqzstuff.var", bytes);
    }
    testing::ScratchDir dir;
};

// The number after `label` in `text`.
double numberAfter(const std::string& text, std::string_view label) {
    const std::size_t at = text.find(label);
    EXPECT_NE(at, std::string::npos) << label;
    return at == std::string::npos ? 0 : std::stod(text.substr(at + label.size()));
}

TEST_F(NkgRunCommandTest, TextIsTheBlockOfEachMultiportCase) {
    writeCases();
    const testing::RunResult r = runCli(dir.path(), {"run", "--model", "nkg"});
    EXPECT_EQ(r.status, kFailureExit);  // the single port of case 2 is refused
    EXPECT_EQ(countOf(r.out, "                                   NKG\n"), 2);
    EXPECT_THAT(r.out, HasSubstr(" Case:  1: 20-port diffuser, stratified current\n"));
    EXPECT_THAT(r.out, HasSubstr(" Case:  3: 10-port diffuser, typed densities\n"));
    EXPECT_THAT(r.out, Not(HasSubstr(" Case:  2:")));
    EXPECT_EQ(countOf(r.out, "FARFIELD CALCULATION"), 2);
    EXPECT_THAT(r.out, Not(HasSubstr("TD INITIAL")));
}

TEST_F(NkgRunCommandTest, JsonGivesTheResultsByName) {
    writeCases();
    const testing::RunResult text = runCli(dir.path(), {"run", "--model", "nkg", "--case", "1"});
    const testing::RunResult json =
        runCli(dir.path(), {"run", "--model", "nkg", "--case", "1", "--format", "json"});
    ASSERT_EQ(json.status, kSuccessExit) << json.err;
    EXPECT_TRUE(testing::JsonChecker::wellFormed(json.out)) << json.out;
    EXPECT_THAT(json.out, HasSubstr("\"model\": \"nkg\""));
    EXPECT_THAT(json.out, HasSubstr("\"status\": \"ran\""));
    EXPECT_THAT(json.out, HasSubstr("\"warnings\": ["));
    EXPECT_THAT(json.out, HasSubstr("\"farFieldNote\": null"));
    // The values behind the block's texts: Sm to one decimal, ze and xi likewise.
    EXPECT_NEAR(numberAfter(json.out, "\"Sm\": "),
                numberAfter(text.out, " Minimum dilution,       Sm = "), 0.05);
    EXPECT_NEAR(numberAfter(json.out, "\"ze\": "),
                numberAfter(text.out, " Rise height to top of wastefield, ze = "), 0.05);
    EXPECT_NEAR(numberAfter(json.out, "\"xi\": "),
                numberAfter(text.out, " Length of initial mixing region, xi = "), 0.05);
    // Far-field rows every 100 m to 500 m, on a width of 20 ports x 5 m.
    EXPECT_THAT(json.out, HasSubstr("\"farField\": {\"width\": 100,"));
    EXPECT_EQ(testing::parseJson(json.out)[0]["farField"]["rows"].size(), 5u);
}

TEST_F(NkgRunCommandTest, RefusedCasesSayWhy) {
    writeCases([](difmix::TypedCase& c) {
        // Effluent heavier than any ambient water of the three cases.
        typeInto(c.cells, kDen, 40);
        c.cells.setCellState(kS, CellState::Empty);
        c.cells.setCellState(kT, CellState::Empty);
    });
    const testing::RunResult text = runCli(dir.path(), {"run", "--model", "nkg", "--case", "1"});
    EXPECT_EQ(text.status, kFailureExit);
    EXPECT_EQ(text.out, " NKG not compatible with input conditions: negative buoyancy\n\n");
    const testing::RunResult json =
        runCli(dir.path(), {"run", "--model", "nkg", "--format", "json"});
    EXPECT_EQ(json.status, kFailureExit);
    EXPECT_TRUE(testing::JsonChecker::wellFormed(json.out)) << json.out;
    EXPECT_EQ(countOf(json.out,
                      "\"refused\": \"NKG not compatible with input conditions: "
                      "negative buoyancy\""),
              2);
    EXPECT_EQ(countOf(json.out, "\"refused\": \"Use NKG for multiple port diffusers\""), 1);
}

}  // namespace
}  // namespace difmix::cli
