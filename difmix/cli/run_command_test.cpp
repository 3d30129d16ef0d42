// `difmix run` on its own: options and their errors, the columns, the JSON form, answers to the
// far field's questions, refused cases, several jobs, and a folder left as it was.
#include "difmix/cli/run_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "difmix/cases/setup_file.h"
#include "difmix/cli/cli_test_support.h"
#include "difmix/run/realistic_cases_test_support.h"

namespace difmix::cli {
namespace {

using testing::countOf;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::runCli;

// Drives the whole command line against a scratch folder holding a VAR file of three realistic
// cases, and checks the exit status, the output and the folder afterwards. Each test calls
// writeCases first, sometimes with a callback that alters the cells or configuration before
// encoding, then runs the command and compares text or counts. Case numbers in the tests follow
// the order of realisticCases(), and repeated sets are appended whole, so with two sets case 4 is
// case 1 again.
class RunCommandTest : public ::testing::Test {
  protected:
    // The three realistic cases `times` over, with `change` applied to each.
    void writeCases(int times = 1, void (*change)(difmix::TypedCase&) = nullptr) {
        std::string bytes;
        for (int t = 0; t < times; ++t)
            for (difmix::TypedCase& c : realisticCases()) {
                if (change) change(c);
                const RecordBytes r = encodeCase(c.cells, c.config, PreviousValues{});
                bytes.append(r.begin(), r.end());
            }
        // This is the name the command falls back on, so most tests can leave out the VAR file
        // argument.
        testing::writeBytes(dir.path() / "kqzstuff.var", bytes);
    }
    testing::ScratchDir dir;
};

TEST_F(RunCommandTest, UsageErrors) {
    writeCases();
    struct Case {
        std::vector<std::string_view> args;
        const char* message;
    };
    const Case cases[] = {
        {{"run", "--model", "vexlor"},
         "--model takes td, nkg, riscol and treva (comma-separated), not \"vexlor\""},
        {{"run", "--model", "td,td"}, "--model names \"td\" twice"},
        {{"run", "--at", "-5"}, "--at: \"-5\" is negative"},
        {{"run", "--at", "100,abc"}, "--at: \"abc\" is not a distance"},
        {{"run", "--at", "100[yd]"}, "--at: \"100[yd]\" has no length unit (m, ft, in)"},
        {{"run", "--at", "100ft"}, "--at: \"100ft\" is not a distance"},
        {{"run", "--criterion", "1"}, "--criterion needs a dilution above 1, not \"1\""},
        {{"run", "--criterion", "x"}, "--criterion needs a dilution above 1, not \"x\""},
        {{"run", "--plot-summary", "f.svg", "--by", "zz"}, "--by: \"zz\" is not one of"},
        {{"run", "--format", "csv", "--summary"}, "--summary is for the text form"},
        {{"run", "--jobs", "0"}, "--jobs needs a number 1..256"},
        {{"run", "--columns", "pdep,zz"}, "--columns: \"zz\" is not an output variable"},
        {{"run", "--columns", "on"}, "--columns: \"on\" is not an output variable"},
        {{"run", "--format", "xml"}, "--format must be text, json or csv"},
        {{"run", "--case", "1", "--all"}, "give only one of --case, --cases and --all"},
        {{"run", "--with-screens=yes"}, "--with-screens takes no value"},
        {{"run", "--frobnicate"}, "unknown option \"--frobnicate\""},
        {{"run", "--case", "4"}, "kqzstuff.var holds 3 cases: there is no case 4"},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        CommandIo io{dir.path(), out, err};
        EXPECT_EQ(runCommandLine(c.args, io), kFailureExit) << c.message;
        EXPECT_THAT(err.str(), HasSubstr(c.message));
        EXPECT_EQ(out.str(), "") << c.message;
    }
}

TEST_F(RunCommandTest, ColumnsFromTheOptionTheSetupOrTheDefault) {
    writeCases();
    const auto header = [&](std::initializer_list<std::string_view> args) {
        const testing::RunResult r = runCli(dir.path(), args);
        EXPECT_EQ(r.status, kSuccessExit) << r.err;
        return r.out.substr(r.out.find('\n') + 1,
                            r.out.find('\n', r.out.find('\n') + 1) - r.out.find('\n') - 1);
    };
    EXPECT_EQ(header({"run", "--case", "1"}), " plume dep plume dia poll conc  dilution   hor dis");
    EXPECT_EQ(header({"run", "--case", "1", "--columns", "x,dil,d1"}),
              "     depth  dilution   hor dis");
    // The names choose the columns, the model orders them, and the help says so.
    EXPECT_EQ(header({"run", "--case", "1", "--columns", "dil,x,pdep,u"}),
              header({"run", "--case", "1", "--columns", "pdep,u,dil,x"}));
    EXPECT_THAT(runCli(dir.path(), {"run", "--help"}).out,
                HasSubstr("The table keeps the model's order of the columns, whatever the order "
                          "of the names.\n"));
    // A setup that names this file and lists output variables.
    SetupData setup;
    setup.outputVariables = CellSet{kPdep, kCLco, kTime};
    testing::writeBytes(dir.path() / "setup", fullSetupText(setup));
    EXPECT_EQ(header({"run", "--case", "1"}), " plume dep   CL conc trvl time");
    EXPECT_EQ(header({"run", "--case", "1", "--columns", "dil"}), "  dilution");
    // A setup about another VAR file does not choose the columns of this one.
    setup.varFileName = "other.var";
    testing::writeBytes(dir.path() / "setup", fullSetupText(setup));
    EXPECT_EQ(header({"run", "kqzstuff.var", "--case", "1"}),
              " plume dep plume dia poll conc  dilution   hor dis");
}

TEST_F(RunCommandTest, JsonRowsEventsStopAndFarField) {
    writeCases();
    const testing::RunResult r = runCli(dir.path(), {"run", "--format", "json"});
    ASSERT_EQ(r.status, kSuccessExit) << r.err;
    EXPECT_TRUE(testing::JsonChecker::wellFormed(r.out)) << r.out;
    // Each case's status, and its summary's.
    EXPECT_EQ(countOf(r.out, "\"status\": \"ran\""), 6);
    EXPECT_EQ(countOf(r.out, "\"stop\": \"reversals\""), 2);
    EXPECT_EQ(countOf(r.out, "\"stop\": \"surface\""), 1);
    EXPECT_THAT(r.out, HasSubstr("{\"step\": 0, \"values\": {\"pdep\": 30, \"dia\": 0.1"));
    EXPECT_THAT(r.out, HasSubstr("\"events\": [\"local maximum rise or fall\"]"));
    EXPECT_EQ(countOf(r.out, "\"farField\": {\"width\""), 3);
    EXPECT_THAT(r.out, HasSubstr("\"distance\": 500"));
}

TEST_F(RunCommandTest, AnswersForTheWastefieldQuestions) {
    // With 'R' the run asks for the wastefield values, which the two blocks below answer or leave
    // at their defaults.
    writeCases(1, [](difmix::TypedCase& c) { c.config.brooksInput = 'R'; });
    {
        // The comma ends the first answer, so "25" goes to the width question and "140" to the
        // next one.
        const testing::RunResult r =
            runCli(dir.path(), {"run", "--case", "1", "--answers", "25,140"});
        EXPECT_THAT(r.out, HasSubstr("\nInput wastefield width: 25\n"));
        EXPECT_THAT(r.out, HasSubstr("wastefield width of      25.00m"));
        // The first row is at the first multiple of far inc (100 m) beyond 140 m.
        const std::size_t row = r.out.find("sec   hrs\n");
        // Stops the test when the heading is absent: npos + 50 would wrap round to 49 and compare
        // unrelated text.
        ASSERT_NE(row, std::string::npos);
        // The 10 skips the heading text itself, newline included, and the 40 skips the columns
        // before the distance, which is right-aligned in 10 characters.
        EXPECT_EQ(r.out.substr(row + 10 + 40, 10), "     200.0");
    }
    {
        // Without answers the transmitted values stand: W = 19 * 5 m + the final diameter.
        const testing::RunResult r = runCli(dir.path(), {"run", "--case", "1"});
        // The 19 * 5 m make 95 m, so the 110.1 m below implies a final diameter of about 15.1 m.
        // Matching only "110." leaves the further decimals open.
        EXPECT_THAT(r.out, HasSubstr("\nInput wastefield width: 110."));
        EXPECT_THAT(r.out, HasSubstr("wastefield width of      110.1m"));
    }
}

TEST_F(RunCommandTest, ARefusedCaseGivesAnEmptyLineAndStatus2) {
    writeCases(1, [](difmix::TypedCase& c) {
        if (c.cells.title().starts_with("single")) {
            c.cells.setText(kPdep, "");
            c.cells.setCellState(kPdep, CellState::Empty);
        }
    });
    const testing::RunResult text = runCli(dir.path(), {"run", "--case", "2"});
    EXPECT_EQ(text.status, kFailureExit);
    EXPECT_EQ(text.out, "\n");
    EXPECT_EQ(text.err, "difmix: case 2: NO GO, incomplete effluent/ambient blocs.\n");
    const testing::RunResult json = runCli(dir.path(), {"run", "--format", "json"});
    EXPECT_EQ(json.status, kFailureExit);
    EXPECT_TRUE(testing::JsonChecker::wellFormed(json.out));
    EXPECT_THAT(json.out, HasSubstr("\"refused\": \"NO GO, incomplete effluent/ambient blocs.\""));
    // Each case's status, and its summary's.
    EXPECT_EQ(countOf(json.out, "\"status\": \"ran\""), 4);
    EXPECT_EQ(json.err, text.err);
}

// TD refuses a case at its first step when the port has no spacing across the current
// (hang 0 makes the effective spacing spc sin(hang) = 0): the case did not run, whatever the
// table says of it, so it is named on standard error as a refused case is.
TEST_F(RunCommandTest, ACaseTdRefusesAtItsStartIsNamedOnStandardError) {
    writeCases(1, [](difmix::TypedCase& c) {
        if (c.cells.title().starts_with("20-port")) typeInto(c.cells, kHang, 0);
    });
    for (std::string_view format : {"text", "json"}) {
        const testing::RunResult r = runCli(dir.path(), {"run", "--format", format});
        EXPECT_EQ(r.status, kFailureExit) << format;
        EXPECT_EQ(r.err, "difmix: case 1: NO GO, espc must be above 0.\n") << format;
        EXPECT_THAT(r.out, HasSubstr("NO GO, espc must be above 0.")) << format;
    }
}

// Every case that could not be run is one line on standard error, in case order, in text and
// JSON alike and with several jobs: NKG refuses the single port (case 2) and the all-zero
// records are corrupted.
TEST_F(RunCommandTest, CasesThatCannotRunAreNamedOnStandardError) {
    writeCases(2);
    std::string bytes = testing::readBytes(dir.path() / "kqzstuff.var");
    bytes.replace(3 * kRecordSize, kRecordSize, std::string(kRecordSize, '\0'));
    testing::writeBytes(dir.path() / "kqzstuff.var", bytes);
    for (std::string_view format : {"text", "json"}) {
        for (std::string_view jobs : {"1", "3"}) {
            const testing::RunResult r =
                runCli(dir.path(), {"run", "--model", "nkg", "--format", format, "--jobs", jobs});
            EXPECT_EQ(r.status, kFailureExit) << format;
            EXPECT_EQ(r.err,
                      "difmix: case 2: Use NKG for multiple port diffusers\n"
                      "difmix: case 4 of kqzstuff.var is corrupted: its list of typed cells has "
                      "no end within 70 entries\n"
                      "difmix: case 5: Use NKG for multiple port diffusers\n")
                << format << " " << jobs;
        }
    }
    // TD runs all but the corrupted one.
    const testing::RunResult td = runCli(dir.path(), {"run"});
    EXPECT_EQ(td.status, kFailureExit);
    EXPECT_EQ(countOf(td.err, "\n"), 1) << td.err;
    EXPECT_EQ(countOf(td.out, "TD INITIAL"), 5);
}

// The JSON of a case says what it ran: the unit of every number in the rows and the far field,
// and the output columns' cells as the case shows them; its messages are those of the engine
// and the model, each once, without the prompts of the screen.
TEST_F(RunCommandTest, JsonCarriesUnitsInputsAndEachMessageOnce) {
    // The far field asks for its width and start.
    writeCases(1, [](difmix::TypedCase& c) { c.config.brooksInput = 'R'; });
    const testing::RunResult r =
        runCli(dir.path(), {"run", "--format", "json", "--answers", "25,140"});
    ASSERT_TRUE(testing::JsonChecker::wellFormed(r.out)) << r.out;
    const nlohmann::json cases = testing::parseJson(r.out);
    ASSERT_EQ(cases.size(), 3u);
    for (const nlohmann::json& c : cases) {
        const nlohmann::json& units = c["units"];
        for (const auto& row : c["rows"])
            for (const auto& [name, value] : row["values"].items())
                EXPECT_TRUE(units.contains(name)) << name;
        for (const auto& row : c["farField"]["rows"])
            for (const auto& [name, value] : row.items()) EXPECT_TRUE(units.contains(name)) << name;
        EXPECT_EQ(units["pdep"], "m");
        EXPECT_EQ(units["dil"], "");
        EXPECT_EQ(units["distance"], "m");
        EXPECT_EQ(units["time"], "s");
        // The default columns pdep, dia, echi, dil, x: three of them are cells.
        const nlohmann::json& inputs = c["inputs"];
        EXPECT_EQ(inputs.size(), 3u) << inputs;
        EXPECT_EQ(inputs["echi"]["state"], "independent");
        EXPECT_EQ(inputs["echi"]["value"], 100);
        EXPECT_EQ(inputs["dia"]["state"], "dependent");
        const std::vector<std::string> messages = c["messages"];
        for (std::size_t i = 0; i < messages.size(); ++i) {
            EXPECT_EQ(std::count(messages.begin(), messages.end(), messages[i]), 1) << messages[i];
            EXPECT_EQ(messages[i].find("TD running"), std::string::npos);
            EXPECT_EQ(messages[i].find("Input wastefield"), std::string::npos);
        }
    }
    EXPECT_EQ(
        cases[0]["inputs"]["pdep"],
        nlohmann::json::parse(R"({"value": 30, "text": "   30.0000", "state": "independent"})"));
}

// The texts of a case in JSON are the characters the screen shows, for a parser to read.
TEST_F(RunCommandTest, JsonTitlesAreUtf8) {
    writeCases(1, [](difmix::TypedCase& c) {
        c.cells.setTitle(
            "Outfall at sea, 12\xF8"
            "C \\ \"x\"");
    });
    const testing::RunResult r = runCli(dir.path(), {"run", "--format", "json", "--case", "1"});
    EXPECT_EQ(testing::parseJson(r.out)[0]["title"], "Outfall at sea, 12\u00B0C \\ \"x\"");
}

TEST_F(RunCommandTest, JobsWriteInCaseOrderByteForByte) {
    writeCases(5);  // 15 cases
    // The run with a single job is the reference that the parallel runs must equal.
    const testing::RunResult one = runCli(dir.path(), {"run"});
    ASSERT_EQ(one.status, kSuccessExit);
    EXPECT_EQ(countOf(one.out, "TD INITIAL"), 15);
    // With 2 and 4 jobs the workers share out the 15 cases, 15 gives one worker per case, and 64
    // is cut down to the number of cases.
    for (std::string_view jobs : {"2", "4", "15", "64"}) {
        EXPECT_EQ(runCli(dir.path(), {"run", "--jobs", jobs}).out, one.out) << jobs;
        EXPECT_EQ(runCli(dir.path(), {"run", "--jobs", jobs, "--format", "json"}).out,
                  runCli(dir.path(), {"run", "--format", "json"}).out)
            << jobs;
    }
}

TEST_F(RunCommandTest, TheFolderIsLeftAsItWas) {
    writeCases();
    const std::string before = testing::readBytes(dir.path() / "kqzstuff.var");
    runCli(dir.path(), {"run", "--with-screens", "--jobs", "3"});
    EXPECT_EQ(testing::readBytes(dir.path() / "kqzstuff.var"), before);
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

#if defined(RISCOL_DIR) && defined(TREVA_DIR)  // the batch programs are built too
TEST_F(RunCommandTest, FourModelsOnASweepGiveFourRowsPerCase) {
    // The port counts typed as whole numbers, as the batch programs read them.
    writeCases(2, [](difmix::TypedCase& c) {
        c.cells.setText(kNp, std::to_string(std::lround(c.cells.value(kNp))));
    });
    // The two programs side by side in one folder, as they are installed.
    const std::filesystem::path bin = dir.path() / "bin";
    std::filesystem::create_directory(bin);
    std::filesystem::create_symlink(std::filesystem::path(RISCOL_DIR) / "riscol", bin / "riscol");
    std::filesystem::create_symlink(std::filesystem::path(TREVA_DIR) / "treva", bin / "treva");
    setenv("DIFMIX_BATCH_DIR", bin.c_str(), 1);
    const auto r = runCli(dir.path(), {"run", "--model", "td,nkg,riscol,treva", "--format", "csv",
                                       "--at", "100", "--criterion", "50"});
    unsetenv("DIFMIX_BATCH_DIR");
    std::vector<std::string> lines;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 1u + 6 * 4) << r.err;
    const char* order[] = {",td,", ",nkg,", ",riscol,", ",treva,"};
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].substr(0, lines[i].find(',')), std::to_string((i - 1) / 4 + 1));
        EXPECT_THAT(lines[i], HasSubstr(order[(i - 1) % 4])) << lines[i];
    }
    EXPECT_EQ(countOf(r.out, ",riscol,ran,"), 6) << r.out;
    EXPECT_GE(countOf(r.out, ",treva,ran,"), 4) << r.out;
}

