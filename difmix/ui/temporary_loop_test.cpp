#include "difmix/ui/temporary_loop.h"

#include "difmix/ui/console_test_fixture.h"
#include "difmix/ui/session.h"
#include "difmix/ui/startup.h"

namespace difmix {
namespace {

TEST(TemporaryLoop, ShowsTheCaseAndQuitsOnlyThroughTheDialogue) {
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
    const TextScreen& sheet = backend.screensAtKeys().at(1);
    EXPECT_EQ(sheet.text(64, 1, 16), "Case:   1 of   1");
    EXPECT_EQ(sheet.text(2, 3, 39), " tot flow   # ports port flow   spacing");
    EXPECT_EQ(sheet.text(31, 4, 10), "      1000");  // the default spacing, typed: yellow
    EXPECT_EQ(sheet.attrAt(40, 4), makeAttr(colour::kYellow, colour::kBlack));
    EXPECT_NE(sheet.rowText(25).find("FILE: kqzstuff.var;"), std::string::npos);
    // After Esc and Esc the case is shown again before the second question.
    EXPECT_EQ(backend.screensAtKeys().at(3).text(2, 3, 9), " tot flow");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "oldexn.va"));
}

}  // namespace
}  // namespace difmix
