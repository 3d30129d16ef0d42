// `difmix show` on VAR files in a scratch folder: the three forms, the engine's notes and
// questions, damaged and missing files, and that nothing in the folder changes.
#include "difmix/cli/show_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "difmix/cli/case_view.h"
#include "difmix/cli/cli_test_support.h"
#include "difmix/engine/guarded_power.h"
#include "difmix/engine/recording_dialogue_test_support.h"

namespace difmix::cli {
namespace {

using namespace difmix::cli::testing;

// Two cases of a diffuser in a stably stratified two-layer sea, as a user types them. The
// port flow q is derived as qt / np: 0.5 / 4 = 0.125 and 1 / 10 = 0.1.
TypedCase diffuserCase(std::string title, std::string qt, std::string np, std::string t) {
    return {std::move(title),
            {{kQt, std::move(qt)},
             {kNp, std::move(np)},
             {kSpc, "10"},
             {kPdep, "20"},
             {kRdia, "0.15"},
             {kT, std::move(t)},
             {depthCell(2), "30"},
             {salinityCell(1), "34"},
             {tempCell(1), "14"},
             {salinityCell(2), "35"},
             {tempCell(2), "10"}},
            {}};
}
const TypedCase kSummer = diffuserCase("Outfall A, summer", "0.5", "4", "20");
const TypedCase kWinter = diffuserCase("Outfall A, winter", "1", "10", "12");

// Total and vertical velocity typed without a vertical angle: u = sqrt(1 - 0.6^2) = 0.8 up to
// its sign (the sign question). Fresh water of sigma-t -0.05 is found on both sides of the
// density maximum near 4 deg C (the temperature question: about 0.70 or 7.36 deg C).
const TypedCase kQuestions{"two questions", {{kVel, "1.0"}, {kV, "0.6"}, {kDen, "-0.05"}}, {kVang}};

// A vertical velocity with the default vertical angle 0: u = v cos(a) / sin(a) and vel =
// v / sin(a) fail their division checks on every pass.
const TypedCase kNoted{"noted", {{kV, "0.5"}}, {}};

std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        lines.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

// The value listed for `cell` in the text form (NaN when it has none).
double listedValue(const std::vector<std::string>& lines, CellNo cell) {
    char head[8];
    std::snprintf(head, sizeof head, "%4d ", cell);
    for (const auto& line : lines)
        if (line.rfind(head, 0) == 0 && line.size() > 43) return std::stod(line.substr(43));
    return std::nan("");
}

class ShowTest : public ::testing::Test {
  protected:
    void writeVar(std::string_view bytes, std::string_view name = "kqzstuff.var") {
        writeBytes(dir.path() / name, bytes);
    }
    RunResult show(std::initializer_list<std::string_view> args) {
        std::vector<std::string_view> v{"show"};
        v.insert(v.end(), args.begin(), args.end());
        std::ostringstream out, err;
        CommandIo io{dir.path(), out, err};
        RunResult r;
        r.status = runCommandLine(v, io);
        r.out = out.str();
        r.err = err.str();
        return r;
    }
    ScratchDir dir;
};

TEST_F(ShowTest, TextListsEveryCellOfEveryCaseWithItsStateTextAndValue) {
    writeVar(varFileOf({kSummer, kWinter}));
    const RunResult r = show({});
    ASSERT_EQ(r.status, kSuccessExit) << r.err;
    EXPECT_EQ(r.err, "");
    const auto lines = linesOf(r.out);
    EXPECT_EQ(countOf(r.out, "Case 1 of 2 in kqzstuff.var\n"), 1);
    EXPECT_EQ(countOf(r.out, "Case 2 of 2 in kqzstuff.var\n"), 1);
    EXPECT_EQ(countOf(r.out, "Title: Outfall A, summer\n"), 1);
    EXPECT_EQ(countOf(r.out, "Configuration: ATNO0\n"), 2);
    EXPECT_EQ(countOf(r.out, "Messages: none\n"), 2);
    // One row per cell 1..102 per case: typed, derived and empty cells alike.
    int rows = 0;
    for (const auto& line : lines)
        if (line.size() > 4 && line[4] == ' ' && std::isdigit(static_cast<unsigned char>(line[3])))
            ++rows;
    EXPECT_EQ(rows, 2 * 102);
    EXPECT_EQ(
        countOf(r.out,
                "\n   1 qt    tot flow independent 0.5        0.5                     m3/s\n"),
        1);
    EXPECT_EQ(
        countOf(r.out,
                "\n   3 q    port flow dependent       0.1250 0.125                   m3/s\n"),
        1);
    // 0.1 is not a 6-byte Real: the value printed is the stored one, in full.
    EXPECT_EQ(
        countOf(r.out,
                "\n   3 q    port flow dependent       0.1000 0.10000000000002274     m3/s\n"),
        1);
    EXPECT_EQ(countOf(r.out, "\n   8 ho   port elev empty\n"), 2);
    EXPECT_EQ(countOf(r.out, "\n  27  d3            empty\n"), 2);
}

TEST_F(ShowTest, JsonIsOneWellFormedObjectPerCase) {
    writeVar(varFileOf({kSummer, kWinter}));
    const RunResult r = show({"--format", "json"});
    ASSERT_EQ(r.status, kSuccessExit) << r.err;
    EXPECT_TRUE(JsonChecker::wellFormed(r.out)) << r.out;
    EXPECT_EQ(countOf(r.out, "\"status\": \"ok\""), 2);
    EXPECT_EQ(countOf(r.out, "\"case\": 1,"), 1);
    EXPECT_EQ(countOf(r.out, "\"case\": 2,"), 1);
    EXPECT_EQ(countOf(r.out, "\"cases\": 2,"), 2);
    EXPECT_EQ(countOf(r.out, "\"title\": \"Outfall A, winter\""), 1);
    EXPECT_EQ(countOf(r.out, "{\"cell\": "), 2 * 102);
    EXPECT_EQ(countOf(r.out,
                      "{\"cell\": 3, \"name\": \"q\", \"label\": \"port flow\", \"state\": "
                      "\"dependent\", \"text\": \"    0.1250\", \"value\": 0.125, \"unit\": "
                      "\"m3/s\"}"),
              1);
    EXPECT_EQ(countOf(r.out,
                      "{\"cell\": 8, \"name\": \"ho\", \"label\": \"port elev\", \"state\": "
                      "\"empty\", \"text\": \"\", \"value\": null, \"unit\": \"m\"}"),
              2);
    // No case and no classification said anything.
    EXPECT_EQ(countOf(r.out, "\n    ],\n    \"messages\": []\n  }"), 2);
    EXPECT_EQ(countOf(r.out, ", \"messages\": []},\n"), 2);
}

// A single port at 20 m (0.1 m above the bottom) lighter than the ambient, under a weak
// stratification (S = 0.36 N pdep^2 / uw^2 = 0.0576), every input of the classification typed:
// with depth H = 20.1, lmx / H < 1 and lb / H >= 1 make it v3, which no attachment rule names.
const TypedCase kVerticalJet{"vertical jet",
                             {{kPdep, "20"},
                              {kHo, "0.1"},
                              {kDia, "0.5"},
                              {kVel, "2"},
                              {kV, "2"},
                              {kVang, "90"},
                              {kDen, "0"},
                              {kDena, "25"},
                              {kUw, "0.5"},
                              {kGp, "0.2"},
                              {kN, "0.0001"},
                              {depthCell(2), "50"},
                              {densityCell(1), "24"},
                              {densityCell(2), "26"},
                              {kLtt, "0.3"},
                              {kLm, "5"},
                              {kLmx, "5"},
                              {kLb, "30"},
                              {kLms, "3"},
                              {kLbs, "2"}},
                             {}};
constexpr std::string_view kVerticalJetLine =
    "VEXLOR1 one port flow v3 unattached.  Use TD until near surface. (See manual)";

TEST_F(ShowTest, EachCaseCarriesItsFlowCategory) {
    // The second case has no length scales at all.
    writeVar(varFileOf({kVerticalJet, {"nothing typed", {}, {}}}));
    const RunResult text = show({});
    ASSERT_EQ(text.status, kSuccessExit) << text.err;
    EXPECT_EQ(countOf(text.out, "Flow category: " + std::string(kVerticalJetLine) + "\n"), 1);
    EXPECT_EQ(
        countOf(text.out, "Flow category: Flow category not found; length scales incomplete\n"), 1);

    const RunResult json = show({"--format", "json"});
    ASSERT_EQ(json.status, kSuccessExit) << json.err;
    EXPECT_TRUE(JsonChecker::wellFormed(json.out)) << json.out;
    const std::string padding(80 - kVerticalJetLine.size(), ' ');
    EXPECT_EQ(countOf(json.out,
                      "\"flowCategory\": {\"category\": \"v3\", \"attachment\": "
                      "\"unattached\", \"recommendation\": \"Use TD until near "
                      "surface\", \"line\": \"" +
                          std::string(kVerticalJetLine) + padding + "\", \"messages\": []}"),
              1)
        << json.out;
    EXPECT_EQ(countOf(json.out,
                      "\"flowCategory\": {\"category\": null, \"attachment\": null, "
                      "\"recommendation\": null, \"line\": \"Flow category not "
                      "found; length scales incomplete"),
              1);
}

// The vertical jet turned downwards under strong stratification (S = 0.36 0.01 20^2 / 0.1^2 =
// 144), in the first rise-height row (lbs 2 < lms 3, lmx / lms = 1/3): the classification takes
// the cube root of lmx sin(-30) < 0 and its guarded power complains. With the classification
// switched off (the default letter N) the sheet never shows that complaint for the case.
TEST_F(ShowTest, TheClassificationsOwnComplaintGoesWithTheClassification) {
    TypedCase downward = kVerticalJet;
    downward.title = "downward jet";
    for (auto& [cell, text] : downward.typed) {
        const std::pair<CellNo, const char*> changes[] = {{kN, "0.01"}, {kUw, "0.1"},   {kLmx, "1"},
                                                          {kLb, "0.5"}, {kVang, "-30"}, {kV, "-1"}};
        for (const auto& [c, t] : changes)
            if (cell == c) text = t;
    }
    writeVar(varFileOf({downward}));
    const std::string complaint(kInvalidLogMessage);

    const RunResult text = show({});
    ASSERT_EQ(text.status, kSuccessExit) << text.err;
    EXPECT_EQ(countOf(text.out, complaint), 1) << text.out;
    EXPECT_EQ(countOf(text.out,
                      "Flow category: VEXLOR1 one port flow no catego unattached.  Use "
                      "TD. (See manual)  (" +
                          complaint + ")\n"),
              1)
        << text.out;

    const RunResult json = show({"--format", "json"});
    ASSERT_EQ(json.status, kSuccessExit) << json.err;
    const nlohmann::json c = parseJson(json.out)[0];
    EXPECT_EQ(c["flowCategory"]["messages"],
              nlohmann::json::parse(R"([{"kind": "message", "text": ")" + complaint + "\"}]"));
    for (const auto& m : c["messages"]) EXPECT_NE(m["text"], complaint);
    EXPECT_FALSE(c["messages"].empty());  // the engine's own question is still there
}

// Titles keep code page 437 text (the first 16 characters also carry the configuration, so
// the special characters stand after them): the JSON gives each byte as its character, a
// parser reads back the title as the sheet shows it; text and CSV stay ASCII.
TEST_F(ShowTest, JsonTextsAreTheCharactersTheScreenShows) {
    // 0xF8 degree, 0xE6 micro, 0x9B cent, 0x01 the smiley glyph, a quote and a backslash.
    const std::string title =
        "Sea water, layer at 12\xF8"
        "C, 5 \xE6m \x9B \x01 \"q\" a\\b";
    writeVar(varFileOf({{title, {{kQt, "0.5"}}, {}}}));
    const RunResult json = show({"--format", "json"});
    ASSERT_EQ(json.status, kSuccessExit) << json.err;
    EXPECT_EQ(parseJson(json.out)[0]["title"],
              "Sea water, layer at 12\u00B0C, 5 \u00B5m \u00A2 \u263A \"q\" a\\b");
    const RunResult text = show({});
    EXPECT_EQ(countOf(text.out,
                      "Title: Sea water, layer at 12\\xF8C, 5 \\xE6m \\x9B \\x01 \"q\" a\\x5Cb\n"),
              1)
        << text.out;
}

TEST_F(ShowTest, CsvHasAHeaderAndOneRowOfEightFieldsPerCell) {
    writeVar(varFileOf({kSummer, kWinter}));
    const RunResult r = show({"--format", "csv"});
    ASSERT_EQ(r.status, kSuccessExit) << r.err;
    const auto lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 1u + 2 * 102);
    EXPECT_EQ(lines[0], "case,cell,name,label,state,text,value,unit");
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto f = csvFields(lines[i]);
        ASSERT_EQ(f.size(), 8u) << lines[i];
        EXPECT_EQ(f[0], i <= 102 ? "1" : "2") << lines[i];
        EXPECT_EQ(f[1], std::to_string((i - 1) % 102 + 1)) << lines[i];
    }
    // Labels and texts with blanks at their ends are quoted, so that no spreadsheet trims them.
    EXPECT_EQ(lines[1], "1,1,qt,\" tot flow\",independent,0.5,0.5,m3/s");
    EXPECT_EQ(lines[3], "1,3,q,port flow,dependent,\"    0.1250\",0.125,m3/s");
    EXPECT_EQ(lines[102 + 3], "2,3,q,port flow,dependent,\"    0.1000\",0.10000000000002274,m3/s");
    EXPECT_EQ(lines[8], "1,8,ho,port elev,empty,,,m");
}

