// Long random key sequences fed to the whole program on the headless backend: DIFMIX must
// never crash or hang, and every VAR file it leaves behind must be a whole number of valid
// records, whatever the user typed and however the session ended.
#include <gtest/gtest.h>

#include <random>

#include "difmix/base/keys.h"
#include "difmix/cases/case_record.h"
#include "difmix/sheetview/sheet_screen.h"
#include "difmix/ui/session.h"
#include "difmix/ui/startup.h"
#include "difmix/ui/widgets/console_test_fixture.h"

namespace difmix {
namespace {

// Ends the session as soon as the keys are used up, instead of after the long wait with which
// the headless backend catches a test that forgot a key.
class ScriptBackend : public HeadlessBackend {
  public:
    bool keyWaiting() override {
        if (keysLeft() == 0) throw OutOfKeys();
        return HeadlessBackend::keyWaiting();
    }
};

// Keys a user might press, the ones that leave DIFMIX rare so that sessions are long.
Key randomKey(std::mt19937& rng) {
    static constexpr std::string_view kTyped = "0123456789.-e,+ax/SDsdpn ";
    static constexpr unsigned char kExtended[] = {
        scan::kUp,  scan::kDown, scan::kLeft, scan::kRight, scan::kHome, scan::kPgUp,
        scan::kEnd, scan::kPgDn, scan::kDel,  scan::kF1,    scan::kF2,   scan::kBackspace};
    const int kind = std::uniform_int_distribution<int>(0, 99)(rng);
    if (kind < 45)
        return charKey(static_cast<unsigned char>(
            kTyped[std::uniform_int_distribution<std::size_t>(0, kTyped.size() - 1)(rng)]));
    if (kind < 60) return charKey('\r');
    if (kind < 80)
        return charKey(static_cast<unsigned char>(std::uniform_int_distribution<int>(1, 26)(rng)));
    if (kind < 99)
        return extendedKey(kExtended[std::uniform_int_distribution<std::size_t>(
            0, std::size(kExtended) - 1)(rng)]);
    return charKey(keych::kEsc);
}

// Every file DIFMIX may have written cases into.
void expectWholeValidVarFiles(const std::filesystem::path& dir, unsigned seed, int session) {
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name == "setup" || name == "dumpall") continue;
        const std::string bytes = readFileBytes(entry.path());
        // A model run's output file starts with the dump of the sheet it ran from.
        if (bytes.substr(0, 200).find(kBanner) != std::string::npos) continue;
        ASSERT_EQ(bytes.size() % kRecordSize, 0u)
            << name << " seed " << seed << " session " << session;
        for (std::size_t at = 0; at < bytes.size(); at += kRecordSize) {
            RecordBytes record;
            std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                      bytes.begin() + static_cast<std::ptrdiff_t>(at + kRecordSize),
                      record.begin());
            CellTable table;
            table.build();
            Config config;
            PreviousValues previous;
            EXPECT_EQ(decodeCase(record, table, config, previous), RecordStatus::Ok)
                << name << " record " << at / kRecordSize << " seed " << seed;
        }
    }
}

TEST(RandomKeys, NeverCrashAndLeaveEveryVarFileWhole) {
    constexpr int kKeysPerSeed = 12000;
    constexpr int kKeysPerSession = 400;
    for (unsigned seed : {1u, 2u, 3u}) {
        TempDir dir;
        std::mt19937 rng(seed);
        int sessions = 0;
        for (int used = 0; used < kKeysPerSeed; used += kKeysPerSession) {
            ScriptBackend backend;
            Session session(backend, dir.path());
            backend.pushChar('x');  // the welcome screen
            for (int i = 0; i < kKeysPerSession; ++i) backend.pushKey(randomKey(rng));
            try {
                runDifmix(session);
            } catch (const HeadlessBackend::OutOfKeys&) {
                // The script ended in the middle of the session: as if the power went off.
            }
            ++sessions;
            expectWholeValidVarFiles(dir.path(), seed, sessions);
            if (HasFatalFailure()) return;
        }
        EXPECT_GT(sessions, 1);
    }
}

// Typing into cells, moving on and answering conflict questions: the keys of a user who types
// ahead of the screen. Derive all after an edit shows notes, each with a pause for reading.
Key editingKey(std::mt19937& rng) {
    const int kind = std::uniform_int_distribution<int>(0, 99)(rng);
    if (kind < 45)
        return charKey(
            static_cast<unsigned char>('0' + std::uniform_int_distribution<int>(0, 9)(rng)));
    if (kind < 55) return charKey('D');
    if (kind < 75) return charKey(keych::kEnter);
    if (kind < 85) return charKey(24);  // ^X: cell down
    if (kind < 92) return charKey(5);   // ^E: cell up
    return charKey(keych::kBackspace);
}

// The pauses of the notes are for reading them; keys already typed end them at once, so a
// backlog of typed-ahead keys drains in the time the work takes. (Each of these sessions once
// spent seven to ten minutes in the pauses of its notes before it read the Esc.)
TEST(RandomKeys, TypedAheadKeysAreNotHeldUpByThePausesOfNotes) {
    for (unsigned seed : {1u, 2u, 3u}) {
        TempDir dir;
        std::mt19937 rng(seed);
        ScriptBackend backend;
        Session session(backend, dir.path());
        backend.pushChar('x');  // the welcome screen
        for (int i = 0; i < 2000; ++i) backend.pushKey(editingKey(rng));
        backend.pushKey(charKey(keych::kEsc));
        backend.pushChar('S');
        EXPECT_EQ(runDifmix(session), (Stop{0, ""})) << seed;
        EXPECT_LT(backend.elapsedMs(), 1000) << seed;
        EXPECT_EQ(backend.keysLeft(), 0u) << seed;
    }
}

}  // namespace
}  // namespace difmix
