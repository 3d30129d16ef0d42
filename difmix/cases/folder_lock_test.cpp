// The folder lock between processes: a second process is refused and told who holds the
// folder, and the folder is free again however the holder ended.
#include "difmix/cases/folder_lock.h"

#include <gtest/gtest.h>

#include "difmix/cases/lock_holder_test_support.h"
#include "testing/temp_dir.h"

namespace difmix {
namespace {

namespace fs = std::filesystem;

class FolderLockTest : public ::testing::Test {
  protected:
    suite::TempDir scratch{"difmix_lock"};
    fs::path dir = scratch.path();
};

TEST_F(FolderLockTest, ASecondProcessIsToldWhoHoldsTheFolder) {
    using End = LockHolder::End;
    for (const End end : {End::Release, End::ExitHolding, End::Killed}) {
        LockHolder holder(dir, end);
        ASSERT_GT(holder.pid(), 0);
        FolderLock mine;
        const FolderLock::Result refused = mine.acquire(dir);
        EXPECT_EQ(refused.status, FolderLock::Status::InUse) << static_cast<int>(end);
        EXPECT_EQ(refused.holder, holder.pid()) << static_cast<int>(end);
        EXPECT_FALSE(mine.held());
        holder.end();
        // Free again whether the holder let go, ended holding it or was killed.
        EXPECT_EQ(mine.acquire(dir).status, FolderLock::Status::Locked) << static_cast<int>(end);
        EXPECT_TRUE(fs::exists(dir / "difmix.lck"));
        mine.release();
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "difmix.lck"))) << static_cast<int>(end);
    }
}

TEST_F(FolderLockTest, ALinkAtTheLockNameIsNotFollowed) {
    fs::create_symlink(dir / "elsewhere", dir / "difmix.lck");
    FolderLock lock;
    const FolderLock::Result r = lock.acquire(dir);
    EXPECT_EQ(r.status, FolderLock::Status::Failed);
    EXPECT_NE(r.error.find("difmix.lck"), std::string::npos) << r.error;
    EXPECT_FALSE(fs::exists(dir / "elsewhere"));
}

}  // namespace
}  // namespace difmix