TEST_F(ShowTest, CaseAndRangeChooseTheCasesShown) {
    writeVar(varFileOf({kSummer, kWinter, kNoted}));
    struct Case {
        std::initializer_list<std::string_view> args;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {{}, {1, 2, 3}},     {{"--all"}, {1, 2, 3}},        {{"--case", "2"}, {2}},
        {{"--case=3"}, {3}}, {{"--cases", "2..3"}, {2, 3}}, {{"--cases=1..1"}, {1}},
    };
    for (const Case& c : cases) {
        const RunResult r = show(c.args);
        ASSERT_EQ(r.status, kSuccessExit) << r.err;
        std::vector<int> shown;
        for (int n = 1; n <= 3; ++n)
            if (countOf(r.out, "Case " + std::to_string(n) + " of 3 in") == 1) shown.push_back(n);
        EXPECT_EQ(shown, c.shown) << r.out.substr(0, 200);
    }
}

// Every case is shown on a fresh sheet: a precision that an earlier case's record gives a cell
// does not carry over into a later case whose record has none for it.
TEST_F(ShowTest, ACaseListsTheSameWhateverWasShownBeforeIt) {
    CellTable table;
    table.build();
    AnswerDialogue dialogue;
    Engine engine(table, dialogue);
    Config config;
    ASSERT_EQ(loadAndDerive(recordOf(kSummer), table, config, engine, kPdep), RecordStatus::Ok);
    ASSERT_EQ(table.state(kQ), CellState::Dependent);
    table.entry(kQ).precision = 6;
    const RecordBytes summer = encodeCase(table, config, engine.previous());
    // The winter record lists no precisions: q gets the usual four digits.
    writeVar(std::string(summer.begin(), summer.end()) + varFileOf({kWinter}));

    const RunResult all = show({"--format", "csv"});
    ASSERT_EQ(all.status, kSuccessExit) << all.err;
    const auto lines = linesOf(all.out);
    ASSERT_EQ(lines.size(), 1u + 2 * 102);
    EXPECT_EQ(lines[3], "1,3,q,port flow,dependent,\"  0.125000\",0.125,m3/s");
    EXPECT_EQ(lines[102 + 3], "2,3,q,port flow,dependent,\"    0.1000\",0.10000000000002274,m3/s");
    const RunResult alone = show({"--format", "csv", "--case", "2"});
    ASSERT_EQ(alone.status, kSuccessExit) << alone.err;
    const auto aloneLines = linesOf(alone.out);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 103, lines.end()),
              std::vector<std::string>(aloneLines.begin() + 1, aloneLines.end()));
}

