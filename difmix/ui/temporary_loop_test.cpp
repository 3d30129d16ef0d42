#include "difmix/ui/temporary_loop.h"

#include "difmix/ui/console_test_fixture.h"
#include "difmix/ui/session.h"
#include "difmix/ui/startup.h"

namespace difmix {
namespace {

TEST(TemporaryLoop, ListsTheCaseAndQuitsOnlyThroughTheDialogue) {
    TempDir dir;
    HeadlessBackend backend;
    Session session(backend, dir.path());
    backend.pushChar('x');         // welcome
    backend.pushChar('a');         // ignored
    backend.pushKey(charKey(27));  // quit dialogue ...
    backend.pushKey(charKey(27));  // ... and back
    backend.pushKey(charKey(27));
    backend.pushChar('S');
    EXPECT_EQ(runDifmix(session), 0);
    EXPECT_EQ(backend.keysLeft(), 0u);
    const TextScreen& list = backend.screensAtKeys().at(1);
    EXPECT_EQ(list.text(64, 1, 12), "Case: 1 of 1");
    // Cell 2 (np, default text "1") is typed: yellow; cell 1 (qt) is empty: white.
    EXPECT_EQ(list.text(17, 3, 16), "np   1          ");
    EXPECT_EQ(list.attrAt(22, 3), makeAttr(colour::kYellow, colour::kBlack));
    EXPECT_EQ(list.text(1, 3, 16), "qt              ");
    EXPECT_EQ(list.attrAt(1, 3), makeAttr(colour::kWhite, colour::kBlack));
    EXPECT_EQ(list.text(1, 25, 33), "Quit: <esc>.  FILE: kqzstuff.var;");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "oldexn.va"));
}

}  // namespace
}  // namespace difmix
