// The judges of a run's answers: the range of cases and the destinations a run must not
// append to.
#include "difmix/run/dispatch_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "difmix/cases/case_record.h"
#include "testing/temp_dir.h"

namespace difmix {
namespace {

TEST(DispatchRules, RangeAnswers) {
    struct Case {
        const char* answer;
        int current, count;
        int last;
        bool invalid;
    };
    const Case cases[] = {
        {"5", 3, 5, 5, false},   {"3", 3, 5, 3, false},  {"9", 3, 5, 5, false},
        {"2", 3, 5, 3, true},    {"abc", 3, 5, 3, true}, {"", 3, 5, 3, true},
        {" 4 ", 3, 5, 4, false}, {"-1", 3, 5, 3, true},
    };
    for (const Case& c : cases) {
        const RangeAnswer r = rangeOf(c.answer, c.current, c.count);
        EXPECT_EQ(r.last, c.last) << c.answer;
        EXPECT_EQ(r.invalid, c.invalid) << c.answer;
    }
}

TEST(DispatchRules, DestinationsThatAppendingWouldRuin) {
    suite::TempDir dir("dispatch-rules");
    const std::string record(kRecordSize, '\x01');
    suite::writeFileBytes(dir / "OTHER.VAR", record + record);
    // A file an earlier run wrote begins with the sheet it recorded, banner in row 1.
    suite::writeFileBytes(dir / "RUN.TXT", std::string(26, ' ') +
                                               "QTM-K PROGRAM DIFMIX, Ed 3, 3/11/94" +
                                               std::string(kRecordSize - 61, ' '));
    suite::writeFileBytes(dir / "HALF.BIN", record.substr(0, 500));
    suite::writeFileBytes(dir / "EMPTY.TXT", "");
    std::filesystem::create_directory(dir / "SUB");
    // A link reaches the file it leads to: the setup by another name is still the setup.
    suite::writeFileBytes(dir / "setup", "kqzstuff.var\n");
    std::filesystem::create_symlink("setup", dir / "NOTES.TXT");
    struct Case {
        const char* name;
        bool ruined;
    };
    const Case cases[] = {
        {"KQZSTUFF.VAR", true},  // the VAR file in use, even before it exists
        {"setup", true},        {"NOTES.TXT", true}, {"oldexn.va", true},
        {"OTHER.VAR", true},  // whole records and no banner: another VAR file
        {"RUN.TXT", false},   // whole records' size but a run's text
        {"HALF.BIN", false},  // not whole records
        {"EMPTY.TXT", false},   {"NEW.TXT", false},  // not there yet
        {"SUB", false},                              // a directory is the destination's own refusal
        {"PRN", false},         {"", false},         // the screen
    };
    for (const Case& c : cases)
        EXPECT_EQ(ruinedByAppending(c.name, dir.path(), "KQZSTUFF.VAR"), c.ruined) << c.name;
}

}  // namespace
}  // namespace difmix