TEST_F(ShowTest, NotesOfTheDerivationAreListedInOrder) {
    const RecordBytes record = recordOf(kNoted);
    writeVar(std::string(record.begin(), record.end()));
    const RunResult r = show({});
    ASSERT_EQ(r.status, kSuccessExit) << r.err;

    // The notes the engine gives when the same record is derived with a recorder.
    CellTable table;
    table.build();
    RecordingDialogue recorder;
    Engine engine(table, recorder);
    Config config;
    ASSERT_EQ(decodeCase(record, table, config, engine.previous()), RecordStatus::Ok);
    restoreCellStates(table);
    engine.deriveAll();
    // u = v cos(a) / sin(a) with a = 0 cannot be evaluated.
    ASSERT_NE(std::find(recorder.notes.begin(), recorder.notes.end(),
                        " Note: division by 0?  Eqn  1 of horiz vel"),
              recorder.notes.end());
    std::string expected = "Messages:\n";
    for (const std::string& note : recorder.notes) expected += "  note      " + note + "\n";
    EXPECT_EQ(countOf(r.out, expected), 1) << r.out;
    EXPECT_EQ(countOf(r.out, "  note "), static_cast<int>(recorder.notes.size()));
    EXPECT_EQ(countOf(r.out, "\n  14 u    horiz vel pending\n"), 1);
}

