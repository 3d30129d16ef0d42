// The session's files in a scratch folder: start-up, switching, Save, Discard, and what
// happens with damaged setup and VAR files.
#include "difmix/cases/workspace.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "difmix/cases/lock_holder_test_support.h"
#include "testing/temp_dir.h"

namespace difmix {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void spit(const fs::path& p, std::string_view s) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(s.data(), static_cast<std::streamsize>(s.size()));
}

class WorkspaceTest : public ::testing::Test {
  protected:
    // A VAR file of `n` default cases titled "case 1", "case 2", ...
    void makeVarFile(const std::string& name, int n) {
        CellTable t;
        t.build();
        std::string bytes;
        for (int i = 1; i <= n; ++i) {
            t.setTitle("case " + std::to_string(i));
            const RecordBytes r = encodeCase(t, Config{}, PreviousValues{});
            bytes.append(r.begin(), r.end());
        }
        spit(dir / name, bytes);
    }

    FileOutcome start() { return ws.startUp(table, config, previous); }

    suite::TempDir scratch{"difmix_cases"};
    const fs::path& dir = scratch.path();
    Workspace ws{"."};
    CellTable table;
    Config config;
    PreviousValues previous;
};

// The Workspace under test must look at the scratch folder.
#define USE_DIR() ws = Workspace(dir)

TEST_F(WorkspaceTest, FirstStartInAnEmptyFolderCreatesTheDefaultCase) {
    USE_DIR();
    ASSERT_TRUE(start().ok());
    EXPECT_EQ(fs::file_size(dir / "kqzstuff.var"), 1132u);
    EXPECT_EQ(slurp(dir / "setup"), "kqzstuff.var\na\n");
    EXPECT_EQ(slurp(dir / "oldexn.va"), slurp(dir / "kqzstuff.var"));
    EXPECT_EQ(ws.caseIndex(), 0);
    EXPECT_EQ(ws.startCell(), kPdep);
    EXPECT_EQ(table.independent(), (CellSet{2, 4, 9, 10, 11, 17, 18, 19, 23, 25, 87, 88}));
    EXPECT_EQ(table.outputVariables(), (CellSet{5, 7, 17, 104, 108}));
    // The stored record is the default case.
    CellTable back;
    back.build();
    Config c;
    PreviousValues p;
    RecordBytes r;
    ASSERT_FALSE(ws.varFile().readCase(0, r));
    ASSERT_EQ(decodeCase(r, back, c, p), RecordStatus::Ok);
    EXPECT_EQ(back.text(kSpc), "1000");
    EXPECT_EQ(back.title(), "");
    EXPECT_EQ(r[0], 7);  // empty title plus the flag characters
}

TEST_F(WorkspaceTest, SetupChoosesFileCaseCellAndOutputs) {
    USE_DIR();
    makeVarFile("my.var", 3);
    spit(dir / "setup", "my.var\r\n2\r\nqt\r\npdep\r\nbogus\r\nx\r\nend table\r\n");
    ASSERT_TRUE(start().ok());
    EXPECT_EQ(ws.varFileName(), "my.var");
    EXPECT_EQ(ws.caseIndex(), 1);
    EXPECT_EQ(table.title(), "case 2");
    EXPECT_EQ(ws.startCell(), kQt);
    EXPECT_EQ(table.outputVariables(), (CellSet{kPdep, kX}));
    EXPECT_EQ(slurp(dir / "setup"), "my.var\na\n");
    EXPECT_EQ(fs::file_size(dir / "oldexn.va"), 3 * 1132u);
}

TEST_F(WorkspaceTest, SetupWithoutACaseNumberOrCellOpensCaseOneOnCell87) {
    USE_DIR();
    makeVarFile("kqzstuff.var", 3);
    for (const char* setup : {"kqzstuff.var\na\n", "kqzstuff.var\n7\nnothing\n"}) {
        spit(dir / "setup", setup);
        ASSERT_TRUE(start().ok()) << setup;
        EXPECT_EQ(ws.caseIndex(), 0) << setup;
        EXPECT_EQ(table.title(), "case 1") << setup;
        EXPECT_EQ(ws.startCell(), kA) << setup;
        ws.closeVarFile();
    }
}

