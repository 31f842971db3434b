#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/Paths.h"
#include "platform/save/DataDirLock.h"
#include "support/FullDisk.h"

namespace {

struct GameOutput {
    int exitCode = -1;
    std::string output;
    std::vector<std::string> errors;  // "[error]" lines
    bool Has(const std::string& s) const { return output.find(s) != std::string::npos; }
};

// The game with exactly these arguments.
GameOutput RunGame(const std::string& args) {
    const std::string cmd = "TARMAQ_LOG=1 " + std::string(TARMAQ_EXE) + " " + args + " 2>&1";
    GameOutput r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    while (fgets(buf.data(), buf.size(), p)) r.output += buf.data();
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(r.output);
    for (std::string l; std::getline(lines, l);)
        if (l.find("[error]") != std::string::npos) r.errors.push_back(l);
    return r;
}

std::string DataDirOption(const std::string& name) {
    return "--data-dir '" + (platform::Paths::DataDir() / name).string() + "'";
}

// The game on the data folder `dataName` (it persists between runs), named first.
GameOutput Tarmaq(const std::string& args, const std::string& dataName = "game") {
    return RunGame(DataDirOption(dataName) + " " + args);
}

// Lines logged at error level by design: the consent step's, while no
// consent string is stored yet or when it reads one; the ads manager's when
// the boot asks for an app-open ad that has not loaded; and the revenue
// report of each app-open impression.
bool Expected(const std::string& line) {
    for (const char* known : {"CMPString", "CMP: START", "App open ad is not ready yet.", "=> Adjust "})
        if (line.find(known) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(GameRun, BootsIntoTheCityAndTheAutopilotDrives) {
    const GameOutput r = Tarmaq("--headless --autopilot --seed 3 --seconds 40");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(r.Has("Scene \"SplashScene\" loaded")) << r.output;
    EXPECT_TRUE(r.Has("Scene \"GameScene\" loaded")) << r.output;
    for (const std::string& e : r.errors) EXPECT_TRUE(Expected(e)) << e;
}

TEST(GameRun, TheBootAsksTheAdsManagerForTheAppOpenAd) {
    const GameOutput r = Tarmaq("--headless --seed 3 --seconds 12");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(r.Has("Showing app open ad.") || r.Has("App open ad is not ready yet.")) << r.output;
}

// With stand-ins that wait for a player the consent form stays up until it
// is pressed. The bot's click goes through the same queue as a person's and
// reaches the button at the frame's input step: a click routed outside a
// frame would be an error line.
TEST(GameRun, TheAutopilotClicksThroughTheConsentFormInsideTheFrame) {
    const GameOutput r = Tarmaq("--headless --autopilot --seed 3 --seconds 20 --service headless=false", "first-start");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const size_t pressed = r.output.find("Autopilot: pressing \"Consent\"");
    const size_t handled = r.output.find("Consent form: the player chose \"Consent\"");
    ASSERT_NE(pressed, std::string::npos) << r.output;
    ASSERT_NE(handled, std::string::npos) << r.output;
    EXPECT_LT(pressed, handled);
    EXPECT_TRUE(r.Has("CMP: START 03 : True")) << "the game heard the answer\n" << r.output;
    EXPECT_TRUE(r.Has("Scene \"GameScene\" loaded")) << r.output;
    for (const std::string& e : r.errors) EXPECT_TRUE(Expected(e)) << e;
}

TEST(GameRun, UnknownOptionIsAClearError) {
    const GameOutput r = Tarmaq("--no-such-option");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.Has("--no-such-option")) << r.output;
}

TEST(GameRun, SaveToolReadsWhatItWrote) {
    ASSERT_EQ(Tarmaq("save set user_money_ int 4321").exitCode, 0);
    const GameOutput r = Tarmaq("save get user_money_");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.Has("4321")) << r.output;
}

TEST(GameRun, ToolOptionsGoOnEitherSideOfTheToolsName) {
    const std::string dir = DataDirOption("either-side");
    struct Case {
        std::string args;
        std::string output;  // expected in what it prints
    };
    const Case cases[] = {
        {"save set after int 5 " + dir, ""},
        {dir + " save get after", "5"},
        {dir + " save set before int -7", ""},
        {"save get before " + dir, "-7"},
        {"save " + dir + " set pi float 3.25", ""},
        {"save get pi " + dir, "3.25"},
        {"cartest 1 " + dir, "Top speed"},
        {dir + " cartest 1", "Top speed"},
    };
    for (const Case& c : cases) {
        const GameOutput r = RunGame(c.args);
        EXPECT_EQ(r.exitCode, 0) << c.args << "\n" << r.output;
        EXPECT_TRUE(r.Has(c.output)) << c.args << "\n" << r.output;
    }
    // The test drives ran on a save of their own: no drift record, no pay.
    const GameOutput dump = RunGame(dir + " save dump");
    EXPECT_FALSE(dump.Has("drift_distance")) << dump.output;
    EXPECT_FALSE(dump.Has("user_money_")) << dump.output;
}

// Every one of these once ran (some for an hour of game time) or crashed
// and reported success. Each is one clear error naming the option, and exit
// status 1.
TEST(GameRun, BadCommandLinesAreOneErrorAndExitOne) {
    namespace fs = std::filesystem;
    const fs::path root = platform::Paths::DataDir() / "bad-lines";
    fs::create_directories(root / "empty-content");
    fs::create_directories(root / "a-folder.png");
    std::ofstream(root / "a-file") << "x";
    const std::string dir = DataDirOption("bad-lines/data");
    const std::string in = (root / "").string();
    struct Case {
        std::string args;
        std::string error;  // in what it prints
    };
    const Case cases[] = {
        {"--headless --seconds nan", "--seconds: expected seconds from 0 to 10000000, found 'nan'"},
        {"--headless --seconds 1e308", "found '1e308'"},
        {"--headless --seconds -1", "found '-1'"},
        {"--headless --seconds inf", "found 'inf'"},
        {"--headless --frames 1e3", "--frames: expected a whole number 0..1073741824, found '1e3'"},
        {"--headless --frames 99999999999", "found '99999999999'"},
        {"--headless --seed 99999999999999999999", "--seed: expected a whole number 0..9223372036854775807"},
        {"--headless --seed -5", "--seed: expected a whole number"},
        {"--headless --seed 0x10", "found '0x10'"},
        {"--headless --frames 2 --scene NoSuchScene", "Scene \"NoSuchScene\" could not be loaded"},
        {"--headless --frames 2 --scene ../scenes/GameScene", "refused: it leaves the content folder"},
        {"--headless --scene ''", "--scene: must not be empty"},
        {"--headless --content-dir '" + in + "empty-content'", "has no project.json; it is not a content folder"},
        {"--headless --content-dir '" + in + "missing'", "--content-dir"},
        {"--headless --data-dir ''", "--data-dir: must not be empty"},
        {"--headless --data-dir '" + in + "a-file'", "is not a folder and cannot be made one"},
        {"--demo --frames 2 --screenshot '" + in + "no-such-folder/shot.png'", "does not exist"},
        {"--demo --frames 2 --screenshot '" + in + "a-folder.png'", "is a folder"},
        {"--demo --frames 2 --screenshot /dev/full", "screenshot: cannot write '/dev/full': No space left on device"},
        {"--headless --width 100", "--width"},
        {"--headless --frames 2 --service fill_rate=nan", "--service fill_rate=nan: service setting fill_rate"},
        {"--headless --frames 2 --service app_open_value_micros=1e300", "must be a whole number"},
        {"--headless --frames 2 --service novalue", "--service novalue: expected KEY=VALUE"},
        {"save set '' int 1", "save set: the key is empty"},
        {"save set 'a\tb' int 1", "holds a control character"},
        {"save set k float 1e39", "is not a finite float"},
        {"save set k json '[1e309]'", "number overflow"},
    };
    for (const Case& c : cases) {
        const bool tool = c.args.rfind("save", 0) == 0;
        const GameOutput r = tool ? RunGame(dir + " " + c.args) : RunGame(c.args.find("--data-dir") == std::string::npos
                                                                             ? dir + " " + c.args
                                                                             : c.args);
        EXPECT_EQ(r.exitCode, 1) << c.args << "\n" << r.output;
        EXPECT_TRUE(r.Has(c.error)) << c.args << "\n" << r.output;
        EXPECT_FALSE(r.Has("Screenshot written")) << c.args;
    }
    // What works stays working, 1e-50 included.
    for (const std::string& good : {"save set k float 1e-50", "--headless --frames 2 --seed 18"}) {
        const GameOutput r = RunGame(dir + " " + good);
        EXPECT_EQ(r.exitCode, 0) << good << "\n" << r.output;
    }
}

TEST(GameRun, SaveDumpOfASaveThatCannotBeOpenedIsAnError) {
    std::filesystem::create_directories(platform::Paths::DataDir() / "folder-save" / "save.db");
    const GameOutput r = Tarmaq("save dump", "folder-save");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_TRUE(r.Has("save dump: the save file")) << r.output;
}

TEST(GameRun, ASecondGameOnTheSameDataFolderSaysWhichProcessHasItAndStops) {
    platform::DataDirLock::Result first = platform::DataDirLock::Take(platform::Paths::DataDir() / "held");
    ASSERT_TRUE(first.lock);
    const GameOutput r = Tarmaq("--headless --seed 3 --seconds 12", "held");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_TRUE(r.Has("Another copy of the game (process " + std::to_string(getpid()) +
                      ") is using the data folder \"" + (platform::Paths::DataDir() / "held").string() + "\""))
        << r.output;
    EXPECT_FALSE(r.Has("Scene \"SplashScene\" loaded")) << r.output;
}

// A full disk (the game started with no room to write a byte): the progress
// already made is played with, and the player is told it is not being saved.
TEST(GameRun, OnAFullDiskTheSaveIsReadAndThePlayerIsTold) {
    ASSERT_EQ(Tarmaq("save set user_money_ int 4321", "full-disk").exitCode, 0);
    GameOutput r;
    {
        testing_support::FullDisk full;  // inherited by the game
        r = Tarmaq("--headless --autopilot --seed 3 --scene GameScene --seconds 10", "full-disk");
    }
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(r.Has("Notice: Progress is not being saved: the save file cannot be written.")) << r.output;
    EXPECT_TRUE(r.Has("Scene \"GameScene\" loaded")) << r.output;
    EXPECT_TRUE(Tarmaq("save get user_money_", "full-disk").Has("4321"));
}
