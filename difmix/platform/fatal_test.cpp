/*
 * Runs the exit in a child process, so the hook and the exit leave the test runner alone; one
 * pattern spans both lines and so checks their order.
 */
#include "difmix/platform/fatal.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace difmix {
namespace {

void cleanupMarker() {
    std::fputs("terminal restored\n", stderr);
}

TEST(FatalExit, RunsTheCleanupFirstThenPrintsOneLineAndExitsWith2) {
    EXPECT_EXIT(
        {
            setFatalCleanup(&cleanupMarker);
            fatalExit("cannot write kqzstuff.var: No space left on device");
        },
        ::testing::ExitedWithCode(2),
        "terminal restored\ndifmix: cannot write kqzstuff.var: No space left on device\n");
}

}  // namespace
}  // namespace difmix