TEST_F(RunCommandTest, APortCountWithDecimalsIsKeptFromTheBatchProgramsWithTheReason) {
    writeCases();  // np typed 20, kept as the text "20.0000"
    setenv("DIFMIX_BATCH_DIR", TREVA_DIR, 1);
    const auto r = runCli(dir.path(), {"run", "--model", "treva", "--format", "csv"});
    unsetenv("DIFMIX_BATCH_DIR");
    EXPECT_EQ(countOf(r.out, ",treva,refused,"), 3) << r.out;
    EXPECT_THAT(r.out, HasSubstr("np \"\"20.0000\"\" is not a whole number"));
    EXPECT_THAT(r.out, HasSubstr("INPUT CONVERSION ERROR); type it as 20"));
}
#endif

// The CSV's fields of one line (no quoted commas in the columns read here).
std::vector<std::string> csvFields(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (char ch : line) {
        if (ch == '"')
            quoted = !quoted;
        else if (ch == ',' && !quoted)
            fields.push_back(std::exchange(field, {}));
        else if (ch != '\r')
            field += ch;
    }
    fields.push_back(field);
    return fields;
}

TEST_F(RunCommandTest, JsonSummaryAndCsvRowsGiveTheSameResults) {
    writeCases();
    const auto csv = runCli(dir.path(), {"run", "--model", "td,nkg", "--format", "csv", "--at",
                                         "100,30[ft]", "--criterion", "50"});
    const auto json = runCli(dir.path(), {"run", "--model", "td,nkg", "--format", "json", "--at",
                                          "100,30[ft]", "--criterion", "50"});
    std::istringstream in(csv.out);
    std::string line;
    std::getline(in, line);
    const std::vector<std::string> header = csvFields(line);
    std::vector<std::vector<std::string>> rows;
    while (std::getline(in, line)) {
        rows.push_back(csvFields(line));
        ASSERT_EQ(rows.back().size(), header.size()) << line;
    }
    const auto column = [&](std::string_view name) {
        const auto it = std::find(header.begin(), header.end(), name);
        EXPECT_NE(it, header.end()) << name;
        return static_cast<std::size_t>(it - header.begin());
    };
    const nlohmann::json cases = testing::parseJson(json.out);
    ASSERT_EQ(cases.size(), 3u);
    ASSERT_EQ(rows.size(), 6u);
    for (std::size_t c = 0; c < 3; ++c) {
        const nlohmann::json& summary = cases[c]["summary"];
        ASSERT_EQ(summary.size(), 2u);
        for (std::size_t m = 0; m < 2; ++m) {
            const nlohmann::json& s = summary[m];
            const std::vector<std::string>& row = rows[c * 2 + m];
            // Every row has both batch keys, null for the models that are not them.
            EXPECT_TRUE(s.contains("riscol") && s["riscol"].is_null()) << s.dump();
            EXPECT_TRUE(s.contains("treva") && s["treva"].is_null()) << s.dump();
            EXPECT_EQ(row[column("model")], s["model"].get<std::string>());
            EXPECT_EQ(row[column("status")], s["status"].get<std::string>());
            if (s["status"] == "refused") {
                EXPECT_EQ(row[column("reason")], s["reason"].get<std::string>());
                EXPECT_EQ(row[column("at.100.dilution43")], "");
                continue;
            }
            ASSERT_EQ(s["at"].size(), 2u);
            // 30 ft is 9.144 m.
            EXPECT_DOUBLE_EQ(s["at"][1]["distance"].get<double>(), 9.144);
            const auto same = [&](std::string_view col, const nlohmann::json& v) {
                const std::string& text = row[column(col)];
                if (v.is_null())
                    EXPECT_EQ(text, "") << col;
                else
                    EXPECT_EQ(std::stod(text), v.get<double>()) << col;
            };
            same("at.100.dilution43", s["at"][0]["dilution43"]);
            same("at.100.dilutionEddy", s["at"][0]["dilutionEddy"]);
            same("criterion.distance[m]", s["criterion"]["distance"]);
            if (s["events"].contains("trap"))
                same("events.trap.dilution", s["events"]["trap"]["dilution"]);
            if (!s["nkg"].is_null()) same("nkg.Sfa", s["nkg"]["Sfa"]);
        }
    }
}