TEST_F(WorkspaceTest, StateOfTheCaseIsRestored) {
    USE_DIR();
    ASSERT_TRUE(start().ok());
    table.setText(kQt, "0.5");
    table.setValue(kQt, 0.5);
    table.setCellState(kQt, CellState::Independent);
    table.setText(kQ, "0.5");
    table.setCellState(kQ, CellState::Dependent);
    config.vexlor = 'V';
    previous[kT] = 15.0;
    ASSERT_FALSE(ws.writeCurrentCase(table, config, previous));
    ws.closeVarFile();

    Workspace again(dir);
    CellTable t;
    Config c;
    PreviousValues p;
    ASSERT_TRUE(again.startUp(t, c, p).ok());
    EXPECT_EQ(t.value(kQt), 0.5);
    EXPECT_TRUE(t.independent().contains(kQt));
    EXPECT_EQ(t.state(kQ), CellState::Empty);  // dependents are cleared, to be re-derived
    EXPECT_EQ(t.value(kQ), kSentinel);
    EXPECT_EQ(c.vexlor, 'V');
    EXPECT_EQ(p[kT], 15.0);
}

TEST_F(WorkspaceTest, ANonVarFileIsReportedAndNothingIsWritten) {
    USE_DIR();
    spit(dir / "kqzstuff.var", std::string(1133, 'x'));
    const std::string setup = "kqzstuff.var\n1\nqt\nend table\n";
    spit(dir / "setup", setup);
    const FileOutcome o = start();
    EXPECT_EQ(o.kind, FileOutcome::Kind::NotVarFile);
    EXPECT_EQ(o.messages, std::vector<std::string>{"Probably not a VAR file  ~<key~>"});
    EXPECT_EQ(slurp(dir / "kqzstuff.var"), std::string(1133, 'x'));
    EXPECT_EQ(slurp(dir / "setup"), setup);
    EXPECT_FALSE(fs::exists(dir / "oldexn.va"));
}

TEST_F(WorkspaceTest, ACorruptedRecordGivesTheTwoMessages) {
    USE_DIR();
    std::string bytes(1132, '\0');
    for (int k = 0; k < 70; ++k) bytes[62 + 14 * k] = 5;  // no entry ends the list
    spit(dir / "kqzstuff.var", bytes);
    const FileOutcome o = start();
    EXPECT_EQ(o.kind, FileOutcome::Kind::Corrupted);
    EXPECT_EQ(o.messages,
              (std::vector<std::string>{"Probable corrupted data file, check setup, and files.",
                                        "SETUP should be deleted; program to terminate!"}));
    EXPECT_EQ(slurp(dir / "kqzstuff.var"), bytes);
}

TEST_F(WorkspaceTest, AFileErrorIsOneLineNamingTheFile) {
    fs::create_directory(dir / "kqzstuff.var");
    const fs::path cwd = fs::current_path();
    fs::current_path(dir);
    Workspace here(".");
    const FileOutcome o = here.startUp(table, config, previous);
    fs::current_path(cwd);
    EXPECT_EQ(o.kind, FileOutcome::Kind::Failed);
    EXPECT_EQ(o.messages, std::vector<std::string>{"cannot open kqzstuff.var: Is a directory"});
}

// The setup file is cut to its running form only once the VAR file is open: a VAR file that
// cannot be opened or created must not cost the saved case, cell and output variables.
TEST_F(WorkspaceTest, AVarFileThatCannotBeOpenedLeavesTheSetupAsItWas) {
    USE_DIR();
    fs::create_directory(dir / "folder.var");
    for (const char* name : {"folder.var", "nofolder/x.var"}) {
        const std::string setup = std::string(name) + "\n2\nqt\npdep\ndil\nend table\n";
        spit(dir / "setup", setup);
        const FileOutcome o = start();
        EXPECT_EQ(o.kind, FileOutcome::Kind::Failed) << name;
        EXPECT_EQ(slurp(dir / "setup"), setup) << name;
        EXPECT_FALSE(fs::exists(dir / "oldexn.va")) << name;
    }
}