TEST_F(ShowTest, AnswersGoToTheQuestionsInTheOrderTheyAreAsked) {
    writeVar(varFileOf({kQuestions}));
    struct Case {
        std::initializer_list<std::string_view> args;
        std::string temperatureKey;
        std::string signKey;
        bool cold;      // the colder temperature root was taken
        bool negative;  // u changed sign
    };
    const Case cases[] = {
        {{}, "any other key", "any other key", false, false},
        {{"--answers", "AC"}, "A", "C", true, true},
        {{"--answers=ac"}, "a", "c", true, true},
        // "C" means nothing to the temperature question: the warmer root, then the default.
        {{"--answers", "C"}, "C", "any other key", false, false},
        {{"--answers", "xC"}, "x", "C", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.temperatureKey + " / " + c.signKey);
        const RunResult r = show(c.args);
        ASSERT_EQ(r.status, kSuccessExit) << r.err;
        const auto lines = linesOf(r.out);
        std::vector<std::string> questions;
        for (const auto& line : lines)
            if (line.rfind("  question  ", 0) == 0) questions.push_back(line);
        ASSERT_EQ(questions.size(), 2u) << r.out;
        // The temperature (cell 12) is derived before u (cell 14).
        EXPECT_EQ(questions[0].rfind("  question  Temperature A) ", 0), 0u) << questions[0];
        EXPECT_TRUE(questions[0].ends_with("?   -> " + c.temperatureKey)) << questions[0];
        EXPECT_EQ(questions[1],
                  "  question  At horiz vel Change sign or <key> to accept     "
                  "0.8000m/s  -> " +
                      c.signKey);
        const double t = listedValue(lines, kT);
        EXPECT_TRUE(c.cold ? t < 4.0 : t > 4.0) << t;  // either side of the density maximum
        EXPECT_NEAR(listedValue(lines, kU), c.negative ? -0.8 : 0.8, 1e-9);
    }
}

