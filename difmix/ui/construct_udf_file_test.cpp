// The construct-Udf-file command on a started sheet: writing a range of cases, reading them
// back in append and overwrite mode, and the failures that change nothing.
#include "difmix/ui/construct_udf_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "difmix/ui/main_loop_test_fixture.h"
#include "difmix/ui/sheet_show_case.h"

namespace difmix {
namespace {

using ::testing::HasSubstr;

class ConstructUdfFileTest : public LoopTest {
  protected:
    // The command with `keys` as the user's answers; a loaded case is shown as the loop would.
    After command(std::string_view keys) {
        backend.pushText(keys);
        const After after = constructUdfFile(*session, state);
        message = session->screen.rowText(kStatusRowForTest);  // before show case's notes
        if (after == After::ShowCase) showCase(*session, state);
        return after;
    }
    std::string titleOf(int index) {
        CellTable t;
        t.build();
        Config c;
        PreviousValues p;
        EXPECT_TRUE(session->files.readCase(index, t, c, p).ok());
        return t.title();
    }
    int count(std::string_view text, std::string_view what) {
        int n = 0;
        for (auto at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
    std::string messageRow() const { return message; }
    // Goes to case `index` as the sheet does.
    void goTo(int index) {
        ASSERT_TRUE(
            session->files.readCase(index, cells(), session->config, session->engine.previous())
                .ok());
        session->files.setCaseIndex(index);
        showCase(*session, state);
    }

    static constexpr int kStatusRowForTest = 24;
    LoopState state;
    std::string message;
};

TEST_F(ConstructUdfFileTest, WritesARangeAndReadsItBackAfterTheLastCase) {
    startWithCases(3);
    // Write (any key but R), the range up to case 3 (the prompt offers the current case).
    EXPECT_EQ(command("W3\r"), After::ShowCase);
    const std::string udf = bytes("udf.in");
    EXPECT_EQ(count(udf, "case 1\r\n") + count(udf, "case 2\r\n") + count(udf, "case 3\r\n"), 3);
    EXPECT_EQ(udf.find("case 1\r\n"), 0u);
    EXPECT_EQ(session->files.caseIndex(), 0);  // the first case of the range again
    EXPECT_EQ(cells().title(), "case 1");

    // Read, append: the three come after the last case; the last one read is shown.
    EXPECT_EQ(command("RA"), After::ShowCase);
    EXPECT_EQ(records(kDefaultVarFileName), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(titleOf(i), "case " + std::to_string(i % 3 + 1));
    EXPECT_EQ(session->files.caseIndex(), 5);
    EXPECT_EQ(cells().title(), "case 3");
}

TEST_F(ConstructUdfFileTest, OverwriteReplacesFromTheCurrentCaseOn) {
    startWithCases(3);
    command("W2\r");  // cases 1 and 2
    goTo(2);
    EXPECT_EQ(command("RO"), After::ShowCase);
    // Case 3 replaced by the file's case 1, the file's case 2 appended as case 4.
    EXPECT_EQ(records(kDefaultVarFileName), 4);
    EXPECT_EQ(titleOf(2), "case 1");
    EXPECT_EQ(titleOf(3), "case 2");
    EXPECT_EQ(session->files.caseIndex(), 3);
}

TEST_F(ConstructUdfFileTest, FilesThatCannotBeUsedChangeNothing) {
    startWithCases(2);
    const std::string var = bytes(kDefaultVarFileName);

    EXPECT_EQ(command("RA "), After::Nothing);  // the message waits for a key
    EXPECT_THAT(messageRow(), HasSubstr("cannot read udf.in: No such file or directory <key>"));
    EXPECT_EQ(bytes(kDefaultVarFileName), var);

    std::filesystem::create_directory(file("udf.in"));
    EXPECT_EQ(command("W2\r "), After::ShowCase);
    EXPECT_THAT(messageRow(), HasSubstr("cannot open udf.in: Is a directory"));
    EXPECT_EQ(command("RA "), After::Nothing);
    EXPECT_THAT(messageRow(), HasSubstr("cannot read udf.in: Is a directory"));
    EXPECT_EQ(records(kDefaultVarFileName), 2);
    EXPECT_EQ(session->files.caseIndex(), 0);

    // Esc at either question, and at the range.
    EXPECT_EQ(command("\x1b"), After::Nothing);
    EXPECT_EQ(command("R\x1b"), After::Nothing);
    EXPECT_EQ(command("W\x1b"), After::Nothing);
    EXPECT_EQ(records(kDefaultVarFileName), 2);
}

// A named pipe called "udf.in" with nobody at its other end: opening it to read or to write
// would wait for ever, and the sheet with it. Both directions are refused with a message.
TEST_F(ConstructUdfFileTest, APipeNamedUdfInNeverHoldsTheSheet) {
    startWithCases(2);
    ASSERT_EQ(::mkfifo(file("udf.in").c_str(), 0600), 0);
    EXPECT_EQ(command("RA "), After::Nothing);
    EXPECT_THAT(messageRow(), HasSubstr("cannot read udf.in: not a regular file <key>"));
    EXPECT_EQ(command("W2\r "), After::ShowCase);
    EXPECT_THAT(messageRow(), HasSubstr("cannot open udf.in: No such device or address <key>"));
    EXPECT_EQ(records(kDefaultVarFileName), 2);
}

TEST_F(ConstructUdfFileTest, AReadThatStopsHalfWayKeepsTheCasesBeforeIt) {
    startWithCases(2);
    command("W2\r");
    const std::string two = bytes("udf.in");
    // A third case cut after its effluent line: its ambient lines are missing.
    const std::string first = two.substr(0, two.find("case 2\r\n"));
    const std::size_t effluent = first.rfind("\r\n", first.size() - 3);  // before the last row
    writeFileBytes(file("udf.in"), two + first.substr(0, effluent + 2));
    EXPECT_EQ(command("RA "), After::ShowCase);
    EXPECT_THAT(messageRow(), HasSubstr("udf.in ends inside case 3; 2 cases read"));
    EXPECT_EQ(records(kDefaultVarFileName), 4);
    EXPECT_EQ(titleOf(2), "case 1");
    EXPECT_EQ(titleOf(3), "case 2");
}

TEST_F(ConstructUdfFileTest, ARangeBelowTheCurrentCaseIsTheCurrentCaseAlone) {
    startWithCases(3);
    goTo(1);
    command("W1\r ");  // the invalid-range message waits for a key
    EXPECT_THAT(bytes("udf.in"), HasSubstr("case 2\r\n"));
    EXPECT_EQ(count(bytes("udf.in"), "case "), 1);
    // Beyond the last case: up to the last.
    std::filesystem::remove(file("udf.in"));
    command("W9\r");
    EXPECT_EQ(count(bytes("udf.in"), "case "), 2);
}

// The range answer is judged as the model runs judge theirs: a signed number counts, a number
// beyond the last case is cut to it, whatever its length; anything else is the current case
// alone.
TEST_F(ConstructUdfFileTest, TheRangeAnswerIsJudgedAsForTheModelRuns) {
    const struct {
        const char* keys;  // after W, the answer and its Enter (and a key for a message)
        int cases;         // cases written, from case 1
    } answers[] = {
        {"+3\r", 3},         // a sign before the digits
        {"1000000\r", 3},    // seven digits: the last case
        {"999999999\r", 3},  // nine digits
        {"2x\r ", 1},        // not a number: the current case alone, after a message
        {"0\r ", 1},         // below the current case
    };
    startWithCases(3);
    for (const auto& a : answers) {
        std::filesystem::remove(file("udf.in"));
        command(std::string("W") + a.keys);
        EXPECT_EQ(count(bytes("udf.in"), "case "), a.cases) << a.keys;
        EXPECT_EQ(backend.keysLeft(), 0u) << a.keys;
        EXPECT_EQ(session->files.caseIndex(), 0) << a.keys;
    }
}

}  // namespace
}  // namespace difmix
