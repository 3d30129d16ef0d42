// `difmix ensemble` on a small case and record: the statistics against the results of the
// single cases, the rows of RESULT.csv, refusals counted, and the errors that write nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "difmix/base/number_format.h"
#include "difmix/base/output_sink.h"
#include "difmix/base/run_control.h"
#include "difmix/base/text_util.h"
#include "difmix/cli/answer_dialogue.h"
#include "difmix/cli/case_view.h"
#include "difmix/cli/cli_test_support.h"
#include "difmix/cli/show_report.h"
#include "difmix/cli/xml_check_test_support.h"
#include "difmix/engine/engine.h"
#include "difmix/run/case_summary.h"
#include "difmix/run/run_models.h"

namespace difmix::cli {
namespace {

using testing::ScratchDir;

// A 20-port diffuser in a stratified current (three ambient rows).
testing::TypedCase diffuser(const std::string& current = "", const std::string& hang = "") {
    // kFarv stands here at 0.1 so the case is complete without a current. The cells of the three
    // ambient rows are numbered from 1, one row for each depth.
    testing::TypedCase c{"20-port diffuser",
                         {{kQt, "0.5"},
                          {kNp, "20"},
                          {kSpc, "5"},
                          {kPdep, "30"},
                          {kRdia, "0.1"},
                          {kHo, "1"},
                          {kT, "20"},
                          {kFarv, "0.1"},
                          {kDinc, "100"},
                          {kDmax, "500"},
                          {depthCell(1), "0"},
                          {depthCell(2), "20"},
                          {depthCell(3), "40"},
                          {salinityCell(1), "33"},
                          {salinityCell(2), "34"},
                          {salinityCell(3), "34.5"},
                          {tempCell(1), "15"},
                          {tempCell(2), "12"},
                          {tempCell(3), "10"}},
                         {}};
    // With no current given, the ambient current cells stay untyped and hang is ignored: that is
    // the form written to out.var for the command. With one, the three rows get the same speed, so
    // the typed case has a current uniform over depth.
    if (!current.empty()) {
        for (int r = 1; r <= 3; ++r) c.typed.push_back({currentCell(r), current});
        c.typed.push_back({kFarv, current});
        c.typed.push_back({kHang, hang});
    }
    return c;
}

// TD's dilution at `distance` (4/3 law beyond the near field) for the case as typed, by the run
// layer alone.
double singleCaseDilution(const testing::TypedCase& typed, double distance) {
    // Goes from the typed cells to the summary through the same run-layer calls as runOutcome, but
    // past the record reading and the statistics, so the result can serve as the expected value
    // for the command.
    const RecordBytes record = testing::recordOf(typed);
    CellTable table;
    table.build();
    AnswerDialogue dialogue;
    Engine engine(table, dialogue);
    Config config;
    // EXPECT rather than ASSERT, because the ASSERT macros return without a value and so do not
    // compile in a function that returns a double.
    EXPECT_EQ(loadAndDerive(record, table, config, engine, kOn), RecordStatus::Ok);
    StringSink sink;
    // Gives each question its offered answer back and drops the screen text, so the run needs
    // nobody at the keyboard.
    struct Screen final : RunScreen {
        void screenWrite(std::string_view) override {}
        void clearToLineEnd() override {}
        int cursorRow() const override { return 1; }
        void prepareForRun(bool) override {}
        std::string editAnswer(std::string_view, bool, std::string_view d) override {
            return std::string(d);
        }
    } screen;
    NoInterruptions control;
    RunIo io{sink, dialogue, screen, control};
    // The run fills the recorder through the pointer in TdRunOptions and summarizeTd reads it
    // afterwards, so it has to outlive the run.
    TdPathRecorder path;
    const ModelRun run = tdModel().run(table, config, 0, io, TdRunOptions{&path, false});
    const ModelSummary s =
        summarizeTd(*run.td, path, table, config, SummaryRequest{{distance}, {}});
    EXPECT_EQ(s.status, SummaryStatus::Ran);
    // Only one distance was asked for, so it is entry 0. If the run gave no dilution there,
    // value() throws and the test fails instead of comparing a made-up number.
    return s.at.at(0).dilution43.value();
}

// The statistics row of `model` at `at` on standard output, split at blanks.
std::vector<std::string> statisticsRow(const std::string& out, const std::string& model,
                                       const std::string& at) {
    // Scans for the first line whose first two words are the model and the distance, with at least
    // one more word after them. The distance is compared as text. With no match the result is
    // empty, so callers check the size before they index it.
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string x; words >> x;) w.push_back(x);
        if (w.size() > 2 && w[0] == model && w[1] == at) return w;
    }
    return {};
}

