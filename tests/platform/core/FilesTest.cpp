/*
 * Checks Files::Replace on a real directory, looking at both its return value (nullopt on success,
 * a reason on failure) and what is then on disk. The fixture gives each test a directory named
 * after itself and empties it first, so counting the entries shows whether a replace left a
 * temporary behind. One test overwrites a file twice; the other makes the write fail in several
 * ways and confirms the earlier content survives.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/Files.h"
#include "platform/core/Paths.h"
#include "support/FullDisk.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
protected:
    // Entries from an earlier run would change what FilesInDir counts, so the directory is removed
    // and made again.
    void SetUp() override {
        dir_ = Paths::DataDir() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Counts direct entries only, folders included; nothing inside a subfolder adds to it.
    size_t FilesInDir() const { return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), {})); }
    fs::path dir_;
};

TEST_F(FilesTest, ReplaceWritesTheWholeFileAndLeavesNothingBeside) {
    const fs::path file = dir_ / "prefs.json";
    ASSERT_EQ(Files::Replace(file, "{\"a\": 1}\n"), std::nullopt);
    EXPECT_EQ(Read(file), "{\"a\": 1}\n");
    // The second text is shorter than the first, so bytes left over from the old content would
    // show in the next read.
    ASSERT_EQ(Files::Replace(file, "{}"), std::nullopt);
    EXPECT_EQ(Read(file), "{}");
    EXPECT_EQ(FilesInDir(), 1u);
}

// A write that cannot finish says so and leaves what was there: the old file
// whole, or no file at all, never an empty or half-written one.
TEST_F(FilesTest, AFailedReplaceKeepsTheOldFileAndSaysWhy) {
    const fs::path kept = dir_ / "kept.json";
    ASSERT_EQ(Files::Replace(kept, "old"), std::nullopt);
    {
        // The block ends this object's life before the checks below read the directory.
        testing_support::FullDisk full;
        const std::optional<std::string> onFullDisk = Files::Replace(kept, "new and longer");
        ASSERT_TRUE(onFullDisk.has_value());
        EXPECT_NE(onFullDisk->find("File too large"), std::string::npos) << *onFullDisk;
        EXPECT_TRUE(Files::Replace(dir_ / "fresh.json", "x").has_value());
    }
    EXPECT_EQ(Read(kept), "old");
    EXPECT_FALSE(fs::exists(dir_ / "fresh.json"));

    fs::create_directories(dir_ / "folder.json");
    EXPECT_TRUE(Files::Replace(dir_ / "folder.json", "x").has_value());
    EXPECT_TRUE(fs::is_directory(dir_ / "folder.json"));
    // The parent folder does not exist, and Replace is expected to fail, not to create it.
    EXPECT_TRUE(Files::Replace(dir_ / "missing" / "a.json", "x").has_value());
    EXPECT_EQ(FilesInDir(), 2u);  // kept.json and the folder: no temporary left behind
}

}  // namespace
}  // namespace platform
