/*
 * Puts damaged, foreign, newer, unwritable and mismatched files where a save should be, opens
 * them, and checks what the session can read, what is logged and what is left on disk. Helpers
 * make the files with raw SQLite calls or plain bytes, and the tests compare bytes taken before
 * and after opening. Damage leads to a file moved aside and a backup or a fresh save in its place;
 * a file that is sound but cannot or must not be written stays where it is, with changes held in
 * memory. Settle() is the call that retries held-back writes and makes backups, and Drain() waits
 * for the background part before files are examined.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <random>
#include <regex>

#include "platform/core/Log.h"
#include "platform/save/SaveFile.h"
#include "platform/save/SaveTestDir.h"
#include "support/FullDisk.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using test::SaveTestDir;
using SaveRecoveryTest = SaveTestDir;

void MakeSqlite(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A real save of several pages, cut short.
void MakeTruncatedSave(const fs::path& path, uintmax_t keep) {
    {
        SaveFile save(path);
        // 400 values of 40 characters are 16,000 bytes, and the key names add 2,690 more, which
        // takes the file past the 16,384 bytes asserted below.
        for (int i = 0; i < 400; ++i) save.SetString("key_" + std::to_string(i), std::string(40, 'x'));
    }
    ASSERT_GT(fs::file_size(path), 16384u);
    // A keep of 0 stands for half the file, which cuts away whole pages; 50 ends inside SQLite's
    // 100-byte header.
    fs::resize_file(path, keep == 0 ? fs::file_size(path) / 2 : keep);
}

// Looks for the marker anywhere in the name, so names with a "-2" or "-wal" ending are found too.
// The sort is needed because directory order is unspecified.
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
    // The table mixes two sources: "not a database" and "malformed" are SQLite's own errors, while
    // the last two cases are valid databases that the save code turns down for their tables.
    const char* problem;  // part of the logged reason
};

TEST_F(SaveRecoveryTest, DamagedFileIsMovedAsideAndAFreshSaveStarts) {
    const std::vector<Damage> cases = {
        {"garbage bytes",
         [](const fs::path& p) {
             // A fixed seed gives the same bytes on every run, so a failure can be repeated.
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
    // Eight digits for the date and six for the time. regex_match covers the whole name, so a "-2"
    // ending would fail; the folder is emptied for each case, and the plain name is therefore
    // free.
    const std::regex asideName(R"(save\.db\.corrupt-\d{8}-\d{6})");

    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        // The makers write straight to the path and need the folder to exist, unlike SaveFile,
        // which can create it.
        fs::create_directories(dir_);
        c.make(File());
        // Taken before the save is opened, to show later that the damaged file was moved aside
        // unaltered.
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

            // Counts all lines, not just errors: one message has to carry the old path, the new
            // path and the reason.
            ASSERT_EQ(log.Lines().size(), 1u);
            const std::string& line = log.Lines()[0].text;
            EXPECT_TRUE(log.Lines()[0].error);
            EXPECT_NE(line.find("\"" + File().string() + "\""), std::string::npos) << line;
            EXPECT_NE(line.find("\"" + aside[0].string() + "\""), std::string::npos) << line;
            EXPECT_NE(line.find(c.problem), std::string::npos) << line;

            EXPECT_TRUE(save.SetInt("user_money_", 250));
        }
        LogCapture log;
        SaveFile reopened(File());
        EXPECT_EQ(reopened.GetInt("user_money_", 0), 250);
        EXPECT_EQ(log.CountErrors(), 0);
        // Still the one file from the first open: the fresh save must not be taken for damaged
        // when it is opened again.
        EXPECT_EQ(AsideFiles(dir_).size(), 1u);
    }
}

TEST_F(SaveRecoveryTest, EmptyFileIsAFreshSaveWithoutComplaint) {
    // SQLite accepts a file of zero bytes as an empty database, so this is a new save and not
    // damage, and nothing is moved aside.
    WriteBytes(File(), "");
    LogCapture log;
    SaveFile save(File());
    EXPECT_TRUE(save.SetInt("a", 1));
    EXPECT_EQ(log.CountErrors(), 0);
    EXPECT_TRUE(AsideFiles(dir_).empty());
}

TEST_F(SaveRecoveryTest, AsideNameNeverReusesATakenOne) {
    // A fixed time makes the names differ by their suffix alone. AsidePath looks at what is on
    // disk, so writing a file under the returned name is what takes it.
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
    // The save opened in between has left a fresh database at this path; it is overwritten with
    // different garbage so that both damaged files can be told apart by content.
    WriteBytes(File(), "garbage two, long enough to be looked at as a database header");
    { SaveFile save(File()); }
    std::vector<std::string> contents;
    for (const fs::path& p : AsideFiles(dir_)) contents.push_back(ReadBytes(p));
    std::sort(contents.begin(), contents.end());
    // Two files planted above under the first and "-2" names, plus the two damaged saves. The "-3"
    // name was asked for but no file was made with it. Checking contents and not names keeps this
    // true even if the clock moves on a second between the two opens.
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
    // The return value reports that nothing reached the disk, yet the session still reads its own
    // 9 back.
    EXPECT_FALSE(save.SetInt("user_money_", 9));
    EXPECT_EQ(save.GetInt("user_money_", 0), 9);
    // The folder is not treated as a damaged save: it is neither moved nor replaced.
    EXPECT_TRUE(fs::is_directory(File()));
    EXPECT_TRUE(AsideFiles(dir_).empty());
}


// Sets one byte of page 1 in every frame of a write-ahead log that holds the
// page, and rewrites the checksums after it as SQLite would have made them.
std::string WithPageOneByte(std::string log, size_t offset, char value) {
    // Reads four bytes in either order: 00 00 10 00 is 4096 read big-endian and 1048576 read
    // little-endian. The cast to uint8_t keeps a negative char from spreading its sign bits over
    // the other bytes.
    auto get = [&](size_t at, bool big) {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(log[at + i])) << (big ? 24 - 8 * i : 8 * i);
        return v;
    };
    // Stores big-endian whatever bigSums says: that flag governs how words are read for summing,
    // not how the sums are stored.
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) log[at + i] = static_cast<char>(v >> (24 - 8 * i));
    };
    const bool bigSums = get(0, true) & 1;  // the magic number says how the sums read words
    const uint32_t pageSize = get(8, true);
    // Running sums that carry over from frame to frame, so a change in one frame alters the
    // checksums of all that follow. Unsigned wrap-around is part of the arithmetic.
    uint32_t s1 = 0, s2 = 0;
    // Takes words in pairs, and s2 uses the s1 just updated, so the two lines cannot be swapped.
    // From zero, the words 1, 2 give s1 = 1 and s2 = 3; the words 3, 4 then give s1 = 7 and s2 =
    // 14.
    auto sum = [&](size_t at, size_t n) {
        for (size_t i = 0; i < n; i += 8) {
            s1 += get(at + i, bigSums) + s2;
            s2 += get(at + i + 4, bigSums) + s1;
        }
    };
    // The log header's first 24 bytes start the sums. The header is not edited, so its own stored
    // checksum stays valid.
    sum(0, 24);
    // Frames follow the 32-byte header, each with 24 bytes of its own header before the page. With
    // 4096-byte pages they begin at 32, 4152 and 8272. The condition leaves out a frame that is
    // cut off at the end.
    for (size_t frame = 32; frame + 24 + pageSize <= log.size(); frame += 24 + pageSize) {
        // The byte has to change before the page is summed, or the stored checksum would describe
        // the old page and SQLite would disregard the frame.
        if (get(frame, true) == 1) log[frame + 24 + offset] = value;
        sum(frame, 8);
        sum(frame + 24, pageSize);
        put(frame + 16, s1);
        put(frame + 20, s2);
    }
    return log;
}

// Lists every name in the folder, so a test can show that no log, backup or aside file was left
// behind.
std::vector<std::string> FilesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// On a full disk the save can still be read: the player keeps the progress
// already made, is told that new progress is not kept, and the file is left
// exactly as it was. Once there is room again, the next break in play saves
// what the session changed.
TEST_F(SaveRecoveryTest, ASaveThatCannotBeWrittenIsReadAndLeftAlone) {
    {
        SaveFile save(File());
        save.SetInt("user_money_", 5000);
        save.SetBool("unlock_vehicle_3", true);
    }
    // Read after the first save has closed, so these bytes are the finished file that the full
    // disk must not alter.
    const std::string before = ReadBytes(File());
    {
        testing_support::FullDisk full;
        // Two starts, because the first must leave nothing behind that changes the second. The
        // second reads 5000 again, since the 6000 set in the first was never stored.
        for (int start = 1; start <= 2; ++start) {
            SCOPED_TRACE("start " + std::to_string(start));
            LogCapture log;
            SaveFile save(File());
            EXPECT_FALSE(save.Persistent());
            EXPECT_FALSE(save.Saving());
            EXPECT_EQ(save.NotSavingReason(), "the save file cannot be written");
            EXPECT_EQ(save.GetInt("user_money_", 0), 5000);
            EXPECT_TRUE(save.GetBool("unlock_vehicle_3", false));
            ASSERT_EQ(log.CountErrors(), 1);
            EXPECT_EQ(log.Lines()[0].text, "Save file \"" + File().string() +
                                               "\" cannot be written (disk I/O error); reading it without writing "
                                               "to it, progress will not be saved this session");
            EXPECT_FALSE(save.SetInt("user_money_", 6000));
            EXPECT_EQ(save.GetInt("user_money_", 0), 6000);
            save.Settle();  // still full: nothing changes, nothing more is said
            EXPECT_FALSE(save.Saving());
            EXPECT_EQ(log.CountErrors(), 1);
        }
    }
    EXPECT_EQ(ReadBytes(File()), before);
    // A failed write is not damage, so the readable save is not moved aside.
    EXPECT_TRUE(AsideFiles(dir_).empty());
}

TEST_F(SaveRecoveryTest, TheNextBreakInPlaySavesWhatAFullDiskHeldBack) {
    { SaveFile(File()).SetInt("user_money_", 5000); }
    // An optional lets the save outlive the full disk's scope, and lets reset() close it before
    // the file is read again.
    std::optional<SaveFile> save;
    {
        testing_support::FullDisk full;
        save.emplace(File());
        save->SetInt("user_money_", 6000);
        // Deleting a key that does not exist must not get in the way of the other held-back
        // changes.
        save->DeleteKey("nothing");
        save->SetString("name", "kept");
    }
    LogCapture log;
    // The disk has room again, and this call alone has to write both held-back values; no further
    // set is made to trigger it.
    save->Settle();
    EXPECT_TRUE(save->Persistent());
    EXPECT_TRUE(save->Saving());
    EXPECT_EQ(save->NotSavingReason(), "");
    EXPECT_TRUE(log.Has("Save file \"" + File().string() + "\" can be written again; saving this session's progress"));
    save.reset();
    SaveFile reopened(File());
    EXPECT_EQ(reopened.GetInt("user_money_", 0), 6000);
    EXPECT_EQ(reopened.GetString("name"), "kept");
}

// A file from a newer game or from another program is never written: the
// newer game's progress is read as far as it goes, another program's is not
// progress at all, and both are left byte for byte as they were.
TEST_F(SaveRecoveryTest, ANewerOrForeignFileIsKeptAndOnlyRead) {
    struct Case {
        const char* name;
        const char* stamp;
        // 5000 where the values can be read. For another program's file it is 0, the default
        // passed to GetInt, although the row is still there.
        int money;  // what the session reads
        const char* reason;
        const char* line;  // after the file's name
    };
    const Case cases[] = {
        {"a newer game's save", "PRAGMA user_version = 99", 5000,
         "the save file comes from a newer version of the game",
         " was made by a newer version of the game (format 99, this game reads 1); reading it without writing to "
         "it, progress will not be saved this session"},
        {"another program's file", "PRAGMA application_id = 12345", 0, "the save file belongs to another program",
         " belongs to another program (application id 0x00003039); leaving it as it is, not reading it, progress "
         "will not be saved this session"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        { SaveFile(File()).SetInt("user_money_", 5000); }
        MakeSqlite(File(), c.stamp);
        const std::string before = ReadBytes(File());
        // The second start must find the same file and give the same answer, with its single log
        // line counted afresh.
        for (int start = 1; start <= 2; ++start) {
            LogCapture log;
            SaveFile save(File());
            EXPECT_FALSE(save.Saving());
            EXPECT_EQ(save.NotSavingReason(), c.reason);
            EXPECT_EQ(save.GetInt("user_money_", 0), c.money);
            ASSERT_EQ(log.CountErrors(), 1);
            EXPECT_EQ(log.Lines()[0].text, "Save file \"" + File().string() + "\"" + c.line);
            EXPECT_FALSE(save.SetInt("user_money_", 1));
            // Unlike the full disk, this is no passing state: a break in play must neither write
            // the refused value nor make a backup. Drain() gives any background work time to show
            // itself before the files are compared.
            save.Settle();
            save.Drain();
        }
        EXPECT_EQ(ReadBytes(File()), before);
        EXPECT_EQ(FilesIn(dir_), std::vector<std::string>{"save.db"});  // no aside, no log, no backup
    }
}

TEST_F(SaveRecoveryTest, AnUnstampedSaveOfOursIsStampedAndKept) {
    // The right table but no application id or version, both of which SQLite reads as 0. The shape
    // of the table is what marks it as a save, and the row of type 0 is read back as an int.
    MakeSqlite(File(),
               "CREATE TABLE entries (name TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
               "INSERT INTO entries VALUES ('user_money_', 0, 250)");
    LogCapture log;
    {
        SaveFile save(File());
        EXPECT_TRUE(save.Saving());
        EXPECT_EQ(save.GetInt("user_money_", 0), 250);
    }
    EXPECT_EQ(log.CountErrors(), 0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM pragma_application_id, pragma_user_version", -1, &statement, nullptr);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(statement, 0), SaveFormat::kApplicationId);
    EXPECT_EQ(sqlite3_column_int(statement, 1), SaveFormat::kVersion);
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

// The write-ahead log of another database, left beside the save, would be
// replayed over it. The save on its own is sound, so the log is what goes.
TEST_F(SaveRecoveryTest, AWriteAheadLogFromAnotherDatabaseIsSetAsideNotReplayed) {
    struct Case {
        const char* name;
        const char* otherSql;
        const char* problem;
        // Goes with WithPageOneByte below, which edits the copied log; the other cases plant it as
        // SQLite wrote it.
        bool unknownFormat = false;  // its pages in a schema format SQLite does not know
    };
    const Case cases[] = {
        {"another program's", "CREATE TABLE scores (who TEXT, points INTEGER)", "no entries table: not a save file"},
        {"another program's, stamped", "PRAGMA application_id = 12345; CREATE TABLE t (x)", "application id"},
        // Read as it is, this one kept SQLite retrying for seconds (found by fuzzing).
        {"of a format SQLite does not know", "CREATE TABLE t (x)", "unsupported file format", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        { SaveFile(File()).SetInt("user_money_", 777); }
        // A cleanly closed save leaves no log, so the one planted below is the only one the next
        // open can find.
        ASSERT_FALSE(fs::exists(SaveFormat::LogPath(File())));

        // A log that is never checkpointed: the other database stays open
        // while its log is copied.
        const fs::path other = dir_ / "other.db";
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
        // Without automatic checkpoints the pages stay in the log instead of moving into other.db.
        sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0", nullptr, nullptr, nullptr);
        ASSERT_EQ(sqlite3_exec(db, c.otherSql, nullptr, nullptr, nullptr), SQLITE_OK);
        // Fifty rows of 300 bytes are 15,000 bytes of content, and each insert commits by itself,
        // so the log holds many complete transactions ready to be replayed.
        for (int i = 0; i < 50; ++i)
            sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS pad (x); INSERT INTO pad VALUES (randomblob(300))", nullptr,
                         nullptr, nullptr);
        // Has to happen before sqlite3_close: the last connection to close checkpoints the log and
        // deletes it.
        std::string foreignLog = ReadBytes(SaveFormat::LogPath(other));
        // Byte 47 is the low byte of a four-byte big-endian number in the database header on page
        // 1, so the field becomes 9. The checksums are redone, so SQLite accepts the frames and
        // meets the unknown format.
        if (c.unknownFormat) foreignLog = WithPageOneByte(foreignLog, 47, 9);  // the schema format number
        WriteBytes(SaveFormat::LogPath(File()), foreignLog);
        sqlite3_close(db);
        fs::remove(other);

        LogCapture log;
        {
            SaveFile save(File());
            EXPECT_TRUE(save.Saving());
            EXPECT_EQ(save.GetInt("user_money_", 0), 777);
            ASSERT_EQ(log.CountErrors(), 1);
            const std::string& line = log.Lines()[0].text;
            EXPECT_NE(line.find("its write-ahead log does not belong to it"), std::string::npos) << line;
            EXPECT_NE(line.find(c.problem), std::string::npos) << line;
            const std::vector<fs::path> aside = AsideFiles(dir_);
            ASSERT_EQ(aside.size(), 1u);
            // The "-wal" ending shows that the log was moved and not the save, which still answers
            // 777 above.
            EXPECT_TRUE(aside[0].string().ends_with("-wal")) << aside[0];
            EXPECT_EQ(ReadBytes(aside[0]), foreignLog);
            EXPECT_TRUE(save.SetInt("user_money_", 778));
        }
        // The save must still work without the old log: 778 reaches the file and is found by a new
        // object.
        EXPECT_EQ(SaveFile(File()).GetInt("user_money_", 0), 778);
    }
}

// A damaged save goes back to the last backup rather than to nothing.
TEST_F(SaveRecoveryTest, ADamagedSaveGoesBackToTheLastBackup) {
    {
        SaveFile save(File());
        save.SetInt("user_money_", 100);
        save.SetBool("unlock_vehicle_2", true);
        save.Settle();  // a break in play: the backup is made in the background
        save.Drain();
        save.SetInt("user_money_", 150);  // after the backup: lost with the file
    }
    ASSERT_TRUE(fs::exists(SaveFile::BackupPath(File())));
    // Replaces the whole file, header included, so nothing in it can be recovered and the backup
    // is the only source left.
    WriteBytes(File(), std::string(4096, 'x'));

    LogCapture log;
    SaveFile save(File());
    EXPECT_TRUE(save.Saving());
    // 100 and not 150: the backup holds the state at Settle(), and the later write existed only in
    // the file that was destroyed.
    EXPECT_EQ(save.GetInt("user_money_", 0), 100);
    EXPECT_TRUE(save.GetBool("unlock_vehicle_2", false));
    const std::vector<fs::path> aside = AsideFiles(dir_);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), std::string(4096, 'x'));
    ASSERT_EQ(log.CountErrors(), 1);
    // The time of the backup differs from run to run, so it is matched by shape while the rest of
    // the line is spelled out.
    const std::regex line("Save file \"" + File().string() + "\" is unreadable \\(file is not a database\\); moved it to \"" +
                          aside[0].string() + "\" and went back to the backup made at \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d");
    EXPECT_TRUE(std::regex_match(log.Lines()[0].text, line)) << log.Lines()[0].text;
}

TEST_F(SaveRecoveryTest, ABackupIsOnlyTakenAfterChangesAndOnlyUsedWhenSound) {
    const fs::path backup = SaveFile::BackupPath(File());
    {
        SaveFile save(File());
        save.Settle();
        save.Drain();
        ASSERT_TRUE(fs::exists(backup));  // the first break of a save without one
        const auto made = fs::last_write_time(backup);
        // Serves as a marker: a new backup would overwrite this text, so finding it unchanged
        // after the next break shows that none was made. The old file time is put back so that the
        // swap does not show in it.
        WriteBytes(backup, "not a database, and the next break must not replace it");
        fs::last_write_time(backup, made);
        save.Settle();
        save.Drain();
        EXPECT_EQ(ReadBytes(backup), "not a database, and the next break must not replace it");  // nothing changed
    }
    WriteBytes(File(), std::string(4096, 'x'));
    LogCapture log;
    SaveFile save(File());
    EXPECT_TRUE(save.Saving());
    // Save and backup are both unusable, so the session starts empty; the bad backup is neither
    // restored nor altered by the attempt.
    EXPECT_TRUE(save.Keys().empty());
    EXPECT_TRUE(log.Contains("started a fresh one"));
    EXPECT_EQ(ReadBytes(backup), "not a database, and the next break must not replace it");
    // One change is enough for the next break to make a backup again, and this time it replaces
    // the marker text with a sound database.
    save.SetInt("user_money_", 1);
    save.Settle();
    save.Drain();
    EXPECT_EQ(SaveFormat::InspectFile(backup, SaveFormat::Reading::FileAlone).kind, SaveVerdict::Kind::Ok);
}

}  // namespace
}  // namespace platform