// A second DIFMIX in the same folder stops before it touches a file, naming the process that
// has the folder; the folder is its own again once that one has ended.
TEST_F(WorkspaceTest, AFolderInUseIsLeftAlone) {
    USE_DIR();
    makeVarFile("kqzstuff.var", 2);
    const std::string setup = "kqzstuff.var\n2\nqt\nend table\n";
    spit(dir / "setup", setup);
    const std::string var = slurp(dir / "kqzstuff.var");
    LockHolder other(dir, LockHolder::End::Release);
    const FileOutcome o = start();
    EXPECT_EQ(o.kind, FileOutcome::Kind::InUse);
    EXPECT_EQ(o.messages,
              std::vector<std::string>{"This folder is in use by another DIFMIX (process " +
                                       std::to_string(other.pid()) + ")  ~<key~>"});
    EXPECT_EQ(slurp(dir / "setup"), setup);
    EXPECT_TRUE(slurp(dir / "kqzstuff.var") == var);
    EXPECT_FALSE(fs::exists(dir / "oldexn.va"));
    other.end();
    ASSERT_TRUE(start().ok());
    EXPECT_EQ(ws.caseIndex(), 1);
}

// The lock file is never a VAR file: the session removes it when it ends.
TEST_F(WorkspaceTest, TheLockFileIsNoVarFileName) {
    USE_DIR();
    ASSERT_TRUE(start().ok());
    EXPECT_EQ(ws.checkVarFileName("difmix.lck"), Workspace::NameCheck::Invalid);
    ws = Workspace(dir);
    EXPECT_FALSE(fs::exists(dir / "difmix.lck"));  // the old session's lock went with it
}

TEST_F(WorkspaceTest, AnEmptyVarFileGetsTheDefaultCase) {
    USE_DIR();
    spit(dir / "kqzstuff.var", "");
    ASSERT_TRUE(start().ok());
    EXPECT_EQ(fs::file_size(dir / "kqzstuff.var"), 1132u);
    EXPECT_EQ(ws.caseCount(), 1);
}

TEST_F(WorkspaceTest, ThreeHundredRecordsAreCopiedWholeToTheBackup) {
    USE_DIR();
    makeVarFile("kqzstuff.var", 300);
    ASSERT_TRUE(start().ok());
    EXPECT_EQ(slurp(dir / "oldexn.va"), slurp(dir / "kqzstuff.var"));
    EXPECT_EQ(fs::file_size(dir / "oldexn.va"), 300 * 1132u);
}

// The backup is a new file: a link planted by its name, or a second name of another file,
// is replaced, and the file it leads to is not overwritten.
TEST_F(WorkspaceTest, TheBackupNeverWritesThroughWhatIsAtItsName) {
    USE_DIR();
    makeVarFile("kqzstuff.var", 2);
    const fs::path victim = dir / "victim";
    for (const bool symbolic : {true, false}) {
        spit(victim, "keep me");
        if (symbolic)
            fs::create_symlink(victim, dir / "oldexn.va");
        else
            fs::create_hard_link(victim, dir / "oldexn.va");
        ASSERT_TRUE(start().ok()) << symbolic;
        EXPECT_TRUE(slurp(victim) == "keep me") << symbolic;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "oldexn.va"))) << symbolic;
        EXPECT_EQ(slurp(dir / "oldexn.va"), slurp(dir / "kqzstuff.var")) << symbolic;
        ws.closeVarFile();
        fs::remove(dir / "oldexn.va");
    }
}

