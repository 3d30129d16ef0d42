/*
 * Checks the case-list parser and the file-name rule directly, then drives the whole command
 * through the main loop with scripted keys. The fixture's runs queue every key beforehand, so each
 * prompt and note must be given exactly the keys it consumes, in order. Results are judged by
 * comparing raw record bytes of the two files and by the cells left in the session.
 */
#include "difmix/ui/fill_new_file.h"

#include <gmock/gmock.h>

#include "difmix/base/keys.h"
#include "difmix/ui/main_loop_test_fixture.h"

namespace difmix {
namespace {

using ::testing::ElementsAreArray;

TEST(CaseList, SingleNumbersAndRangesInTheOrderListed) {
    struct Case {
        std::string_view list;
        int count;
        std::vector<int> cases;
    };
    // In "x 2 ..3 ..", the parser rewrites each ".." as " .", giving the items x, 2, ".3" and ".";
    // 2 takes ".3" as its range end, and the last "." has no start.
    const Case cases[] = {
        {"12 3..9 14", 20, {12, 3, 4, 5, 6, 7, 8, 9, 14}},
        {"3..1 2 99", 5, {2}},  // a falling range is empty, 99 is no case
        {"4 .. 5  1", 5, {4, 5, 1}},
        {"0..2 -3 1.4 2.6", 5, {1, 2, 1, 3}},  // rounded; negative numbers are 0
        {"2..99", 4, {2, 3, 4}},
        {"x 2 ..3 ..", 5, {2, 3}},  // junk and dangling range ends are skipped
        {"", 5, {}},
        {"1..1e9", 3, {1, 2, 3}},
    };
    for (const Case& c : cases)
        EXPECT_THAT(parseCaseList(c.list, c.count), ElementsAreArray(c.cases)) << c.list;
}

TEST(CaseList, FileNamesTypedAtAPromptArePlainNamesInTheFolder) {
    for (std::string_view ok : {"new.var", "a", "x y.var", "-rf"}) EXPECT_TRUE(isPlainFileName(ok));
    for (std::string_view bad :
         {"", ".", "..", "../x.var", "/tmp/x", "a/b", "a\tb", "abcdefghijklmnopqrstu"})
        EXPECT_FALSE(isPlainFileName(bad)) << bad;
}

// Adds the typing of one prompt's answer, ended by Enter.
class FillNewFile : public LoopTest {
  protected:
    void answer(std::string_view text) {
        backend.pushText(text);
        backend.pushChar('\r');
    }
};

TEST_F(FillNewFile, CopiesTheListedCasesOnlyAndKeepsTheCurrentOne) {
    startWithCases(5);
    typeCell(kQt, "9");  // typed into case 1, not yet written
    session->currentCell = kQt;
    backend.pushKey(ctrlKey('N'));
    answer("kqzstuff.var");  // exists: refused
    // Dismisses the refusal, after which the name prompt comes back.
    backend.pushChar('x');
    answer("new.var");
    // One key for each of the three notes; with one fewer, the "3" that starts the list would be
    // swallowed as a dismissal.
    backend.pushChar('x');
    backend.pushChar('x');
    backend.pushChar('x');
    answer("3..1 2 99");
    run();
    // Later prompts overwrite the refusal, so it is looked for in the screens captured at each
    // key.
    const auto& screens = backend.screensAtKeys();
    bool refused = false;
    for (const TextScreen& s : screens)
        refused = refused || s.rowText(24).find(
                                 "File kqzstuff.var exists or name illegal, must be "
                                 "new <key>") != std::string::npos;
    EXPECT_TRUE(refused);

    ASSERT_EQ(records("new.var"), 1);
    const std::string var = bytes("kqzstuff.var");
    EXPECT_EQ(bytes("new.var"), var.substr(kRecordSize, kRecordSize));  // case 2
    EXPECT_EQ(records("kqzstuff.var"), 5);
    EXPECT_EQ(session->files.varFileName(), "kqzstuff.var");
    EXPECT_EQ(cells().title(), "case 1");
    // The 9 survives because the current case is written to its file before the copying and read
    // back afterwards.
    EXPECT_EQ(cells().text(kQt), "9");
}

TEST_F(FillNewFile, EscBeforeTheListCancelsWithoutAFileAndEscEndsTheListLikeEnter) {
    startWithCases(2);
    const Key esc = charKey(keych::kEsc);
    // The scripts put Esc at the name prompt, the first note and the third note.
    const std::vector<std::vector<Key>> scripts = {
        {esc},
        {charKey('n'), charKey('\r'), esc},
        {charKey('n'), charKey('\r'), charKey('x'), charKey('x'), esc},
    };
    for (const auto& script : scripts) {
        session->currentCell = kQt;
        backend.pushKey(ctrlKey('N'));
        for (Key k : script) backend.pushKey(k);
        run();
        // The name check creates "n" briefly and removes it, so a cancelled command leaves nothing
        // and the next script can reuse the name.
        EXPECT_FALSE(std::filesystem::exists(file("n"))) << script.size();
        EXPECT_FALSE(loop->finished());
    }

    // The list line ends with Enter or Esc alike: what was typed is copied.
    session->currentCell = kQt;
    backend.pushKey(ctrlKey('N'));
    for (Key k :
         {charKey('n'), charKey('\r'), charKey('x'), charKey('x'), charKey('x'), charKey('2'), esc})
        backend.pushKey(k);
    run();
    ASSERT_EQ(records("n"), 1);
    EXPECT_EQ(bytes("n"), bytes("kqzstuff.var").substr(kRecordSize, kRecordSize));
    EXPECT_EQ(cells().title(), "case 1");
    EXPECT_FALSE(loop->finished());
}

}  // namespace
}  // namespace difmix
