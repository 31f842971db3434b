#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Paths.h"
#include "platform/save/DataDirLock.h"
#include "support/FullDisk.h"

namespace {

struct GameOutput {
    int exitCode = -1;
    std::string output;
    std::vector<std::string> errors;  // "[error]" lines
    bool Has(const std::string& s) const { return output.find(s) != std::string::npos; }
    // The captured groups of every line that matches `pattern`, in order.
    using Groups = std::vector<std::string>;
    std::vector<Groups> Matches(const std::string& pattern) const {
        std::vector<Groups> out;
        const std::regex re(pattern);
        std::istringstream lines(output);
        for (std::string l; std::getline(lines, l);) {
            std::smatch m;
            if (std::regex_search(l, m, re)) out.emplace_back(m.begin(), m.end());
        }
        return out;
    }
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

// A free ride from a fresh save: the bot drifts in a plaza, jumps off a
// kicker, takes a speed gate faster than the first level asks and drives
// through cash, and says so in the log.
TEST(GameRun, TheAutopilotsFreeRideDriftsJumpsTakesAGateAndPicksUpCash) {
    const GameOutput r = Tarmaq("--headless --autopilot --seed 7 --seconds 200", "free-ride");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const std::string& e : r.errors) EXPECT_TRUE(Expected(e)) << e;

    float drift = 0.f, air = 0.f;
    for (const auto& m : r.Matches(R"(Autopilot: drift at plaza \d+,\d+: ([0-9.]+) m)"))
        drift = std::max(drift, std::stof(m[1]));
    for (const auto& m : r.Matches(R"(Autopilot: jump: ([0-9.]+) s in the air)")) air = std::max(air, std::stof(m[1]));
    EXPECT_GE(drift, 10.f) << r.output;
    // Its first jump burns both nitro charges on the run-up and stays up a
    // little over 1.5 s, the shortest that earns anything; a frame or two
    // either way is physics, not a fault.
    EXPECT_GE(air, 1.45f) << r.output;

    const auto gates = r.Matches(R"(Autopilot: speed gate (SpeedGate_\d+) at ([0-9.]+) km/h \(target ([0-9]+) km/h\))");
    ASSERT_FALSE(gates.empty()) << r.output;
    EXPECT_EQ(gates.front()[3], "60") << "a fresh save starts at speed level 1";
    const auto fastEnough = [](const auto& m) { return std::stof(m[2]) > std::stof(m[3]); };
    EXPECT_TRUE(std::any_of(gates.begin(), gates.end(), fastEnough)) << r.output;

    EXPECT_GE(r.Matches(R"(Autopilot: cash Cash_\d+)").size(), 2u) << r.output;
    EXPECT_TRUE(r.Has("within 2 s of each other")) << "two props close together, taken in one go\n" << r.output;
}

// Further on, the HUD offers the bonus pool in a dialog; the bot answers it
// with a click on its Yes button, which the dialog takes as the player's.
// And the ride's books balance: every record, gate and accepted offer announced
// is what flew in as cash, each offer is exactly what went into the pool
// since the one before, and the save holds the cash pickups plus what flew in.
TEST(GameRun, TheFreeRidesBonusOfferIsTakenWithAClickOnYesAndTheMoneyAddsUp) {
    const GameOutput r = Tarmaq("--headless --autopilot --seed 7 --seconds 600", "bonus-offer");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const std::string& e : r.errors) EXPECT_TRUE(Expected(e)) << e;
    const size_t pressed = r.output.find("Autopilot: pressed Yes");
    ASSERT_NE(pressed, std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Free ride: bonus answered yes", pressed), std::string::npos) << r.output;
    for (const char* message : {"Reward message: BEST DRIFT DISTANCE | ", "Reward message: SPEED CAPTURE | ",
                                "Reward message: BEST AIR TIME  | ", "Free ride: cash +10"})
        EXPECT_TRUE(r.Has(message)) << message;

    // Walk the log in order: what was announced, pooled, offered and paid.
    std::vector<int> announced, paid;
    int pool = 0, cash = 0, offers = 0;
    const std::regex line(
        R"(Free ride: (?:drift (\d+) m, new best, pays (\d+)|drift (\d+) m to the bonus pool|air time ([0-9.]+) s, new best, pays (\d+)|air time ([0-9.]+) s to the bonus pool|speed capture [0-9.]+ of \d+ km/h, pays (\d+)|cash \+10|bonus (\d+) offered|bonus answered (yes|no))|Paid (\d+) with flying cash)");
    int offered = 0;
    std::istringstream lines(r.output);
    for (std::string l; std::getline(lines, l);) {
        std::smatch m;
        if (!std::regex_search(l, m, line)) continue;
        if (m[2].matched) announced.push_back(std::stoi(m[2]));
        if (m[3].matched) pool += std::stoi(m[3]);
        if (m[5].matched) announced.push_back(std::stoi(m[5]));
        if (m[6].matched) pool += static_cast<int>(std::lround(std::stod(m[6]) * 10));
        if (m[7].matched) announced.push_back(std::stoi(m[7]));
        if (l.find("Free ride: cash +10") != std::string::npos) cash += 10;
        if (m[8].matched) {
            offered = std::stoi(m[8]);
            EXPECT_EQ(offered, pool) << "an offer is the whole pool since the last one\n" << l;
            pool = 0;
            ++offers;
        }
        if (m[9].matched && m[9] == "yes") announced.push_back(offered);
        if (m[10].matched) paid.push_back(std::stoi(m[10]));
    }
    EXPECT_GE(offers, 1);
    // Cash still flying when the run ends never landed: the last few
    // announcements may be missing from what was paid, in order.
    ASSERT_LE(paid.size(), announced.size());
    EXPECT_GE(paid.size() + 2, announced.size());
    for (size_t i = 0; i < paid.size(); ++i) EXPECT_EQ(paid[i], announced[i]) << "payment " << i;
    int flownIn = 0;
    for (int p : paid) flownIn += p;
    const GameOutput money = Tarmaq("save get user_money_", "bonus-offer");
    ASSERT_EQ(money.exitCode, 0) << money.output;
    EXPECT_EQ(std::stoi(money.output), cash + flownIn) << money.output;
}

// From a fresh save, a 200-s free ride ends with money in the save.
TEST(GameRun, TheAutopilotsFreeRideEarnsMoney) {
    ASSERT_EQ(Tarmaq("--headless --autopilot --seed 7 --seconds 200", "free-ride-money").exitCode, 0);
    const GameOutput money = Tarmaq("save get user_money_", "free-ride-money");
    ASSERT_EQ(money.exitCode, 0) << money.output;
    EXPECT_GT(std::stoi(money.output), 0) << money.output;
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
        {"--headless --autopilot mission:x", "--autopilot: expected free, police, garage or mission:ID"},
        {"--headless --autopilot mission:2:later", "found 'mission:2:later'"},
        {"--headless --autopilot chase", "found 'chase'"},
        {"--headless --autopilot settings:joystick", "found 'settings:joystick'"},
        {"--headless --autopilot settings:wheel:later", "found 'settings:wheel:later'"},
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
    for (const char* good : {"save set k float 1e-50", "--headless --frames 2 --seed 18", "--headless --frames 2 --autopilot free",
                             "--headless --frames 2 --autopilot mission:2:restart"}) {
        const GameOutput r = RunGame(dir + " " + std::string(good));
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