TEST_F(WorkspaceTest, SaveWritesTheFullSetupAndDeletesTheBackup) {
    USE_DIR();
    makeVarFile("kqzstuff.var", 2);
    spit(dir / "setup", "kqzstuff.var\n2\nqt\n");
    ASSERT_TRUE(start().ok());
    table.setTitle("edited");
    table.outputVariables() = CellSet{kPdep, depthCell(1), kDil, kX};
    ASSERT_FALSE(ws.saveAndQuit(table, config, previous, kFard));
    EXPECT_EQ(slurp(dir / "setup"), "kqzstuff.var\n2\nfard\npdep\n d1\ndil\nx\nend table\n");
    EXPECT_FALSE(fs::exists(dir / "oldexn.va"));
    EXPECT_FALSE(fs::exists(dir / "setup.new"));
    // The saved setup reads back to the same state.
    Workspace again(dir);
    CellTable t;
    Config c;
    PreviousValues p;
    ASSERT_TRUE(again.startUp(t, c, p).ok());
    EXPECT_EQ(again.caseIndex(), 1);
    EXPECT_EQ(t.title(), "edited");
    EXPECT_EQ(again.startCell(), kFard);
    EXPECT_EQ(t.outputVariables(), (CellSet{kPdep, depthCell(1), kDil, kX}));
}

TEST_F(WorkspaceTest, SaveNamesQtForACellOffTheSheet) {
    USE_DIR();
    ASSERT_TRUE(start().ok());
    ASSERT_FALSE(ws.saveAndQuit(table, config, previous, kOn));
    EXPECT_EQ(slurp(dir / "setup"), "kqzstuff.var\n1\nqt\npdep\ndia\nechi\ndil\nx\nend table\n");
}

TEST_F(WorkspaceTest, DiscardPutsTheBackupInPlaceOfTheVarFile) {
    USE_DIR();
    makeVarFile("kqzstuff.var", 2);
    ASSERT_TRUE(start().ok());
    const std::string before = slurp(dir / "kqzstuff.var");
    table.setTitle("changed");
    ASSERT_FALSE(ws.writeCase(2, table, config, previous));  // a new case appended
    ASSERT_EQ(ws.caseCount(), 3);
    ASSERT_FALSE(ws.discardAndQuit());
    EXPECT_EQ(slurp(dir / "kqzstuff.var"), before);
    EXPECT_FALSE(fs::exists(dir / "oldexn.va"));
    EXPECT_EQ(slurp(dir / "setup"), "kqzstuff.var\na\n");
}

TEST_F(WorkspaceTest, DiscardWithoutABackupKeepsTheVarFile) {
    USE_DIR();
    ASSERT_TRUE(start().ok());
    fs::remove(dir / "oldexn.va");
    const auto e = ws.discardAndQuit();
    ASSERT_TRUE(e);
    // The message names the file that is missing, not the one that is there.
    EXPECT_EQ(e->message, "cannot restore " + (dir / "kqzstuff.var").string() + ": " +
                              (dir / "oldexn.va").string() + ": No such file or directory");
    EXPECT_EQ(fs::file_size(dir / "kqzstuff.var"), 1132u);
}

// A VAR file only its owner may read stays so: its backup is no more open to others while the
// session runs, and the file that Discard puts in its place has the same mode.
TEST_F(WorkspaceTest, ThePrivateModeOfTheVarFileSurvivesItsBackupAndDiscard) {
    USE_DIR();
    makeVarFile("kqzstuff.var", 1);
    const fs::perms owner = fs::perms::owner_read | fs::perms::owner_write;
    fs::permissions(dir / "kqzstuff.var", owner);
    ASSERT_TRUE(start().ok());
    EXPECT_EQ(fs::status(dir / "oldexn.va").permissions() & fs::perms::all, owner);
    ASSERT_FALSE(ws.discardAndQuit());
    EXPECT_EQ(fs::status(dir / "kqzstuff.var").permissions() & fs::perms::all, owner);
}

