// The keyless dialogue, the text forms of what it records, and shown records of any bytes.
#include "difmix/cli/answer_dialogue.h"

#include <gtest/gtest.h>

#include <random>

#include "difmix/cli/case_view.h"
#include "difmix/cli/cli_test_support.h"
#include "difmix/cli/show_report.h"

namespace difmix::cli {
namespace {

using namespace difmix::cli::testing;

TEST(AnswerDialogue, TextsAsTheUserReadsThem) {
    struct Case {
        std::string_view in;
        std::string_view marksOff;
        std::string_view printed;
    };
    // The last column is the printed form. There a backslash is escaped as well, so "\x5C" in the
    // output cannot be confused with text that held those characters.
    const Case cases[] = {
        {"plain", "plain", "plain"},
        {"Continue ~<key~>", "Continue <key>", "Continue <key>"},
        {"~~ and ~", "~ and ", "~ and "},
        {"a\\b", "a\\b", "a\\x5Cb"},
        {"\x82t\xE9\x01", "\x82t\xE9\x01", "\\x82t\\xE9\\x01"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(withoutMarks(c.in), c.marksOff) << c.in;
        EXPECT_EQ(printable(withoutMarks(c.in)), c.printed) << c.in;
    }
}

// Five calls leave four events, because readKey takes the 'x' without recording anything.
TEST(AnswerDialogue, AnswersInOrderThenAnyOtherKeyAndEventsInOrder) {
    AnswerDialogue d("Cx");
    d.note(" Note: one");
    EXPECT_EQ(d.askKey("first ~<key~>", true).ch, 'C');
    d.writeAtCursor("Exponential overflow");
    EXPECT_EQ(d.readKey().ch, 'x');  // a key for the question already shown
    const DialogueKey other = d.askKey("second", true);
    EXPECT_EQ(other.ch, AnswerDialogue::kOtherKey);
    // The second question was asked after both keys were gone, so it does not raise the count.
    EXPECT_EQ(d.answersUsed(), 2u);
    const std::vector<DialogueEvent> expected = {
        {DialogueEvent::Kind::Note, " Note: one", std::nullopt},
        {DialogueEvent::Kind::Question, "first <key>", 'C'},
        {DialogueEvent::Kind::Message, "Exponential overflow", std::nullopt},
        {DialogueEvent::Kind::Question, "second", std::nullopt},
    };
    EXPECT_EQ(d.takeEvents(), expected);
    // The first call emptied the list.
    EXPECT_TRUE(d.takeEvents().empty());
}

// A VAR record of any bytes is shown or refused as corrupted, never crashes, the text and CSV
// forms stay plain ASCII and the JSON is well formed.
TEST(AnswerDialogue, RecordsOfAnyBytesAreShownSafely) {
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> byte(0, 255);
    const RecordBytes typed = recordOf({"x", {{kQt, "1"}, {kNp, "3"}}, {}});
    for (int round = 0; round < 60; ++round) {
        RecordBytes r = typed;
        // Mostly damaged well-formed records, now and then pure noise.
        const int flips = round % 10 == 0 ? static_cast<int>(kRecordSize) : 1 + round % 40;
        for (int i = 0; i < flips; ++i)
            r[static_cast<std::size_t>(random() % kRecordSize)] =
                static_cast<std::uint8_t>(byte(random));
        AnswerDialogue dialogue;
        const CaseView view = showRecord(r, 1, kPdep, dialogue);
        for (ReportFormat f : {ReportFormat::Text, ReportFormat::Json, ReportFormat::Csv}) {
            std::ostringstream out;
            auto w = makeReportWriter(f, out);
            w->begin({"noise.var", 1});
            w->writeCase(view, view.corrupted ? "corrupted" : "");
            w->end();
            if (f == ReportFormat::Json) {
                // The texts as their characters: UTF-8 that a JSON parser reads.
                EXPECT_TRUE(JsonChecker::wellFormed(out.str())) << out.str();
                continue;
            }
            for (char c : out.str()) {
                const auto u = static_cast<unsigned char>(c);
                ASSERT_TRUE(u == '\n' || (u >= 0x20 && u < 0x7F)) << "round " << round;
            }
        }
    }
}

}  // namespace
}  // namespace difmix::cli