TEST_F(ShowTest, AnswersCarryOnFromOneCaseToTheNext) {
    writeVar(varFileOf({kQuestions, kQuestions}));
    const RunResult r = show({"--answers", "AAC", "--format", "json"});
    ASSERT_EQ(r.status, kSuccessExit) << r.err;
    EXPECT_TRUE(JsonChecker::wellFormed(r.out));
    // Case 1: A (cold), A (keeps the sign); case 2: C (warm), then the default.
    EXPECT_EQ(countOf(r.out, "\"key\": \"A\""), 2);
    EXPECT_EQ(countOf(r.out, "\"key\": \"C\""), 1);
    EXPECT_EQ(countOf(r.out, "\"key\": null"), 1);
}

// A record whose list of typed cells never ends.
std::string corrupted(RecordBytes r) {
    for (int k = 0; k < kRecordEntries; ++k) r[62 + 14 * k] = kQt;
    return std::string(r.begin(), r.end());
}

// Standard output receives each case in one piece: a listing of thousands of cases to a
// terminal would otherwise pay a write for every field.
TEST_F(ShowTest, EachCaseReachesTheStreamInOneWrite) {
    // Counts the writes a stream hands to its buffer.
    class CountingBuffer final : public std::streambuf {
      public:
        int writes = 0;
        std::string text;

      protected:
        std::streamsize xsputn(const char* s, std::streamsize n) override {
            ++writes;
            text.append(s, static_cast<std::size_t>(n));
            return n;
        }
        int_type overflow(int_type c) override {
            ++writes;
            if (c != traits_type::eof()) text.push_back(traits_type::to_char_type(c));
            return c;
        }
    };
    writeVar(varFileOf({kSummer, kWinter, kNoted}));
    for (const char* format : {"text", "json", "csv"}) {
        CountingBuffer buffer;
        std::ostream out(&buffer);
        std::ostringstream err;
        CommandIo io{dir.path(), out, err};
        const std::string_view args[] = {"show", "--format", format};
        ASSERT_EQ(runCommandLine(args, io), kSuccessExit) << format << err.str();
        EXPECT_EQ(buffer.text, show({"--format", format}).out) << format;
        // Three cases, and the opening and closing of the listing (the JSON brackets, the CSV
        // header).
        EXPECT_LE(buffer.writes, 3 + 2) << format;
    }
}