// A VAR file the user reaches through a symbolic link (or a chain of them) is restored in
// the file the link leads to; the link stays a link.
TEST_F(WorkspaceTest, DiscardRestoresThroughALinkIntoTheFileItPointsTo) {
    USE_DIR();
    fs::create_directory(dir / "real");
    makeVarFile("real/data.var", 2);
    const std::string before = slurp(dir / "real/data.var");
    fs::create_symlink("real/data.var", dir / "middle.var");
    fs::create_symlink("middle.var", dir / "kqzstuff.var");
    ASSERT_TRUE(start().ok());
    table.setTitle("work to throw away");
    ASSERT_FALSE(ws.writeCase(0, table, config, previous));
    ASSERT_FALSE(ws.writeCase(2, table, config, previous));
    ASSERT_NE(slurp(dir / "real/data.var"), before);
    ASSERT_FALSE(ws.discardAndQuit());
    EXPECT_TRUE(fs::is_symlink(dir / "kqzstuff.var"));
    EXPECT_EQ(fs::read_symlink(dir / "kqzstuff.var"), "middle.var");
    EXPECT_TRUE(fs::is_symlink(dir / "middle.var"));
    EXPECT_TRUE(slurp(dir / "real/data.var") == before);
    EXPECT_FALSE(fs::exists(dir / "oldexn.va"));
}

TEST_F(WorkspaceTest, CheckingTypedVarFileNames) {
    USE_DIR();
    makeVarFile("good.var", 1);
    spit(dir / "bad.var", "abc");
    spit(dir / "UPPER.VAR", "");
    spit(dir / "notes.txt", "");
    fs::create_directory(dir / "folder.var");
    struct Case {
        const char* name;
        Workspace::NameCheck expected;
    };
    const Case cases[] = {
        {"good.var", Workspace::NameCheck::Existing},
        {"new.var", Workspace::NameCheck::New},
        {"bad.var", Workspace::NameCheck::NotVarFile},
        {"", Workspace::NameCheck::Invalid},
        {"oldexn.va", Workspace::NameCheck::Invalid},
        {"setup", Workspace::NameCheck::Invalid},
        {"folder.var", Workspace::NameCheck::Invalid},
        {"nofolder/x.var", Workspace::NameCheck::Invalid},
    };
    for (const Case& c : cases) EXPECT_EQ(ws.checkVarFileName(c.name), c.expected) << c.name;
    EXPECT_FALSE(fs::exists(dir / "new.var"));  // only tried
    EXPECT_EQ(ws.varFileNames(), (std::vector<std::string>{"UPPER.VAR", "bad.var", "good.var"}));
}

TEST_F(WorkspaceTest, SwitchingKeepsTheCaseIndexWhenTheFileHasIt) {
    USE_DIR();
    makeVarFile("kqzstuff.var", 3);
    makeVarFile("three.var", 3);
    makeVarFile("one.var", 1);
    spit(dir / "setup", "kqzstuff.var\n3\nqt\nqt\nend table\n");
    ASSERT_TRUE(start().ok());
    ASSERT_EQ(ws.caseIndex(), 2);
    EXPECT_EQ(table.outputVariables(), (CellSet{kQt}));

    ASSERT_FALSE(ws.writeCurrentCase(table, config, previous));
    ws.closeVarFile();
    ASSERT_TRUE(ws.switchTo("three.var", table, config, previous).ok());
    EXPECT_EQ(ws.caseIndex(), 2);
    EXPECT_EQ(table.title(), "case 3");
    EXPECT_EQ(table.outputVariables(), (CellSet{5, 7, 17, 104, 108}));
    EXPECT_EQ(slurp(dir / "setup"), "three.var\na\n");
    EXPECT_EQ(slurp(dir / "oldexn.va"), slurp(dir / "three.var"));

    ASSERT_TRUE(ws.switchTo("one.var", table, config, previous).ok());
    EXPECT_EQ(ws.caseIndex(), 0);
    table.setText(kHalt, "50");
    table.setValue(kHalt, 50);
    table.setCellState(kHalt, CellState::Independent);
    previous[kU] = 1.0;
    ASSERT_TRUE(ws.switchTo("fresh.var", table, config, previous).ok());
    EXPECT_EQ(fs::file_size(dir / "fresh.var"), 1132u);
    EXPECT_EQ(table.title(), "");
    EXPECT_EQ(table.independent(), (CellSet{2, 4, 9, 10, 11, 17, 18, 19, 23, 25, 87, 88}));
    EXPECT_EQ(previous[kU], kSentinel);
}