TEST(EnsembleCommand, FortyEightHoursOfSlackAndFloodGiveTheSingleCasesPercentiles) {
    ScratchDir dir;
    testing::writeBytes(dir.path() / "out.var", testing::varFileOf({diffuser()}));
    // Hours 0..47, slack (0.02 m/s) at even hours and flood (0.3 m/s) at odd ones, both across
    // the north-south diffuser line; hour 47 is a gap.
    std::string record = "time,speed,direction\n";
    // The day comes from 1 + h / 24 and the hour from h % 24: h = 25 gives 2024-01-02T01. At h =
    // 47 the speed field is empty while the direction stays, which makes that time a gap.
    for (int h = 0; h < 48; ++h) {
        char line[80];
        std::snprintf(line, sizeof line, "2024-01-%02dT%02d:00:00Z,%s,%s\n", 1 + h / 24, h % 24,
                      h == 47      ? ""
                      : h % 2 == 0 ? "0.02"
                                   : "0.3",
                      h % 2 == 0 ? "90" : "270");
        record += line;
    }
    testing::writeBytes(dir.path() / "rec.csv", record);

    // The two currents of the record as single cases. Both use a hang of 90, though the flood is
    // recorded as 270, since both directions cross the line squarely.
    const double slack = singleCaseDilution(diffuser("0.02", "90"), 200);
    const double flood = singleCaseDilution(diffuser("0.3", "90"), 200);
    // With equal dilutions the percentiles could not tell the two currents apart, and no criterion
    // would lie between them.
    ASSERT_NE(slack, flood);
    // Halfway between the two, so exactly one of them is below the criterion, whichever model
    // behaviour makes it the lower one.
    const double criterion = (slack + flood) / 2;
    const std::string criterionText = fullPrecision(criterion);
    // Three jobs share the 48 times, yet the rows of res.csv are expected in record order further
    // down.
    const auto r = testing::runCli(
        dir.path(), {"ensemble", "out.var", "--case", "1", "--currents", "rec.csv", "--at", "200",
                     "--criterion", criterionText, "-o", "res.csv", "--jobs", "3"});
    ASSERT_EQ(r.status, 0) << r.err;

    // 24 slack and 23 flood times. Nearest ranks of 47: P1 1, P5 ceil(2.35) = 3, P10
    // ceil(4.7) = 5, P50 ceil(23.5) = 24, P90 ceil(42.3) = 43. Sorted, the lower dilution fills
    // ranks 1..24 when it is the slack one (24 of them), else ranks 1..23.
    const bool slackLow = slack < flood;
    const double low = std::min(slack, flood), high = std::max(slack, flood);
    // Rank 24 is the one that depends on the order: with slack low it is the last of 24 low
    // values, with flood low it is the first value after 23 low ones.
    const double p50 = slackLow ? low : high;
    const auto row = statisticsRow(r.out, "td", "200");
    // Stops the test here when the row is missing or short, as the checks below index up to
    // row[13].
    ASSERT_EQ(row.size(), 14u) << r.out;
    EXPECT_EQ(row[2], "47");  // run
    EXPECT_EQ(row[3], "1");   // gap
    EXPECT_EQ(row[4], "0");   // refused
    EXPECT_EQ(row[5], "0");   // stopped
    // Builds the text of the printed table: narrowed to float, formatted, then stripped of blanks
    // because statisticsRow splits at them.
    const auto shown = [](double v) {
        return removeBlanks(formatNumber(static_cast<float>(v), 9, 4));
    };
    // Ranks 1, 3 and 5 all fall among the low values in either order, so P1, P5 and P10 are the
    // same number.
    EXPECT_EQ(row[6], shown(low));
    EXPECT_EQ(row[7], shown(low));
    EXPECT_EQ(row[8], shown(low));
    EXPECT_EQ(row[9], shown(p50));
    EXPECT_EQ(row[10], shown(high));
    EXPECT_EQ(row[11], shown(low));
    // Below the criterion: the lower of the two, 24 or 23 of 47 times, one hour at a time.
    EXPECT_EQ(row[12], pascalFixed(100.0 * (slackLow ? 24 : 23) / 47, 0, 1));
    // Low and high times alternate, so a spell below the criterion covers one hourly step and does
    // not join the next one.
    EXPECT_EQ(row[13], "1.0");

    // RESULT.csv: a row per time that ran, with the current used and the single case's number.
    const std::string csv = testing::readBytes(dir.path() / "res.csv");
    // One header line and 47 rows: the gap at hour 47 gets no row.
    EXPECT_EQ(testing::countOf(csv, "\n"), 48);
    std::istringstream lines(csv);
    std::string header, first, second;
    std::getline(lines, header);
    std::getline(lines, first);
    std::getline(lines, second);
    const auto h = testing::csvFields(header);
    const auto f = testing::csvFields(first), s = testing::csvFields(second);
    ASSERT_EQ(f.size(), h.size());
    // Looks a field up by its header name, so the test does not depend on column order. A missing
    // name comes back as a text that shows in the failure message, or makes std::stod throw.
    const auto column = [&](const std::vector<std::string>& row, const std::string& name) {
        for (std::size_t k = 0; k < h.size(); ++k)
            if (h[k] == name) return row[k];
        return std::string("no column " + name);
    };
    EXPECT_EQ(column(f, "time"), "2024-01-01T00:00:00Z");
    EXPECT_EQ(column(f, "speed[m/s]"), "0.02");
    EXPECT_EQ(column(s, "hang[deg]"), "90");  // 270 is across the line as well
    EXPECT_EQ(column(f, "status"), "ran");
    // An exact comparison of doubles: the file has to carry enough digits to read back as the same
    // value, unlike the rounded table on standard output. The first row is slack at hour 0, the
    // second flood at hour 1.
    EXPECT_EQ(std::stod(column(f, "at.200.dilution43")), slack);
    EXPECT_EQ(std::stod(column(s, "at.200.dilution43")), flood);
}

