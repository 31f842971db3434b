/*
 * Runs the save subcommands set, get and dump as the command line would and compares exit code,
 * output and error text. Code 0 is success, 1 a refused value or failed access, and 2 wrong usage.
 * Most tests pass a SaveFile of their own; the overload without one works on the default save and
 * also respects the lock on the data folder. Some tests write to the SQLite file directly to
 * imitate saves made by other programs.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sstream>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/save/DataDirLock.h"
#include "platform/save/SaveCommand.h"
#include "platform/save/SaveFile.h"
#include "platform/save/SaveTestDir.h"

namespace platform {
namespace {

using test::SaveTestDir;
using SaveCommandTest = SaveTestDir;

// One command line and what it must give. The steps of a list share one save, so their order
// matters.
struct Step {
    std::vector<std::string> args;
    int rc;
    std::string out;  // exact
    std::string err;  // fragment; empty means no error text at all
};

struct Outcome {
    int rc;
    std::string out, err;
};

// Fresh streams for each call, so the exact comparison of output sees this command alone.
Outcome RunOn(SaveFile& save, const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int rc = RunSaveCommand(save, args, out, err);
    return {rc, out.str(), err.str()};
}

TEST_F(SaveCommandTest, CommandsInOrder) {
    // The refused sets use the key x, so its absence from the final dump shows that they stored
    // nothing. user_money_ is set twice and the last value wins. The dump is sorted by byte value:
    // digits, then capitals, then small letters. JSON comes back without spaces, and the bool 0
    // reads as false.
    const std::vector<Step> steps = {
        {{"set", "user_money_", "int", "500"}, 0, "", ""},
        {{"get", "user_money_"}, 0, "500\n", ""},
        {{"set", "a_sound", "float", "0.25"}, 0, "", ""},
        {{"get", "a_sound"}, 0, "0.25\n", ""},
        {{"set", "IAP_rmads", "bool", "true"}, 0, "", ""},
        {{"set", "4_2", "bool", "0"}, 0, "", ""},
        {{"set", "name", "string", "two words"}, 0, "", ""},
        {{"get", "name"}, 0, "two words\n", ""},
        {{"set", "deform_id_1", "json", R"([ {"impulse": 2} ])"}, 0, "", ""},
        {{"get", "deform_id_1"}, 0, "[{\"impulse\":2}]\n", ""},
        {{"set", "user_money_", "int", "-3"}, 0, "", ""},

        {{"set", "x", "int", "12abc"}, 1, "", "'12abc' is not an int"},
        {{"set", "x", "int", "99999999999"}, 1, "", "is not an int"},
        {{"set", "x", "int", ""}, 1, "", "is not an int"},
        {{"set", "x", "float", "nan"}, 1, "", "is not a finite float"},
        {{"set", "x", "float", "1.5f"}, 1, "", "is not a finite float"},
        {{"set", "x", "bool", "yes"}, 1, "", "is not a bool"},
        {{"set", "x", "json", "{oops"}, 1, "", "is not valid JSON"},
        {{"set", "x", "long", "1"}, 2, "", "unknown type 'long'"},
        {{"set", "x", "int"}, 2, "", "set takes KEY TYPE VALUE"},
        {{"get"}, 2, "", "get takes one KEY"},
        {{"get", "missing"}, 1, "", "no key 'missing'"},
        {{"dump", "extra"}, 2, "", "dump takes no arguments"},
        {{"frobnicate"}, 2, "", "unknown subcommand 'frobnicate'"},
        {{}, 2, "", "missing subcommand"},

        {{"dump"}, 0,
         "4_2\tbool\tfalse\n"
         "IAP_rmads\tbool\ttrue\n"
         "a_sound\tfloat\t0.25\n"
         "deform_id_1\tjson\t[{\"impulse\":2}]\n"
         "name\tstring\t\"two words\"\n"
         "user_money_\tint\t-3\n",
         ""},
    };

    SaveFile save(File());
    for (const Step& step : steps) {
        std::string line;
        // The brackets make empty arguments visible in a failure message.
        for (const std::string& a : step.args) line += "[" + a + "] ";
        SCOPED_TRACE(line);
        const Outcome run = RunOn(save, step.args);
        EXPECT_EQ(run.rc, step.rc);
        EXPECT_EQ(run.out, step.out);
        if (step.err.empty()) {
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_NE(run.err.find(step.err), std::string::npos) << run.err;
        }
        // Wrong usage also prints the usage text, beside the specific error.
        if (step.rc == 2) {
            EXPECT_NE(run.err.find("usage: tarmaq save"), std::string::npos);
        }
    }

    // What was set is on disk; what was refused never got there.
    SaveFile reopened(File());
    // A second SaveFile reads the file afresh, so this cannot pass on values held only in the
    // first one's memory.
    EXPECT_EQ(RunOn(reopened, {"dump"}).out, steps.back().out);
}

TEST_F(SaveCommandTest, KeysAndValuesThatWouldBreakTheDumpAreRefused) {
    // 200 levels, over the limit of 128 named in the error.
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    // The limits differ by type: 1e39 is beyond a float's 3.4e38, and 1e309 beyond a double's
    // 1.8e308. 1e-50 is too small for a float but is accepted and becomes 0. Keys with a tab or a
    // line break are refused because the dump separates its columns and rows with them.
    const std::vector<Step> steps = {
        {{"set", "", "int", "1"}, 1, "", "save set: the key is empty"},
        {{"set", "a\tb", "int", "1"}, 1, "", "save set: the key \"a\\tb\" holds a control character"},
        {{"set", "a\nb", "string", "x"}, 1, "", "holds a control character"},
        {{"set", "x", "float", "1e39"}, 1, "", "'1e39' is not a finite float"},
        {{"set", "x", "json", deep}, 1, "", "is not valid JSON for the save (it nests deeper than 128 levels)"},
        {{"set", "x", "json", "[1e309]"}, 1, "", "number overflow parsing '1e309'"},
        {{"set", "tiny", "float", "1e-50"}, 0, "", ""},
        {{"get", "tiny"}, 0, "0\n", ""},
        {{"dump"}, 0, "tiny\tfloat\t0\n", ""},
    };
    SaveFile save(File());
    for (const Step& step : steps) {
        // Shows only the subcommand and the key, to keep the 400 brackets of the deep value out of
        // the trace.
        SCOPED_TRACE(step.args.empty() ? "" : step.args[0] + " " + (step.args.size() > 1 ? step.args[1] : ""));
        const Outcome run = RunOn(save, step.args);
        EXPECT_EQ(run.rc, step.rc);
        EXPECT_EQ(run.out, step.out);
        if (step.err.empty())
            EXPECT_EQ(run.err, "");
        else
            EXPECT_NE(run.err.find(step.err), std::string::npos) << run.err;
    }
}

// Values written by something else: a million levels of JSON (which used to
// crash the dump) and keys with a tab or an empty name.
TEST_F(SaveCommandTest, DumpSurvivesWhatAnotherProgramWrote) {
    { SaveFile(File()).SetInt("user_money_", 5); }
    // The SaveFile above has created the table and is closed again, so the rows can be added
    // through plain SQLite.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* insert = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO entries (name, type, value) VALUES (?1, ?2, ?3)", -1, &insert, nullptr),
              SQLITE_OK);
    const std::string deep = std::string(1000000, '[') + std::string(1000000, ']');
    // Type 0 is stored as an integer and dumped as int; type 4 is stored as text.
    const struct {
        std::string key;
        int type;
        std::string value;
    } rows[] = {{"deep", 4, deep}, {"tab\there", 0, "7"}, {"", 0, "8"}};
    for (const auto& row : rows) {
        // The length is passed explicitly, and SQLITE_TRANSIENT makes SQLite copy the bytes before
        // the call returns.
        sqlite3_bind_text(insert, 1, row.key.c_str(), static_cast<int>(row.key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, row.type);
        if (row.type == 0)
            sqlite3_bind_int64(insert, 3, std::stoll(row.value));
        else
            sqlite3_bind_text(insert, 3, row.value.c_str(), static_cast<int>(row.value.size()), SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE) << sqlite3_errmsg(db);
        // A statement that has been stepped must be reset before new values can be bound to it.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);

    // Must exist before the save is opened, because the unreadable value is reported while
    // loading.
    LogCapture log;
    SaveFile save(File());
    EXPECT_TRUE(log.Contains("key \"deep\" holds an unreadable value; ignoring it"));
    const Outcome run = RunOn(save, {"dump"});
    EXPECT_EQ(run.rc, 0);
    // The deep row is left out and the others survive. The empty key and the key with a tab are
    // quoted and escaped, so each entry still takes one line with three columns.
    EXPECT_EQ(run.out, "\"\"\tint\t8\n\"tab\\there\"\tint\t7\nuser_money_\tint\t5\n");
}

TEST_F(SaveCommandTest, ReadingASaveThatCannotBeOpenedIsAnError) {
    // SQLite cannot open a folder as a database, so the save has no file behind it.
    std::filesystem::create_directories(File());  // a folder where the file should be
    SaveFile save(File());
    ASSERT_FALSE(save.Persistent());
    // An empty dump with code 0 would look like a save without entries, so both ways of reading
    // must fail.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"dump"}, {"get", "user_money_"}}) {
        const Outcome run = RunOn(save, args);
        EXPECT_EQ(run.rc, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("could not be opened"), std::string::npos) << run.err;
    }
}

TEST_F(SaveCommandTest, WorksOnTheDefaultSaveFile) {
    // Points the default save at the test's own file, which the overload without a SaveFile then
    // uses.
    SaveFile::OpenDefault(File());
    std::ostringstream out, err;
    EXPECT_EQ(RunSaveCommand({"set", "user_money_", "int", "77"}, out, err), 0);
    EXPECT_EQ(SaveFile::Default().GetInt("user_money_", 0), 77);
}

TEST_F(SaveCommandTest, ASaveFromANewerGameIsDumpedButNotChanged) {
    { SaveFile(File()).SetInt("user_money_", 5); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    // Marks the file with a higher format version than this game knows.
    sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    SaveFile save(File());
    const Outcome set = RunOn(save, {"set", "user_money_", "int", "6"});
    EXPECT_EQ(set.rc, 1);
    EXPECT_EQ(set.err, "save set: the save file comes from a newer version of the game (\"" + File().string() +
                           "\"); nothing was written\n");
    // Reading still works, and the value is the old 5 and not the refused 6.
    EXPECT_EQ(RunOn(save, {"dump"}).out, "user_money_\tint\t5\n");
}

// The running game holds its own copy of the progress and would write over a
// change made beside it.
TEST_F(SaveCommandTest, ChangesWaitForTheGameToCloseReadsDoNot) {
    SaveFile::OpenDefault(File()).SetInt("user_money_", 77);
    // The test plays the running game itself, so the process named in the error below is its own.
    DataDirLock::Result game = DataDirLock::Take(Paths::DataDir());
    ASSERT_TRUE(game.lock);
    std::ostringstream out, err;
    EXPECT_EQ(RunSaveCommand({"set", "user_money_", "int", "5"}, out, err), 1);
    EXPECT_NE(err.str().find("save set: the game (process " + std::to_string(getpid()) + ") is running on"),
              std::string::npos)
        << err.str();
    EXPECT_EQ(SaveFile::Default().GetInt("user_money_", 0), 77);
    EXPECT_EQ(RunSaveCommand({"get", "user_money_"}, out, err), 0);
    // The refused set wrote nothing to out, so the shared stream holds only the answer to get.
    EXPECT_EQ(out.str(), "77\n");
    // Releasing the lock stands for the game closing; the same set is then accepted.
    game.lock.reset();
    EXPECT_EQ(RunSaveCommand({"set", "user_money_", "int", "5"}, out, err), 0);
}

}  // namespace
}  // namespace platform