TEST(VarFile, WritesOnlyWholeRecordsAtOrBeforeTheEnd) {
    const suite::TempDir scratch("difmix_var");
    const fs::path& dir = scratch.path();
    VarFile f;
    EXPECT_EQ(f.open(dir / "a.var", false), VarFile::OpenStatus::Missing);
    ASSERT_EQ(f.open(dir / "a.var", true), VarFile::OpenStatus::Opened);
    RecordBytes r{};
    r[0] = 1;
    EXPECT_FALSE(f.writeCase(0, r));
    r[0] = 2;
    EXPECT_FALSE(f.writeCase(1, r));
    EXPECT_TRUE(f.writeCase(3, r));  // would leave a hole
    EXPECT_TRUE(f.writeCase(-1, r));
    const auto full = f.writeCase(kMaxCases, r);  // record indexes are 16-bit
    ASSERT_TRUE(full);
    EXPECT_NE(full->message.find("at most 32768 cases"), std::string::npos);
    r[0] = 3;
    EXPECT_FALSE(f.writeCase(0, r));  // in place
    EXPECT_EQ(f.caseCount(), 2);
    RecordBytes back{};
    ASSERT_FALSE(f.readCase(0, back));
    EXPECT_EQ(back[0], 3);
    ASSERT_FALSE(f.readCase(1, back));
    EXPECT_EQ(back[0], 2);
    EXPECT_TRUE(f.readCase(2, back));
    EXPECT_TRUE(f.truncate(3));
    ASSERT_FALSE(f.truncate(1));  // purge after the first case
    EXPECT_EQ(f.caseCount(), 1);
    ASSERT_FALSE(f.readCase(0, back));
    EXPECT_EQ(back[0], 3);
    EXPECT_FALSE(f.writeCase(1, r));
    // Something else grew the file by a byte: it is no longer written to.
    {
        std::ofstream out(dir / "a.var", std::ios::binary | std::ios::app);
        out.put('x');
    }
    EXPECT_TRUE(f.writeCase(0, r));
    EXPECT_EQ(fs::file_size(dir / "a.var"), 2 * 1132u + 1);  // truncated to 1, appended 1
    f.close();
    EXPECT_EQ(f.open(dir / "a.var", false), VarFile::OpenStatus::NotVarFile);
    EXPECT_FALSE(f.isOpen());
}

TEST(VarFile, WritesNothingOnceItsNameLeadsElsewhere) {
    // The descriptor would still take the records, into a file no name leads to any more.
    const suite::TempDir scratch("difmix_var");
    const fs::path& dir = scratch.path();
    RecordBytes r{};
    r[0] = 5;
    {
        VarFile f;
        ASSERT_EQ(f.open(dir / "gone.var", true), VarFile::OpenStatus::Opened);
        ASSERT_FALSE(f.writeCase(0, r));
        fs::remove(dir / "gone.var");
        const auto e = f.writeCase(0, r);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->message,
                  "cannot write " + (dir / "gone.var").string() + ": No such file or directory");
        EXPECT_TRUE(f.truncate(0));
    }
    {
        VarFile f;
        ASSERT_EQ(f.open(dir / "moved.var", true), VarFile::OpenStatus::Opened);
        ASSERT_FALSE(f.writeCase(0, r));
        const std::string other(kRecordSize, '\7');
        spit(dir / "other.var", other);
        fs::rename(dir / "other.var", dir / "moved.var");
        const auto e = f.writeCase(1, r);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->message, "cannot write " + (dir / "moved.var").string() +
                                  ": another file has taken its name");
        EXPECT_TRUE(f.truncate(0));
        EXPECT_EQ(slurp(dir / "moved.var"), other);
    }
}