TEST(EnsembleCommand, ACurrentAlongTheDiffuserIsCountedAsRefusedNotFatal) {
    ScratchDir dir;
    testing::writeBytes(dir.path() / "out.var", testing::varFileOf({diffuser()}));
    // Along the line the ports shield each other completely: no reduced spacing for TD.
    testing::writeBytes(dir.path() / "rec.csv",
                        "time,speed,direction\n2024-01-01T00:00,0.2,0\n2024-01-01T01:00,0.2,90\n"
                        "2024-01-01T02:00,0.2,180\n");
    // Directions 0 and 180 run along the north-south line and 90 crosses it, so one time of three
    // runs and two are refused, and the command still exits with 0.
    const auto r = testing::runCli(
        dir.path(), {"ensemble", "out.var", "--case", "1", "--currents", "rec.csv", "--at", "200"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto row = statisticsRow(r.out, "td", "200");
    ASSERT_GE(row.size(), 6u) << r.out;
    EXPECT_EQ(row[2], "1");
    EXPECT_EQ(row[4], "2");
    // Refusals are counted by reason, so two times with the same reason make one line with a count
    // of 2.
    EXPECT_NE(r.out.find("td refused 2 x: NO GO"), std::string::npos) << r.out;
}

TEST(EnsembleCommand, ErrorsNameTheFileLineAndColumnAndWriteNothing) {
    struct Case {
        const char* record;
        const char* casts;  // empty: no --profiles
        const char* error;
    };
    const Case cases[] = {
        {"time,speed,direction\n,0.1,90\n", "",
         "difmix: rec.csv: line 2, column time: no record times in the file"},
        {"time,speed,direction\n2024-01-01T02:00,0.1,90\n2024-01-01T01:00,0.1,90\n", "",
         "difmix: rec.csv: line 3, column time: 2024-01-01T01:00 is before the time before it"},
        {"time,speed,direction\n2024-01-01T02:00,0.1,400\n", "",
         "difmix: rec.csv: line 2, column direction: direction 400 is outside 0..360 degrees"},
        {"time,speed@5,direction@5,speed@deep,direction@deep\n", "",
         "difmix: rec.csv: line 1, column speed@deep: the depth of a bin is not a number"},
        {"time,speed,direction\n2024-01-01T02:00,0.1,90\n",
         "time,depth,temp,sal\n2024-01-01T00:00,0,15,33\n2024-01-01T00:00,20,12,34\n"
         "2024-01-01T00:00,20,10,34.5\n",
         "difmix: casts.csv: line 4, column depth: depth 20 repeats the depth above it: depths "
         "must increase"},
    };
    // Each case gets its own directory, otherwise files of an earlier case would upset the file
    // count at the end.
    for (const Case& c : cases) {
        ScratchDir dir;
        const std::string var = testing::varFileOf({diffuser()});
        testing::writeBytes(dir.path() / "out.var", var);
        testing::writeBytes(dir.path() / "rec.csv", c.record);
        std::vector<std::string_view> args = {"ensemble", "out.var", "--case", "1",  "--currents",
                                              "rec.csv",  "--at",    "200",    "-o", "res.csv"};
        if (*c.casts) {
            testing::writeBytes(dir.path() / "casts.csv", c.casts);
            args.push_back("--profiles");
            args.push_back("casts.csv");
        }
        std::ostringstream out, err;
        CommandIo io{dir.path(), out, err};
        EXPECT_EQ(runCommandLine(args, io), kFailureExit) << c.error;
        // rfind with position 0 matches at the start only, so this is a prefix test and the
        // message may go on after the expected text.
        EXPECT_EQ(err.str().rfind(c.error, 0), 0u) << "gave: " << err.str();
        EXPECT_EQ(testing::countOf(err.str(), "\n"), 1);
        EXPECT_EQ(testing::readBytes(dir.path() / "out.var"), var);
        // Only the inputs may remain: out.var and rec.csv, plus casts.csv when the case has one. A
        // res.csv or a leftover temporary file would raise the count.
        int files = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
            static_cast<void>(e);
            ++files;
        }
        EXPECT_EQ(files, *c.casts ? 3 : 2) << "an output file was left for " << c.error;
    }
}

TEST(EnsembleCommand, PlotsTheRecordIntoEachFormatAndRefusesAnUnusableName) {
    ScratchDir dir;
    testing::writeBytes(dir.path() / "out.var", testing::varFileOf({diffuser()}));
    testing::writeBytes(dir.path() / "rec.csv",
                        "time,speed,direction\n2024-01-01T00:00,0.02,90\n2024-01-01T01:00,,\n"
                        "2024-01-01T02:00,0.3,90\n2024-01-01T03:00,0.2,90\n");
    // The same run for each ending; the record includes a gap at 01:00, which must not stop the
    // plot.
    for (const char* name : {"f.svg", "f.png", "f.pdf"}) {
        const auto r = testing::runCli(
            dir.path(), {"ensemble", "out.var", "--case", "1", "--currents", "rec.csv", "--at",
                         "200", "--criterion", "20", "--model", "td,nkg", "--plot", name});
        ASSERT_EQ(r.status, 0) << r.err;
    }
    // SVG is XML, so its labels can be searched as text. The PNG and PDF files are checked only by
    // their leading bytes and the PDF end marker.
    const XmlCheck xml = checkXml(testing::readBytes(dir.path() / "f.svg"));
    EXPECT_TRUE(xml.wellFormed);
    const auto hasText = [&](const std::string& t) {
        for (const std::string& s : xml.texts)
            if (s.find(t) != std::string::npos) return true;
        return false;
    };
    for (const char* t : {"Dilution at 200 m through time", "Exceedance of the dilution at 200 m",
                          "hours since 2024-01-01T00:00", "time exceeded", "td (4/3 law)",
                          "nkg (4/3 law)", "criterion 20"})
        EXPECT_TRUE(hasText(t)) << t;
    EXPECT_EQ(testing::readBytes(dir.path() / "f.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
    const std::string pdf = testing::readBytes(dir.path() / "f.pdf");
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_NE(pdf.find("%%EOF"), std::string::npos);

    // A name the figures cannot take is refused before anything runs or is written.
    for (const std::string bad : {"f.txt", "missing/f.svg"}) {
        // One name has an ending outside the three formats, the other a directory that does not
        // exist. Asking for res.csv as well shows that the refusal comes before any output.
        const auto r =
            testing::runCli(dir.path(), {"ensemble", "out.var", "--case", "1", "--currents",
                                         "rec.csv", "--at", "200", "-o", "res.csv", "--plot", bad});
        EXPECT_EQ(r.status, kFailureExit) << bad;
        EXPECT_EQ(testing::countOf(r.err, "\n"), 1) << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "res.csv")) << bad;
    }
}

}  // namespace
}  // namespace difmix::cli
