// A case file that cannot be read or written ends the session, whichever command meets the
// error: the loop stops with the one line main prints and exit status 2, and neither the VAR
// file nor the setup is changed by the command that failed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "difmix/cases/file_faults.h"
#include "difmix/ui/case_files.h"
#include "difmix/ui/main_loop_test_fixture.h"

namespace difmix {

void PrintTo(const Stop& stop, std::ostream* os) {
    *os << "{" << stop.exitStatus << ", \"" << stop.message << "\"}";
}

namespace {

using Op = FileFaults::Op;

// Keys as typed: Esc \x1b, ^N \x0e, ^R \x12, ^U \x15, ^W \x17, ^Y \x19.
struct FaultCase {
    const char* command;  // what the user does
    std::vector<Key> keys;
    Op op;
    int skip;          // operations of that kind that still succeed first
    const char* verb;  // of the message: "cannot <verb> <file>: <reason>"
    const char* file;  // in the working folder
    int error = EIO;
    // Where the failing step comes after a finished one: Save had rewritten the setup, a
    // switch had made the new VAR file (empty), fill-New-file had made its copy.
    bool setupRewritten = false;
    bool newFileMade = false;
};

std::vector<Key> keysOf(std::string_view text) {
    std::vector<Key> keys;
    for (char c : text) keys.push_back(charKey(static_cast<unsigned char>(c)));
    return keys;
}

class CaseFileFaults : public LoopTest {
  protected:
    // Two cases, the current one already stored as the sheet shows it, so that writing it again
    // changes no byte of the file.
    void startTwoCases() {
        startWithCases(2);
        ASSERT_EQ(writeCurrentCase(session->caseFiles(), session->console), std::nullopt);
        session->files.setFaults(&faults);
    }
    FileFaults faults;
};

TEST_F(CaseFileFaults, EveryCommandStopsTheSessionAndLeavesTheFilesAlone) {
    const Key pgUp = extendedKey(scan::kPgUp);
    const FaultCase cases[] = {
        {"next case: writing the current one",
         {pgUp},
         Op::Write,
         0,
         "write",
         "kqzstuff.var",
         ENOSPC},
        {"next case: reading it", {pgUp}, Op::Read, 0, "read", "kqzstuff.var"},
        {"save: the case", keysOf("\x1bS"), Op::Write, 0, "write", "kqzstuff.var", ENOSPC},
        {"save: the setup", keysOf("\x1bS"), Op::Write, 1, "write", "setup", ENOSPC},
        {"save: removing the backup", keysOf("\x1bS"), Op::Write, 2, "delete", "oldexn.va", EIO,
         true},
        {"discard",
         keysOf("\x1b"
                "Dx"),
         Op::Write, 0, "restore", "kqzstuff.var"},
        {"another VAR file: the setup", keysOf("\x17new.var\r"), Op::Write, 1, "write", "setup",
         ENOSPC, false, true},
        {"another VAR file: Esc reopens", keysOf("\x17\x1b"), Op::Open, 0, "open", "kqzstuff.var"},
        {"fill new file: reading a case", keysOf("\x0enew.var\rxxx1\r"), Op::Read, 0, "read",
         "kqzstuff.var"},
        {"fill new file: writing a case", keysOf("\x0enew.var\rxxx1\r"), Op::Write, 1, "write",
         "new.var", ENOSPC},
        {"fill new file: the current case again", keysOf("\x0enew.var\rxxx1\r"), Op::Read, 1,
         "read", "kqzstuff.var", EIO, false, true},
        {"configuration copy: reading",
         keysOf("\x12"
                "E1\r"),
         Op::Read, 0, "read", "kqzstuff.var"},
        {"configuration copy: writing",
         keysOf("\x12"
                "E1\r"),
         Op::Write, 1, "write", "kqzstuff.var", ENOSPC},
        {"configuration copy: the case again",
         keysOf("\x12"
                "E1\r"),
         Op::Read, 1, "read", "kqzstuff.var"},
        {"beget",
         keysOf("\x19"
                "B\r"),
         Op::Read, 0, "read", "kqzstuff.var"},
        {"UDF file", keysOf("\x19UW\r"), Op::Read, 0, "read", "kqzstuff.var"},
        {"model run", keysOf("\x15\rout.txt\r"), Op::Read, 0, "read", "kqzstuff.var"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.command);
        while (backend.keysLeft() > 0) backend.readKey();  // what the last round left unread
        loop.reset();
        session.reset();  // the folder is one session's at a time
        std::filesystem::remove(file("new.var"));
        startTwoCases();
        const std::string var = bytes("kqzstuff.var");
        const std::string setup = bytes("setup");
        faults = FileFaults{};
        faults.fail(c.op, c.error, c.skip);
        for (const Key& k : c.keys) backend.pushKey(k);
        for (int i = 0; i < 4; ++i) backend.pushChar('x');  // for any message on the way
        try {
            run();
        } catch (const HeadlessBackend::OutOfKeys&) {
            ADD_FAILURE() << "the session went on: " << session->screen.rowText(24);
            continue;
        }

        ASSERT_TRUE(loop->finished());
        const std::string reason =
            c.error == ENOSPC ? "No space left on device" : "Input/output error";
        EXPECT_EQ(loop->state().stop, (Stop{2, "cannot " + std::string(c.verb) + " " +
                                                   file(c.file).string() + ": " + reason}));
        EXPECT_EQ(bytes("kqzstuff.var"), var);
        if (c.setupRewritten)
            EXPECT_THAT(bytes("setup"), ::testing::StartsWith("kqzstuff.var\n1\n"));
        else
            EXPECT_EQ(bytes("setup"), setup);
        EXPECT_TRUE(std::filesystem::exists(file("oldexn.va")));
        EXPECT_EQ(std::filesystem::exists(file("new.var")), c.newFileMade);  // never half made
    }
}

TEST_F(CaseFileFaults, AVarFileTakenAwayUnderTheSheetStopsTheNextWrite) {
    // Written on, the session's records would go into a file no name leads to, and Save would
    // then remove the backup, the last copy of the cases.
    const Key pgUp = extendedKey(scan::kPgUp);
    struct Case {
        const char* what;
        bool replaced;  // by another file moved to its name, else removed
        std::vector<Key> keys;
    };
    const Case cases[] = {{"removed, next case", false, {pgUp}},
                          {"removed, save", false, keysOf("\x1bS")},
                          {"replaced, next case", true, {pgUp}},
                          {"replaced, save", true, keysOf("\x1bS")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        while (backend.keysLeft() > 0) backend.readKey();
        loop.reset();
        session.reset();
        std::filesystem::remove(file("kqzstuff.var"));  // the last round's replacement
        startTwoCases();
        const std::string setup = bytes("setup");
        const std::string backup = bytes("oldexn.va");
        std::filesystem::remove(file("kqzstuff.var"));
        const std::string other(kRecordSize, '\0');
        if (c.replaced) {
            std::ofstream(file("other.var"), std::ios::binary) << other;
            std::filesystem::rename(file("other.var"), file("kqzstuff.var"));
        }
        for (const Key& k : c.keys) backend.pushKey(k);
        for (int i = 0; i < 4; ++i) backend.pushChar('x');
        try {
            run();
        } catch (const HeadlessBackend::OutOfKeys&) {
            ADD_FAILURE() << "the session went on";
            continue;
        }
        ASSERT_TRUE(loop->finished());
        const std::string reason =
            c.replaced ? "another file has taken its name" : "No such file or directory";
        EXPECT_EQ(loop->state().stop,
                  (Stop{2, "cannot write " + file("kqzstuff.var").string() + ": " + reason}));
        EXPECT_EQ(bytes("setup"), setup);
        EXPECT_EQ(bytes("oldexn.va"), backup);
        if (c.replaced)
            EXPECT_EQ(bytes("kqzstuff.var"), other);
        else
            EXPECT_FALSE(std::filesystem::exists(file("kqzstuff.var")));
    }
}

TEST_F(CaseFileFaults, AStartUpThatCannotWriteTheSetupEndsBeforeTheSheet) {
    startTwoCases();
    loop.reset();
    session.reset();
    const std::string var = bytes("kqzstuff.var");
    const std::string setup = bytes("setup");
    Session again(backend, dir.path());
    again.files.setFaults(&faults);
    faults.fail(Op::Write, ENOSPC);
    backend.pushChar('x');  // the welcome screen
    EXPECT_EQ(runDifmix(again),
              (Stop{2, "cannot write " + file("setup").string() + ": No space left on device"}));
    EXPECT_EQ(bytes("kqzstuff.var"), var);
    EXPECT_EQ(bytes("setup"), setup);
}

}  // namespace
}  // namespace difmix
