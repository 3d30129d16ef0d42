/*
 * Checks which attributes result from each display kind and from video files that are missing,
 * overlong or too short.
 */
#include "difmix/ui/widgets/video.h"

#include "difmix/ui/widgets/console_test_fixture.h"

namespace difmix {
namespace {

TEST(VideoSetup, DefaultsByDisplayKind) {
    TempDir dir;
    TextScreen s;
    EXPECT_EQ(setUpVideo(s, dir.path()), (VideoSetup{DisplayKind::Colour, true, 3, 31, 15}));
    s.setDisplayKind(DisplayKind::Monochrome);
    writeFileBytes(dir.path() / "video,dfg", "\x01\x02\x03");  // not used in monochrome
    EXPECT_EQ(setUpVideo(s, dir.path()), (VideoSetup{DisplayKind::Monochrome, false, 7, 112, 15}));
}

TEST(VideoSetup, ColourFileGivesNormalHighlightReverseInThatOrder) {
    TempDir dir;
    TextScreen s;
    // Three different values expose any swap of highlight and reverse; the fourth byte must be
    // ignored.
    writeFileBytes(dir.path() / "video,dfg", "\x1E\x4F\x70\x99");
    const VideoSetup v = setUpVideo(s, dir.path());
    EXPECT_EQ(v.normal, 0x1E);
    EXPECT_EQ(v.highlight, 0x4F);
    EXPECT_EQ(v.reverse, 0x70);
    writeFileBytes(dir.path() / "video,dfg", "\x1E\x4F");  // too short: the defaults
    // Even the two bytes that were present are dropped, so no mixture of file and defaults arises.
    EXPECT_EQ(setUpVideo(s, dir.path()), VideoSetup{});
}

}  // namespace
}  // namespace difmix
