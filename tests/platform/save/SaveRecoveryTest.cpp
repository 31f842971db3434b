/*
 * Checks what happens when the file at the save's path can't be used. A damaged or foreign file is
 * renamed aside with its bytes intact, one error is logged and an empty save takes its place. An
 * empty file counts as new, and a path that can't be opened leaves a save that lives in memory.
 * The helpers build each kind of damage and list the files that were moved aside.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <random>
#include <regex>

#include "platform/core/Log.h"
#include "platform/save/SaveFile.h"
#include "platform/save/SaveTestDir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using test::SaveTestDir;
using SaveRecoveryTest = SaveTestDir;

// Makes a valid SQLite database that is not a save, to test the checks on its tables and columns.
void MakeSqlite(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A real save of several pages, cut short.
void MakeTruncatedSave(const fs::path& path, uintmax_t keep) {
    {
        // The scope closes the save, so that its size is read and cut only after all is written.
        SaveFile save(path);
        for (int i = 0; i < 400; ++i) save.SetString("key_" + std::to_string(i), std::string(40, 'x'));
    }
    // Makes sure there are several pages to lose; cutting a tiny file would test something else.
    ASSERT_GT(fs::file_size(path), 16384u);
    // A keep of 0 means half the size. A keep of 50 ends inside the 100-byte header that starts an
    // SQLite file.
    fs::resize_file(path, keep == 0 ? fs::file_size(path) / 2 : keep);
}

// Sorted, because a directory is listed in no fixed order.
std::vector<fs::path> AsideFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

struct Damage {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* problem;  // part of the logged reason
};

TEST_F(SaveRecoveryTest, DamagedFileIsMovedAsideAndAFreshSaveStarts) {
    const std::vector<Damage> cases = {
        {"garbage bytes",
         [](const fs::path& p) {
             // The fixed seed gives the same garbage on every run.
             std::mt19937 random(7);
             std::string bytes(4096, '\0');
             for (char& c : bytes) c = static_cast<char>(random());
             WriteBytes(p, bytes);
         },
         "not a database"},
        {"truncated to half", [](const fs::path& p) { MakeTruncatedSave(p, 0); }, "malformed"},
        {"truncated inside the header", [](const fs::path& p) { MakeTruncatedSave(p, 50); }, "malformed"},
        {"another program's database",
         [](const fs::path& p) { MakeSqlite(p, "CREATE TABLE scores (who TEXT, points INTEGER)"); }, "not a save file"},
        {"entries table of another shape",
         [](const fs::path& p) { MakeSqlite(p, "CREATE TABLE entries (id INTEGER, blob BLOB)"); },
         "unexpected columns"},
    };
    // The date and time form eight and six digits. The whole name must match, so a numbered suffix
    // would fail here.
    const std::regex asideName(R"(save\.db\.corrupt-\d{8}-\d{6})");

    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears files moved aside by the previous case, which would upset the count of one below.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.make(File());
        // Read before the save opens, since opening moves the file away.
        const std::string damaged = ReadBytes(File());
        {
            LogCapture log;
            SaveFile save(File());
            EXPECT_TRUE(save.Persistent());
            EXPECT_TRUE(save.Keys().empty());

            const std::vector<fs::path> aside = AsideFiles(dir_);
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_TRUE(std::regex_match(aside[0].filename().string(), asideName)) << aside[0];
            EXPECT_EQ(ReadBytes(aside[0]), damaged);

            // The single line must be an error that names the old path, the new path and the
            // reason.
            ASSERT_EQ(log.Lines().size(), 1u);
            const std::string& line = log.Lines()[0].text;
            EXPECT_TRUE(log.Lines()[0].error);
            EXPECT_NE(line.find("\"" + File().string() + "\""), std::string::npos) << line;
            EXPECT_NE(line.find("\"" + aside[0].string() + "\""), std::string::npos) << line;
            EXPECT_NE(line.find(c.problem), std::string::npos) << line;

            // The replacement has to be usable at once, not merely empty.
            EXPECT_TRUE(save.SetInt("user_money_", 250));
        }
        LogCapture log;
        SaveFile reopened(File());
        EXPECT_EQ(reopened.GetInt("user_money_", 0), 250);
        EXPECT_EQ(log.CountErrors(), 0);
        // Still one: the fresh save is accepted on reopening and not moved aside in its turn.
        EXPECT_EQ(AsideFiles(dir_).size(), 1u);
    }
}

TEST_F(SaveRecoveryTest, EmptyFileIsAFreshSaveWithoutComplaint) {
    // A file of zero bytes holds nothing to rescue, so it is neither reported nor moved.
    WriteBytes(File(), "");
    LogCapture log;
    SaveFile save(File());
    EXPECT_TRUE(save.SetInt("a", 1));
    EXPECT_EQ(log.CountErrors(), 0);
    EXPECT_TRUE(AsideFiles(dir_).empty());
}

TEST_F(SaveRecoveryTest, AsideNameNeverReusesATakenOne) {
    // A fixed time makes all three calls want the same name. AsidePath only picks a free name; the
    // test creates the files that make it go on to -2 and then -3.
    const std::time_t when = 1700000000;
    const fs::path first = SaveFile::AsidePath(File(), when);
    EXPECT_TRUE(std::regex_match(first.filename().string(), std::regex(R"(save\.db\.corrupt-\d{8}-\d{6})")));
    WriteBytes(first, "one");
    const fs::path second = SaveFile::AsidePath(File(), when);
    EXPECT_EQ(second.string(), first.string() + "-2");
    WriteBytes(second, "two");
    EXPECT_EQ(SaveFile::AsidePath(File(), when).string(), first.string() + "-3");

    // Two damaged files in the same second both survive.
    WriteBytes(File(), "garbage one, long enough to be looked at as a database header");
    { SaveFile save(File()); }
    WriteBytes(File(), "garbage two, long enough to be looked at as a database header");
    { SaveFile save(File()); }
    std::vector<std::string> contents;
    for (const fs::path& p : AsideFiles(dir_)) contents.push_back(ReadBytes(p));
    std::sort(contents.begin(), contents.end());
    // The four are "one", "two" and the two garbage files. They are compared by content, as their
    // names depend on the clock.
    EXPECT_EQ(contents.size(), 4u);
    EXPECT_TRUE(std::binary_search(contents.begin(), contents.end(), std::string("garbage one, long enough to be looked at as a database header")));
    EXPECT_TRUE(std::binary_search(contents.begin(), contents.end(), std::string("garbage two, long enough to be looked at as a database header")));
}

TEST_F(SaveRecoveryTest, UnopenablePathKeepsValuesForTheSessionOnly) {
    fs::create_directories(File());  // a folder where the file should be
    LogCapture log;
    SaveFile save(File());
    EXPECT_FALSE(save.Persistent());
    ASSERT_EQ(log.CountErrors(), 1);
    EXPECT_TRUE(log.Contains("could not be opened"));
    // The result says the value was not stored on disk, yet the next read still finds it in
    // memory.
    EXPECT_FALSE(save.SetInt("user_money_", 9));
    EXPECT_EQ(save.GetInt("user_money_", 0), 9);
    // The folder in the way must be left alone, not renamed like a damaged file.
    EXPECT_TRUE(fs::is_directory(File()));
    EXPECT_TRUE(AsideFiles(dir_).empty());
}

}  // namespace
}  // namespace platform
