// The settings screen in the real game, headless, driven by the settings
// bot through the same touches and keys a player uses.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Paths.h"

namespace {

struct Played {
    int exitCode = -1;
    std::string output;
    // The first capture of the first line matching `pattern`, or "" when none does.
    std::string Find(const std::string& pattern) const {
        const std::regex re(pattern);
        std::istringstream lines(output);
        for (std::string l; std::getline(lines, l);) {
            std::smatch m;
            if (std::regex_search(l, m, re)) return m.size() > 1 ? m[1].str() : m[0].str();
        }
        return "";
    }
    bool Has(const std::string& text) const { return output.find(text) != std::string::npos; }
};

double Number(const std::string& s) { return s.empty() ? -1.0 : std::stod(s); }

// The game on its own data folder `data`, which lasts between runs.
Played Game(const std::string& data, const std::string& args) {
    const std::string dir = (platform::Paths::DataDir() / data).string();
    const std::string cmd = "TARMAQ_LOG=1 " + std::string(TARMAQ_EXE) + " --data-dir '" + dir + "' " + args + " 2>&1";
    Played r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    while (fgets(buf.data(), buf.size(), p)) r.output += buf.data();
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Everything a player does on the settings screen, from wherever the bot
// finds its settings button first: the city's HUD, or the garage's with
// `startArgs` "--scene GarageScene" and `inCity` false (no car to steer
// there; the wheel is checked when the city makes the car after the restart).
void ChangeSettingsAndRestart(const std::string& data, const std::string& startArgs, bool inCity) {
    std::filesystem::remove_all(platform::Paths::DataDir() / data);
    const Played r = Game(data, "--headless --seed 5 --seconds 40 --autopilot settings:wheel " + startArgs);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(r.Has("Settings bot: pressing the settings button")) << r.output;
    EXPECT_TRUE(r.Has("Settings opened"));

    // Paused: no time passes and the car stands for 2 s of frames.
    EXPECT_EQ(r.Find(R"(paused \(time scale ([0-9.]+)\))"), "0.00") << r.output;
    EXPECT_EQ(r.Find(R"(the car moved ([0-9.]+) m in 2 s)"), "0.0000") << r.output;

    // The sliders went where the taps landed; closing stored them and the mixer plays at them.
    EXPECT_TRUE(r.Has("Settings closed: music 0.30, sound 0.60, controls wheel")) << r.output;
    // Music at the manager's factor 0.4 x 0.3, sound at 0.4 x 0.6 x 2.
    EXPECT_NEAR(Number(r.Find(R"(mixer plays music at ([0-9.]+))")), 0.12, 0.005) << r.output;
    EXPECT_NEAR(Number(r.Find(R"(sound at ([0-9.]+); time scale 1.00)")), 0.48, 0.005) << r.output;

    // A finger turning the on-screen wheel steers the car.
    if (inCity) {
        const std::string steer =
            r.Find(R"(wheel turned [0-9]+ degrees, controls steer [0-9.-]+, car steers ([0-9.-]+))");
        ASSERT_FALSE(steer.empty()) << r.output;
        EXPECT_GT(std::stof(steer), 0.3f) << "turned to the right, the car steers right";
    }

    // Opened again it shows the wheel; Esc and the back key close and open it.
    EXPECT_TRUE(r.Has("Settings bot: opened again, the screen shows wheel")) << r.output;
    EXPECT_TRUE(r.Has("after Esc the screen is closed"));
    EXPECT_TRUE(r.Has("after the back key the screen is open"));

    const Played music = Game(data, "save get a_music");
    // A tap lands on a whole pixel, a hair off the exact value.
    EXPECT_NEAR(Number(music.Find(R"(([0-9.]+))")), 0.3, 0.005) << music.output;
    const Played sound = Game(data, "save get a_sound");
    EXPECT_NEAR(Number(sound.Find(R"(([0-9.]+))")), 0.6, 0.005) << sound.output;

    // After a restart the car is made with the wheel.
    const Played again = Game(data, "--headless --seed 5 --seconds 14");
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(again.Find(R"(Controls: (\w+), steering)"), "wheel") << again.output;
    EXPECT_FALSE(again.Has("Controls: buttons")) << again.output;
}

TEST(SettingsRun, FromTheHudThePausedGameTakesVolumesAndTheWheelWhichOutlastARestart) {
    ChangeSettingsAndRestart("settings-from-hud", "", true);
}

TEST(SettingsRun, FromTheGarageTheSameAndTheCityCarGetsTheWheel) {
    ChangeSettingsAndRestart("settings-from-garage", "--scene GarageScene", false);
}

}  // namespace

namespace {

TEST(SettingsRun, EachTouchSchemeSteersTheCarAndIsTheOneTheCarGetsAfterARestart) {
    struct Case {
        const char* scheme;
        const char* steered;  // the bot's line, the car's steer captured
    };
    for (const Case& c : {Case{"buttons", R"(right button held, controls steer [0-9.-]+, car steers ([0-9.-]+))"},
                          Case{"tilt", R"(phone rolled [0-9-]+ degrees, controls steer [0-9.-]+, car steers ([0-9.-]+))"}}) {
        const std::string data = std::string("settings-scheme-") + c.scheme;
        std::filesystem::remove_all(platform::Paths::DataDir() / data);
        const Played r = Game(data, std::string("--headless --seed 5 --seconds 40 --autopilot settings:") + c.scheme);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const std::string steer = r.Find(c.steered);
        ASSERT_FALSE(steer.empty()) << c.scheme << "\n" << r.output;
        EXPECT_GT(std::stof(steer), 0.3f) << c.scheme;
        EXPECT_TRUE(r.Has(std::string("opened again, the screen shows ") + c.scheme)) << r.output;

        const Played again = Game(data, "--headless --seed 5 --seconds 14");
        EXPECT_EQ(again.Find(R"(Controls: (\w+), steering)"), c.scheme) << again.output;
    }
}

// The throttle rebound to I on the KEYS page with the screen's own buttons
// drives the car with I, and I still drives it after a restart; on a fresh
// data folder I does nothing.
TEST(SettingsRun, AThrottleReboundOnTheKeysPageDrivesTheCarAndOutlastsARestart) {
    std::filesystem::remove_all(platform::Paths::DataDir() / "keys");
    const Played r = Game("keys", "--headless --seed 5 --seconds 25 --autopilot settings:keys");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(r.Has("Controls: I bound to throttle")) << r.output;
    EXPECT_EQ(r.Find(R"re(the throttle's key button shows "([^"]*)")re"), "I");
    EXPECT_GT(Number(r.Find(R"(I held 3 s, controls throttle [\d.]+, the car at ([\d.]+) km/h)")), 20.0) << r.output;

    const Played again = Game("keys", "--headless --seed 5 --seconds 20 --autopilot settings:keys:drive");
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_FALSE(again.Has("key bindings are refused")) << again.output;
    EXPECT_GT(Number(again.Find(R"(I held 3 s, controls throttle [\d.]+, the car at ([\d.]+) km/h)")), 20.0)
        << again.output;

    std::filesystem::remove_all(platform::Paths::DataDir() / "keys-fresh");
    const Played fresh = Game("keys-fresh", "--headless --seed 5 --seconds 20 --autopilot settings:keys:drive");
    EXPECT_EQ(fresh.Find(R"(I held 3 s, controls throttle ([\d.]+))"), "0.00") << fresh.output;
}

}  // namespace