TEST_F(RunCommandTest, TextStaysAsItWasAndSummaryComesAfterAllCases) {
    writeCases();
    const auto plain = runCli(dir.path(), {"run"});
    const auto withAt = runCli(dir.path(), {"run", "--at", "100", "--criterion", "50"});
    EXPECT_EQ(withAt.out, plain.out);
    const auto table = runCli(dir.path(), {"run", "--at", "100", "--summary"});
    ASSERT_EQ(table.out.substr(0, plain.out.size()), plain.out);
    EXPECT_GT(table.out.size(), plain.out.size());
}

TEST_F(RunCommandTest, AMissingBatchProgramIsOneLineAndTheOthersStillRun) {
    writeCases();
    setenv("DIFMIX_BATCH_DIR", dir.path().c_str(), 1);
    const auto r = runCli(dir.path(), {"run", "--model", "td,riscol", "--format", "csv"});
    unsetenv("DIFMIX_BATCH_DIR");
    EXPECT_EQ(r.status, kFailureExit);
    EXPECT_EQ(countOf(r.err, "no riscol program at"), 1) << r.err;
    EXPECT_EQ(countOf(r.out, ",td,ran,"), 3);
    EXPECT_EQ(countOf(r.out, ",riscol,refused,"), 3);

    // The batch program alone: each case as derived, no model rows of its own.
    setenv("DIFMIX_BATCH_DIR", dir.path().c_str(), 1);
    const auto json = runCli(dir.path(), {"run", "--model", "treva", "--format", "json"});
    unsetenv("DIFMIX_BATCH_DIR");
    EXPECT_EQ(json.status, kFailureExit);
    const nlohmann::json cases = testing::parseJson(json.out);
    ASSERT_EQ(cases.size(), 3u);
    EXPECT_TRUE(cases[0]["model"].is_null());
    EXPECT_EQ(cases[0]["summary"][0]["model"], "treva");
    EXPECT_EQ(cases[0]["summary"][0]["status"], "refused");
}

}  // namespace
}  // namespace difmix::cli