TEST(VarFile, WritesNothingOnceTheUserMadeItReadOnly) {
    // The open descriptor could still write; the file's mode says it must not. The super-user
    // may write any file, so the child that tries is an ordinary user.
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
            std::string report = "cannot make the file";
            {
                const suite::TempDir scratch("difmix_var");
                const fs::path path = scratch.path() / "ro.var";
                VarFile f;
                RecordBytes r{};
                if (f.open(path, true) == VarFile::OpenStatus::Opened && !f.writeCase(0, r)) {
                    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
                    r[0] = 9;
                    const auto w = f.writeCase(0, r);
                    const auto t = f.truncate(0);
                    report = "[" + (w ? w->message : "") + "] [" + (t ? t->message : "") +
                             "] size " + std::to_string(fs::file_size(path)) + " first " +
                             std::to_string(static_cast<int>(slurp(path)[0]));
                }
            }  // the folder goes before the child ends
            std::fprintf(stderr, "%s\n", report.c_str());
            ::_exit(0);
        },
        ::testing::ExitedWithCode(0),
        "\\[cannot write .*/ro.var: Permission denied\\] \\[cannot truncate .*/ro.var: "
        "Permission denied\\] size 1132 first 0");
}

TEST(VarFile, ReadOnlyReadsButNeverChangesTheFile) {
    const suite::TempDir scratch("difmix_var");
    const fs::path& dir = scratch.path();
    std::string bytes(2 * kRecordSize, '\0');
    bytes[kRecordSize] = 7;  // first byte of case 2
    spit(dir / "b.var", bytes);

    VarFile f;
    ASSERT_EQ(f.openReadOnly(dir / "b.var", "b.var"), VarFile::OpenStatus::Opened);
    EXPECT_TRUE(f.isReadOnly());
    EXPECT_EQ(f.caseCount(), 2);
    RecordBytes r{};
    ASSERT_FALSE(f.readCase(1, r));
    EXPECT_EQ(r[0], 7);
    // Messages name the file as the user gave it, not by its full path.
    const auto write = f.writeCase(0, r);
    ASSERT_TRUE(write);
    EXPECT_EQ(write->message, "cannot write b.var: opened for reading only");
    EXPECT_TRUE(f.writeCase(2, r));  // no append either
    EXPECT_TRUE(f.truncate(0));
    EXPECT_EQ(f.readCase(2, r)->message, "cannot read b.var: no case 3");
    EXPECT_EQ(slurp(dir / "b.var"), bytes);

    // A later read-write open of the same object is an ordinary one again.
    ASSERT_EQ(f.open(dir / "b.var", false), VarFile::OpenStatus::Opened);
    EXPECT_FALSE(f.isReadOnly());
    EXPECT_FALSE(f.writeCase(0, r));

    // Refusals, none of which may block (a FIFO opened for reading alone would wait for a
    // writer).
    fs::create_directory(dir / "sub.var");
    ASSERT_EQ(::mkfifo((dir / "pipe.var").c_str(), 0644), 0);
    spit(dir / "odd.var", "x");
    struct Case {
        const char* name;
        VarFile::OpenStatus status;
        const char* message;
    };
    const Case cases[] = {
        {"none.var", VarFile::OpenStatus::Missing,
         "cannot open none.var: No such file or directory"},
        {"sub.var", VarFile::OpenStatus::Failed, "cannot open sub.var: Is a directory"},
        {"pipe.var", VarFile::OpenStatus::Failed, "cannot open pipe.var: not a regular file"},
        {"odd.var", VarFile::OpenStatus::NotVarFile, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(f.openReadOnly(dir / c.name, c.name), c.status) << c.name;
        EXPECT_FALSE(f.isOpen()) << c.name;
        if (*c.message != '\0') {
            EXPECT_EQ(f.error().message, c.message) << c.name;
        }
    }
    EXPECT_EQ(slurp(dir / "odd.var"), "x");
}

}  // namespace
}  // namespace difmix