TEST_F(ShowTest, ACorruptedCaseIsNamedAndTheOthersAreStillShown) {
    const RecordBytes good = recordOf(kSummer);
    writeVar(std::string(good.begin(), good.end()) + corrupted(good) +
             std::string(good.begin(), good.end()));
    const std::string line =
        "difmix: case 2 of kqzstuff.var is corrupted: its list of typed cells has no end within 70 "
        "entries\n";
    {
        const RunResult r = show({});
        EXPECT_EQ(r.status, kFailureExit);
        EXPECT_EQ(r.err, line);
        EXPECT_EQ(countOf(r.out, "Title: Outfall A, summer\n"), 2);
        EXPECT_EQ(countOf(r.out, "Case 2 of 3 in kqzstuff.var\nNot shown: case 2 of"), 1);
        EXPECT_EQ(countOf(r.out, "Case 3 of 3 in kqzstuff.var\nTitle:"), 1);
    }
    {
        const RunResult r = show({"--format", "json"});
        EXPECT_EQ(r.status, kFailureExit);
        EXPECT_EQ(r.err, line);
        EXPECT_TRUE(JsonChecker::wellFormed(r.out));
        EXPECT_EQ(countOf(r.out, "\"status\": \"ok\""), 2);
        EXPECT_EQ(countOf(r.out, "\"status\": \"corrupted\""), 1);
        EXPECT_EQ(countOf(r.out, "{\"cell\": "), 2 * 102);
    }
    {
        const RunResult r = show({"--format", "csv", "--cases", "2..3"});
        EXPECT_EQ(r.status, kFailureExit);
        EXPECT_EQ(r.err, line);
        EXPECT_EQ(linesOf(r.out).size(), 1u + 102);
    }
}

