/*
 * Drives saves through their public calls and then reads the file back through another object,
 * which shows what reached the disk and not just what the first object held in memory. The round
 * trips are a table of write and check pairs. The other tests cover flushing, defaults, deletion,
 * the default instances and a write lock held by a raw SQLite connection. The fixture supplies the
 * folder dir_, with File() naming the save inside it. Where a test counts log lines, it creates
 * the LogCapture after its setup, so the count covers just the calls under test.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <functional>
#include <limits>

#include "platform/core/Log.h"
#include "platform/save/SaveFile.h"
#include "platform/save/SettingsStore.h"
#include "platform/save/SaveTestDir.h"

namespace platform {
namespace {

using test::SaveTestDir;
using SaveFileTest = SaveTestDir;

// Shaped like the game's saved dents: plain fields, vectors as arrays.
struct Dent {
    // The initialisers make Dent{} all zeros with no contact points; the records case relies on
    // that when it stores an empty second element and compares it with Dent{}.
    std::array<float, 3> carPos{};
    std::array<float, 4> carRot{};
    float impulse = 0;
    std::vector<std::array<float, 3>> contactPoints;
    // Memberwise and exact, floats included, so a record that came back rounded would fail the
    // comparison.
    bool operator==(const Dent&) const = default;
};
// Generates the to_json and from_json pair that lets a Dent pass through nlohmann::json. A member
// left out of this list would not be stored, and would read back as its initial value.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Dent, carPos, carRot, impulse, contactPoints)

struct RoundTrip {
    const char* name;
    std::function<void(SaveFile&)> write;
    // Runs twice per case, on the object that did the writing and on a reopened one, so it may
    // rely on nothing but the stored values.
    std::function<void(const SaveFile&)> check;
};

// Built on the first call and shared afterwards. Each check passes a default that differs from the
// stored value, so a read that fell back to the default cannot pass: true is read with false as
// the default, and the empty string with "x". The string case gives its length, 6, because
// construction from a plain literal would stop at the nul after "a".
const std::vector<RoundTrip>& RoundTrips() {
    static const std::vector<RoundTrip> cases = {
        {"int max", [](SaveFile& s) { s.SetInt("i", std::numeric_limits<int>::max()); },
         [](const SaveFile& s) { EXPECT_EQ(s.GetInt("i", 0), std::numeric_limits<int>::max()); }},
        {"int min", [](SaveFile& s) { s.SetInt("i", std::numeric_limits<int>::min()); },
         [](const SaveFile& s) { EXPECT_EQ(s.GetInt("i", 0), std::numeric_limits<int>::min()); }},
        {"float exact", [](SaveFile& s) { s.SetFloat("f", 0.1f); },
         [](const SaveFile& s) { EXPECT_EQ(s.GetFloat("f", 0), 0.1f); }},
        {"float large", [](SaveFile& s) { s.SetFloat("f", -3.4e38f); },
         [](const SaveFile& s) { EXPECT_EQ(s.GetFloat("f", 0), -3.4e38f); }},
        {"bool true", [](SaveFile& s) { s.SetBool("b", true); },
         [](const SaveFile& s) { EXPECT_TRUE(s.GetBool("b", false)); }},
        {"bool false", [](SaveFile& s) { s.SetBool("b", false); },
         [](const SaveFile& s) { EXPECT_FALSE(s.GetBool("b", true)); }},
        {"string with nul and utf-8", [](SaveFile& s) { s.SetString("s", std::string("a\0b \xc3\xa9", 6)); },
         [](const SaveFile& s) { EXPECT_EQ(s.GetString("s", "x"), std::string("a\0b \xc3\xa9", 6)); }},
        {"empty string and key", [](SaveFile& s) { s.SetString("", ""); },
         [](const SaveFile& s) {
             // An empty key is a key like any other, and HasKey tells a stored empty string from
             // an absent one.
             EXPECT_TRUE(s.HasKey(""));
             EXPECT_EQ(s.GetString("", "x"), "");
         }},
        {"json", [](SaveFile& s) { s.SetJson("j", {{"a", {1, 2.5, "x"}}, {"b", nullptr}}); },
         [](const SaveFile& s) {
             EXPECT_EQ(s.GetJson("j"), nlohmann::json({{"a", {1, 2.5, "x"}}, {"b", nullptr}}));
         }},
        {"records",
         [](SaveFile& s) {
             // Two elements, one filled and one left at its initial values, so the nested vector
             // is stored both with contents and empty.
             s.SetRecords<Dent>("deform_id_3", {{{1, 2, 3}, {0, 0, 0, 1}, 4.5f, {{1, 1, 1}, {2, 2, 2}}}, {}});
         },
         [](const SaveFile& s) {
             const std::vector<Dent> dents = s.GetRecords<Dent>("deform_id_3");
             ASSERT_EQ(dents.size(), 2u);
             EXPECT_EQ(dents[0], (Dent{{1, 2, 3}, {0, 0, 0, 1}, 4.5f, {{1, 1, 1}, {2, 2, 2}}}));
             EXPECT_EQ(dents[1], Dent{});
         }},
        {"overwrite changes the type", [](SaveFile& s) {
             // The second write must replace type and value together; a leftover string type would
             // make GetInt return its default, 0, instead of 7.
             s.SetString("k", "text");
             s.SetInt("k", 7);
         },
         [](const SaveFile& s) {
             EXPECT_EQ(s.TypeOf("k"), SaveType::Int);
             EXPECT_EQ(s.GetInt("k", 0), 7);
         }},
    };
    return cases;
}

TEST_F(SaveFileTest, ValuesRoundTripLiveAndAfterReopen) {
    for (const RoundTrip& c : RoundTrips()) {
        SCOPED_TRACE(c.name);
        // Removes the folder itself, not just the save, so no case sees another's keys. The
        // constructor then has to create the missing folder, or Persistent() would be false.
        std::filesystem::remove_all(dir_);
        {
            SaveFile save(File());
            ASSERT_TRUE(save.Persistent());
            c.write(save);
            c.check(save);
        }
        LogCapture log;
        // The writer has gone out of scope by now, so these values can come from nowhere but the
        // file.
        SaveFile reopened(File());
        c.check(reopened);
        EXPECT_EQ(log.CountErrors(), 0);
    }
}

// A flush (the app going to the background) writes the log into the file
// itself: a copy of the file alone, as a power cut could leave it, holds
// the values, the first flush of a run as much as any later one.
TEST_F(SaveFileTest, AFlushPutsEveryWriteIntoTheFileItself) {
    // Stays open through both passes. Closing it could move the log into the file by itself and
    // hide a flush that did not.
    SaveFile save(File());
    const std::filesystem::path copy = File("copy.db");
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(save.SetInt("k", i));
        save.Flush();
        // Waits for background work, so the copy below is not taken halfway through it.
        save.Drain();
        // copy_file without options refuses an existing target, so the first pass's copy has to
        // go. On the first pass there is nothing to remove, which is not an error.
        std::filesystem::remove(copy);
        std::filesystem::copy_file(File(), copy);
        EXPECT_EQ(SaveFile(copy).GetInt("k", 0), i);
    }
}

TEST_F(SaveFileTest, AbsentKeysAndOtherTypesReadAsTheDefault) {
    SaveFile save(File());
    EXPECT_EQ(save.GetInt("absent", 7), 7);
    EXPECT_EQ(save.GetFloat("absent", 1.5f), 1.5f);
    EXPECT_TRUE(save.GetBool("absent", true));
    EXPECT_EQ(save.GetString("absent", "dflt"), "dflt");
    EXPECT_EQ(save.GetJson("absent", {1, 2}), nlohmann::json({1, 2}));
    EXPECT_TRUE(save.GetRecords<Dent>("absent").empty());

    save.SetInt("money", 5);
    // This is a JSON object, {"x": 1}, and not an array, so GetRecords has nothing it can turn
    // into dents and returns an empty list.
    save.SetJson("not_dents", {{"x", 1}});
    LogCapture log;
    for (int frame = 0; frame < 100; ++frame) {
        EXPECT_EQ(save.GetString("money", "dflt"), "dflt");
        // No conversion between types: the stored 5 is not read as 5.0f, and below it is not read
        // as true either. Each getter hands back the default it was given.
        EXPECT_EQ(save.GetFloat("money", 2.0f), 2.0f);
        EXPECT_FALSE(save.GetBool("money", false));
        EXPECT_EQ(save.GetJson("money", "d"), nlohmann::json("d"));
        EXPECT_TRUE(save.GetRecords<Dent>("not_dents").empty());
    }
    // One line per faulty key, however often it is read.
    EXPECT_EQ(log.CountErrors(), 2);
    // The message names string because GetString is the first mismatched read of "money"; the
    // float, bool and json reads after it add no line of their own.
    EXPECT_TRUE(log.Contains("key \"money\" is stored as int, read as string"));
    EXPECT_TRUE(log.Contains("key \"not_dents\" does not hold a list of these records"));
    EXPECT_EQ(save.GetInt("money", 0), 5);
}

TEST_F(SaveFileTest, DeletesPersistAndKeysAreSorted) {
    {
        SaveFile save(File());
        // Written out of order, b before a, so the sorted result cannot be mere insertion order.
        save.SetInt("b", 1);
        save.SetFloat("a", 0.25f);
        save.SetString("c", "x");
        save.SetBool("d", true);
        EXPECT_EQ(save.Keys(), (std::vector<std::string>{"a", "b", "c", "d"}));
        EXPECT_TRUE(save.DeleteKey("c"));
        EXPECT_FALSE(save.HasKey("c"));
    }
    {
        SaveFile save(File());
        EXPECT_EQ(save.Keys(), (std::vector<std::string>{"a", "b", "d"}));
        const std::vector<SaveFile::Entry> entries = save.Entries();
        ASSERT_EQ(entries.size(), 3u);
        // With "c" deleted the entries are a, b, d, so index 0 is the float and index 2 the bool.
        // Values appear as text here, whatever their type.
        EXPECT_EQ(entries[0].type, SaveType::Float);
        EXPECT_EQ(entries[0].value, "0.25");
        EXPECT_EQ(entries[2].value, "true");
        EXPECT_TRUE(save.DeleteAll());
        EXPECT_TRUE(save.Keys().empty());
    }
    // A third object, because the empty key list above could have come from memory alone.
    SaveFile save(File());
    EXPECT_TRUE(save.Keys().empty());
}

TEST_F(SaveFileTest, DefaultInstanceReopensWhereItIsTold) {
    SaveFile& first = SaveFile::OpenDefault(File("one.db"));
    EXPECT_EQ(&SaveFile::Default(), &first);
    EXPECT_EQ(SaveFile::Default().Path(), File("one.db"));
    SaveFile::Default().SetInt("user_money_", 40);

    // Opening another path must switch the default instance to that file's contents, and going
    // back must find the 40 written through Default() earlier.
    EXPECT_FALSE(SaveFile::OpenDefault(File("two.db")).HasKey("user_money_"));
    EXPECT_EQ(SaveFile::OpenDefault(File("one.db")).GetInt("user_money_", 0), 40);
}

TEST_F(SaveFileTest, SettingsLiveInTheirOwnFile) {
    SaveFile& save = SaveFile::OpenDefault(File("save.db"));
    SettingsStore& settings = SettingsStore::OpenDefault(File("settings.db"));
    settings.SetString("consent", "CP1234");
    save.SetInt("user_money_", 3);
    EXPECT_FALSE(save.HasKey("consent"));
    EXPECT_FALSE(settings.HasKey("user_money_"));
    // Opening the same path again makes the value come from the settings file and shows that it
    // was written there.
    EXPECT_EQ(SettingsStore::OpenDefault(File("settings.db")).GetString("consent"), "CP1234");

    WriteBytes(File("broken.db"), "not a database, not at all, not even close, really not one at all");
    LogCapture log;
    SettingsStore broken(File("broken.db"));
    ASSERT_EQ(log.CountErrors(), 1);
    // rfind with position 0 is a starts-with test: the line has to speak of a settings file,
    // although the same kind of damage in a save is reported as "Save file".
    EXPECT_EQ(log.Lines()[0].text.rfind("Settings file \"", 0), 0u) << log.Lines()[0].text;
}

// Another program holding the file's write lock (a tool, a second copy of
// the game on the same folder) must neither stall the frame that writes nor
// make the write vanish: it is kept, and made with the next write or break.
TEST_F(SaveFileTest, WritesBlockedByAnotherProgramAreKeptAndMadeLater) {
    SaveFile save(File());
    save.SetInt("user_money_", 1);
    save.SetString("gone", "x");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    // Opens a separate reader for each lookup, since save itself would answer from the values it
    // holds in memory. The result is a copy, so it outlives the reader.
    auto stored = [&](const char* key) {
        SaveFile reader(File());
        return reader.Find(key) ? reader.Find(key)->value : std::string("(absent)");
    };

    for (const bool settle : {false, true}) {
        SCOPED_TRACE(settle ? "made at the next break" : "made with the next write");
        // BEGIN IMMEDIATE takes the write lock at once, without having to change anything, and the
        // ROLLBACK below gives it back with the file untouched.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        LogCapture log;
        EXPECT_FALSE(save.SetInt("user_money_", settle ? 3 : 2));
        EXPECT_FALSE(save.DeleteKey("gone"));
        // A second write to the same key while blocked: the later value must win, so the file ends
        // with 20 and not 2, or with 30 and not 3 on the second pass.
        EXPECT_FALSE(save.SetInt("user_money_", settle ? 30 : 20));
        EXPECT_FALSE(save.Saving());
        EXPECT_EQ(save.NotSavingReason(), "the save file cannot be written");
        EXPECT_EQ(save.GetInt("user_money_", 0), settle ? 30 : 20);
        EXPECT_EQ(log.CountErrors(), 1);  // once, not once a write
        ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);

        // Either route has to make the held-back changes: a Settle() with nothing new to write, or
        // a write to an unrelated key that takes the earlier ones along.
        if (settle)
            save.Settle();
        else
            EXPECT_TRUE(save.SetInt("other", 5));
        EXPECT_TRUE(save.Saving());
        EXPECT_EQ(stored("user_money_"), settle ? "30" : "20");
        EXPECT_EQ(stored("gone"), "(absent)");
        // Puts the key back so that the second pass again has something to delete.
        save.SetString("gone", "x");
    }
    sqlite3_close(other);
}

}  // namespace
}  // namespace platform
