/*
 * Checks the lock that lets one holder at a time use a data folder. Take() has three outcomes: a
 * lock, a folder already held with the holder's process id, or a problem in words. The lock lasts
 * as long as the returned object, and the file beside it only tells others who holds it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "platform/save/DataDirLock.h"
#include "platform/save/SaveTestDir.h"

namespace platform {
namespace {

using DataDirLockTest = test::SaveTestDir;

TEST_F(DataDirLockTest, OneHolderAtATimeAndTheSecondLearnsWho) {
    DataDirLock::Result first = DataDirLock::Take(dir_ / "data");
    ASSERT_TRUE(first.lock) << first.problem;
    EXPECT_FALSE(first.held);

    const DataDirLock::Result second = DataDirLock::Take(dir_ / "data");
    EXPECT_FALSE(second.lock);
    EXPECT_TRUE(second.held);
    // Both attempts come from this process, so it is its own rival here.
    EXPECT_EQ(second.holder, getpid());
    EXPECT_TRUE(second.problem.empty());

    // Letting go of the object frees the folder for the next Take().
    first.lock.reset();
    EXPECT_TRUE(DataDirLock::Take(dir_ / "data").lock);
}

// A process that died with the folder leaves its file, but not its lock.
TEST_F(DataDirLockTest, AFileLeftByADeadProcessDoesNotKeepTheGameOut) {
    std::filesystem::create_directories(dir_ / "data");
    std::ofstream(DataDirLock::FileOf(dir_ / "data")) << "999999\n";
    const DataDirLock::Result taken = DataDirLock::Take(dir_ / "data");
    ASSERT_TRUE(taken.lock);
    std::ifstream in(DataDirLock::FileOf(dir_ / "data"));
    int pid = 0;
    in >> pid;
    // The stale id has been replaced by that of the new holder.
    EXPECT_EQ(pid, getpid());
}

TEST_F(DataDirLockTest, AFolderThatCannotHoldTheFileIsAProblemNotAHolder) {
    // A plain file stands where the folder should be, so no lock file can be made inside it.
    std::ofstream(dir_ / "file") << "x";
    const DataDirLock::Result taken = DataDirLock::Take(dir_ / "file");
    EXPECT_FALSE(taken.lock);
    EXPECT_FALSE(taken.held);
    EXPECT_NE(taken.problem.find("Not a directory"), std::string::npos) << taken.problem;
}

}  // namespace
}  // namespace platform
