#include "difmix/ui/work_file.h"

#include <gtest/gtest.h>

#include "difmix/base/keys.h"
#include "difmix/ui/main_loop_test_fixture.h"

namespace difmix {
namespace {

class WorkFile : public LoopTest {
  protected:
    bool shown(std::string_view text) const {
        for (const TextScreen& s : backend.screensAtKeys())
            if (s.rowText(24).find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(WorkFile, DownCyclesThroughTheVarFilesAndAFileOfPartRecordsIsRefused) {
    start();
    // b.var: two cases, the second with a title; junk.var: not whole records.
    cells().setTitle("first of b");
    session->files.writeCase(1, cells(), session->config, session->engine.previous());
    const std::string two = bytes("kqzstuff.var");
    writeFileBytes(file("b.var"), two);
    writeFileBytes(file("junk.var"), "12345");
    cells().setTitle("");
    typeCell(kQt, "4");  // to be written before the switch

    session->currentCell = kQt;
    backend.pushKey(ctrlKey('W'));
    backend.pushExtended(scan::kDown);  // b.var -> junk.var
    backend.pushChar('\r');
    backend.pushChar('x');              // "Probably not a VAR file"
    backend.pushChar('x');              // "Invalid file name"
    backend.pushExtended(scan::kDown);  // b.var again -> junk.var
    backend.pushExtended(scan::kDown);  // -> kqzstuff.var
    backend.pushExtended(scan::kDown);  // -> b.var (after the last, the first)
    backend.pushChar('\r');
    run();
    EXPECT_TRUE(shown("Input file name (or <\x19> to select .VAR files): "));
    EXPECT_TRUE(shown("Probably not a VAR file  <key>"));
    EXPECT_TRUE(shown("Invalid file name <key>"));
    bool noted = false;  // the short prompt only enters the notes history
    for (int n = 1; n <= kNoteSlots; ++n)
        noted = noted || session->console.notes().newest(n) == "Input file name: ";
    EXPECT_TRUE(noted);

    EXPECT_EQ(session->files.varFileName(), "b.var");
    EXPECT_EQ(bytes("setup"), "b.var\na\n");
    EXPECT_EQ(bytes("oldexn.va"), two);
    EXPECT_EQ(session->files.caseIndex(), 0);  // case 1 exists in b.var too
    // The case left behind was written to its own file.
    RecordBytes record;
    const std::string var = bytes("kqzstuff.var");
    std::copy(var.begin(), var.begin() + kRecordSize, record.begin());
    CellTable back;
    back.build();
    Config config;
    PreviousValues previous;
    ASSERT_EQ(decodeCase(record, back, config, previous), RecordStatus::Ok);
    EXPECT_EQ(back.text(kQt), "4");
}

TEST_F(WorkFile, ATypedNameOfAFileThatIsNoVarFileIsRefusedAndTheFileLeftAlone) {
    start();
    // One whole record and one byte more: not a VAR file, however close. A folder neither.
    const std::string nearly = bytes("kqzstuff.var") + "x";
    writeFileBytes(file("near.var"), nearly);
    std::filesystem::create_directory(file("box.var"));

    session->currentCell = kQt;
    backend.pushKey(ctrlKey('W'));
    backend.pushText("near.var");
    backend.pushChar('\r');
    backend.pushChar('x');  // "Probably not a VAR file"
    backend.pushChar('x');  // "Invalid file name"
    backend.pushText("box.var");
    backend.pushChar('\r');
    backend.pushChar('x');                  // "Invalid file name"
    backend.pushKey(charKey(keych::kEsc));  // give up: the file in use stays
    run();
    EXPECT_TRUE(shown("Probably not a VAR file  <key>"));
    int invalid = 0;
    for (const TextScreen& sc : backend.screensAtKeys())
        if (sc.rowText(24).starts_with("Invalid file name <key>")) ++invalid;
    EXPECT_EQ(invalid, 2);
    EXPECT_EQ(bytes("near.var"), nearly);
    EXPECT_TRUE(std::filesystem::is_directory(file("box.var")));
    EXPECT_EQ(session->files.varFileName(), "kqzstuff.var");
    EXPECT_EQ(records("kqzstuff.var"), 1);  // the case was written back, nothing added
}

TEST_F(WorkFile, ANewNameMakesANewVarFileAndEscKeepsTheFileInUse) {
    start();
    const std::string atStart = bytes("kqzstuff.var");
    typeCell(kQt, "8");
    session->currentCell = kQt;
    backend.pushKey(ctrlKey('W'));
    backend.pushKey(charKey(keych::kEsc));
    run();
    EXPECT_EQ(session->files.varFileName(), "kqzstuff.var");
    // The case was written, but Discard still goes back to the file as it was at start.
    EXPECT_NE(bytes("kqzstuff.var"), atStart);
    EXPECT_EQ(bytes("oldexn.va"), atStart);
    EXPECT_EQ(cells().text(kQt), "8");
    typeCell(kQt, "3");  // the file is open again: the case can still be written
    backend.pushKey(extendedKey(scan::kPgUp));
    run();
    EXPECT_EQ(records("kqzstuff.var"), 2);

    // A name with a folder in it is refused; then a new file.
    backend.pushKey(ctrlKey('W'));
    backend.pushText("../x.var");
    backend.pushChar('\r');
    backend.pushChar('x');  // "Invalid file name"
    backend.pushText("fresh.var");
    backend.pushChar('\r');
    run();
    EXPECT_TRUE(shown("Invalid file name <key>"));
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "x.var"));
    EXPECT_EQ(session->files.varFileName(), "fresh.var");
    EXPECT_EQ(records("fresh.var"), 1);  // the default case
    EXPECT_EQ(cells().text(kQt), "");
    EXPECT_EQ(session->files.caseIndex(), 0);
}

TEST_F(WorkFile, AFileWithACorruptedCaseEndsDifmixAfterSayingSo) {
    start();
    writeFileBytes(file("bad.var"), std::string(kRecordSize, '\x01'));  // no list terminator
    backend.pushKey(ctrlKey('W'));
    backend.pushText("bad.var");
    backend.pushChar('\r');
    backend.pushChar('x');
    backend.pushChar('x');
    run();
    EXPECT_TRUE(shown("Probable corrupted data file, check setup, and files."));
    EXPECT_TRUE(shown("SETUP should be deleted; program to terminate!"));
    EXPECT_TRUE(loop->finished());
    EXPECT_EQ(loop->state().stop, (Stop{kStoppedExitCode, ""}));
    EXPECT_EQ(bytes("bad.var"), std::string(kRecordSize, '\x01'));  // left as it was
}

}  // namespace
}  // namespace difmix