TEST_F(ShowTest, FilesThatCannotBeShownEndWithOneLineAndStatusTwo) {
    writeVar(varFileOf({kSummer, kWinter}));
    writeBytes(dir.path() / "odd.var", std::string(1000, '\0'));
    fs::create_directory(dir.path() / "sub.var");
    ASSERT_EQ(::mkfifo((dir.path() / "pipe.var").c_str(), 0644), 0);
    struct Case {
        std::initializer_list<std::string_view> args;
        std::string err;
    };
    const Case cases[] = {
        {{"none.var"}, "difmix: cannot open none.var: No such file or directory\n"},
        {{"odd.var"},
         "difmix: odd.var: probably not a VAR file (1000 bytes is not a whole number of "
         "1132-byte cases)\n"},
        {{"sub.var"}, "difmix: cannot open sub.var: Is a directory\n"},
        // Refused without waiting for a writer that never comes.
        {{"pipe.var"}, "difmix: cannot open pipe.var: not a regular file\n"},
        {{"--case", "3"}, "difmix: kqzstuff.var holds 2 cases: there is no case 3\n"},
        {{"--cases", "2..9"}, "difmix: kqzstuff.var holds 2 cases: there is no case 3\n"},
    };
    for (const Case& c : cases) {
        const RunResult r = show(c.args);
        EXPECT_EQ(r.status, kFailureExit) << c.err;
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "") << c.err;
    }
}

TEST_F(ShowTest, AFileWithoutCasesListsNothing) {
    writeVar("");
    EXPECT_EQ(show({}).out, "");
    const RunResult json = show({"--format", "json"});
    EXPECT_EQ(json.status, kSuccessExit);
    EXPECT_EQ(json.out, "[]\n");
    EXPECT_EQ(show({"--format", "csv"}).out, "case,cell,name,label,state,text,value,unit\n");
    EXPECT_EQ(show({"--case", "1"}).err,
              "difmix: kqzstuff.var holds 0 cases: there is no case 1\n");
}

TEST_F(ShowTest, TheVarFileDefaultsToTheOneTheSetupFileNames) {
    const RecordBytes mine = recordOf({"named in setup", {}, {}});
    const RecordBytes other = recordOf({"the default file", {}, {}});
    writeVar(std::string(mine.begin(), mine.end()), "mine.var");
    writeVar(std::string(other.begin(), other.end()));
    EXPECT_EQ(countOf(show({}).out, "Title: the default file\n"), 1);
    writeBytes(dir.path() / "setup", "mine.var\na\n");
    EXPECT_EQ(countOf(show({}).out, "Case 1 of 1 in mine.var\nTitle: named in setup\n"), 1);
    // A name on the command line wins.
    EXPECT_EQ(countOf(show({"kqzstuff.var"}).out, "Title: the default file\n"), 1);
}

// Contents and modification times of everything in a folder.
std::map<std::string, std::pair<std::string, fs::file_time_type>> snapshot(const fs::path& dir) {
    std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
    for (const auto& e : fs::directory_iterator(dir))
        files[e.path().filename().string()] = {readBytes(e.path()), fs::last_write_time(e.path())};
    return files;
}

TEST_F(ShowTest, LeavesEveryFileInTheFolderAsItWas) {
    const RecordBytes good = recordOf(kSummer);
    writeVar(std::string(good.begin(), good.end()) + corrupted(good) + varFileOf({kQuestions}));
    writeBytes(dir.path() / "setup", "kqzstuff.var\n2\nqt\npdep\nend table\n");
    writeBytes(dir.path() / "oldexn.va", std::string(good.begin(), good.end()));
    const auto before = snapshot(dir.path());
    // Old enough that a rewrite within the same clock tick would still show.
    for (const auto& [name, content] : before)
        fs::last_write_time(dir.path() / name, content.second - std::chrono::hours(1));
    const auto aged = snapshot(dir.path());
    for (auto format : {"text", "json", "csv"}) {
        show({"--format", format, "--answers", "AC"});
        show({"--case", "3"});
        show({"none.var"});
    }
    EXPECT_EQ(snapshot(dir.path()), aged);
}

}  // namespace
}  // namespace difmix::cli
