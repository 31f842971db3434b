/*
 * Runs the game's play command on scenario text files through RunGame and judges each run by its
 * exit status and by text in its output. One test plays the .txt files in the content folder and
 * expects status 0. The other writes small faulty scenarios under the data folder, plays them one
 * by one and expects status 1 with a matching piece of the error.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "GameRun.h"
#include "platform/core/Paths.h"

using namespace apptest;
namespace fs = std::filesystem;

// Every shipped scenario plays to its end.
TEST(Scenario, EveryShippedScenarioPasses) {
    int played = 0;
    for (const fs::directory_entry& f : fs::directory_iterator(fs::path(TARMAQ_CONTENT_DIR) / "scenarios")) {
        if (f.path().extension() != ".txt") continue;
        const GameOutput r = RunGame("play '" + f.path().string() + "'");
        EXPECT_EQ(r.exitCode, 0) << f.path() << "\n" << r.output;
        EXPECT_TRUE(r.Has("Scenario " + f.path().string() + " passed")) << r.output;
        ++played;
    }
    // Without this, a folder holding no .txt file would pass, since the loop would check nothing.
    EXPECT_GT(played, 0);
}

// An unmet expectation, a step that never happens and a file that is no
// scenario each end the play with the line at fault and status 1.
TEST(Scenario, AnUnmetStepFailsWithTheLineWhatWasExpectedAndWhatWasFound) {
    const fs::path root = platform::Paths::DataDir() / "scenarios";
    fs::create_directories(root);
    struct Case {
        std::string steps, error;
    };
    const Case cases[] = {
        {"wait-for \"Scene \\\"GameScene\\\" loaded\" 30\nexpect save user_money_ >= 1000000\n",
         "Scenario failed at line 2 (expect save user_money_ >= 1000000): expected >= 1000000, found"},
        {"press NoSuchButton 2\n", "Scenario failed at line 1 (press NoSuchButton 2): no button \"NoSuchButton\""},
        {"wait-for \"never logged\" 3\n", "not logged within 3 s"},
        {"wait 1\nexpect log \"never logged\"\n", "Scenario failed at line 2"},
        {"key NoSuchKey\n", "no key is named \"NoSuchKey\""},
        {"wait 1\nwiat 2\n", "2: 'wiat' with 1 words is no step"},
        {"wait-for \"open\n", "1: a quoted text is not closed"},
        {"# nothing\n", "no steps"},
    };
    // Numbers the files case0.txt to case7.txt, so no case overwrites another's.
    int n = 0;
    for (const Case& c : cases) {
        const fs::path file = root / ("case" + std::to_string(n++) + ".txt");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the game reads it.
        std::ofstream(file) << c.steps;
        const GameOutput r = RunGame("play '" + file.string() + "'");
        EXPECT_EQ(r.exitCode, 1) << c.steps << "\n" << r.output;
        EXPECT_TRUE(r.Has(c.error)) << c.steps << "\n" << r.output;
    }
}
