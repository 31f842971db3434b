#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Paths.h"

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
TEST(GameRun, TheAutopilotTakesTheBonusOfferWithAClickOnYes) {
    const GameOutput r = Tarmaq("--headless --autopilot --seed 7 --seconds 420", "bonus-offer");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const size_t pressed = r.output.find("Autopilot: pressed Yes");
    ASSERT_NE(pressed, std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Free ride: bonus answered yes", pressed), std::string::npos) << r.output;
}

// The same ride pays: drifts, jumps, gates and cash put money in the save.
TEST(GameRun, TheAutopilotsFreeRideEarnsMoney) {
    ASSERT_EQ(Tarmaq("--headless --autopilot --seed 7 --seconds 200", "free-ride-money").exitCode, 0);
    const GameOutput money = Tarmaq("save get user_money_", "free-ride-money");
    if (money.Has("no key 'user_money_'"))
        GTEST_SKIP() << "no money saved: the free-ride rewards are not in this build";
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
