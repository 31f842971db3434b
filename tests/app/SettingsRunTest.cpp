// The settings screen in the real game, headless, driven by the settings
// bot through the same touches and keys a player uses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameRun.h"

namespace {

using apptest::GameOutput;

// The first capture of the first line matching `pattern`, or "" when none does.
std::string Capture(const GameOutput& r, const std::string& pattern) {
    const std::vector<std::string> m = r.First(pattern);
    return m.size() > 1 ? m[1] : m.empty() ? "" : m[0];
}

double Number(const std::string& s) { return s.empty() ? -1.0 : std::stod(s); }

// The game on its own data folder `data`, which lasts between runs.
GameOutput Game(const std::string& data, const std::string& args) { return apptest::Tarmaq(args, data); }

// Everything a player does on the settings screen, from wherever the bot
// finds its settings button first: the city's HUD, or the garage's with
// `startArgs` "--scene GarageScene" and `inCity` false (no car to steer
// there; the wheel is checked when the city makes the car after the restart).
void ChangeSettingsAndRestart(const std::string& data, const std::string& startArgs, bool inCity) {
    std::filesystem::remove_all(platform::Paths::DataDir() / data);
    const GameOutput r = Game(data, "--headless --seed 5 --seconds 40 --autopilot settings:wheel " + startArgs);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(r.Has("Settings bot: pressing the settings button")) << r.output;
    EXPECT_TRUE(r.Has("Settings opened"));

    // Paused: no time passes and the car stands for 2 s of frames.
    EXPECT_EQ(Capture(r, R"(paused \(time scale ([0-9.]+)\))"), "0.00") << r.output;
    EXPECT_EQ(Capture(r, R"(the car moved ([0-9.]+) m in 2 s)"), "0.0000") << r.output;

    // The sliders went where the taps landed; closing stored them and the mixer plays at them.
    EXPECT_TRUE(r.Has("Settings closed: music 0.30, sound 0.60, controls wheel")) << r.output;
    // Music at the manager's factor 0.4 x 0.3, sound at 0.4 x 0.6 x 2.
    EXPECT_NEAR(Number(Capture(r, R"(mixer plays music at ([0-9.]+))")), 0.12, 0.005) << r.output;
    EXPECT_NEAR(Number(Capture(r, R"(sound at ([0-9.]+); time scale 1.00)")), 0.48, 0.005) << r.output;

    // A finger turning the on-screen wheel steers the car.
    if (inCity) {
        const std::string steer =
            Capture(r, R"(wheel turned [0-9]+ degrees, controls steer [0-9.-]+, car steers ([0-9.-]+))");
        ASSERT_FALSE(steer.empty()) << r.output;
        EXPECT_GT(std::stof(steer), 0.3f) << "turned to the right, the car steers right";
    }

    // Opened again it shows the wheel; Esc and the back key close and open it.
    EXPECT_TRUE(r.Has("Settings bot: opened again, the screen shows wheel")) << r.output;
    EXPECT_TRUE(r.Has("after Esc the screen is closed"));
    EXPECT_TRUE(r.Has("after the back key the screen is open"));

    const GameOutput music = Game(data, "save get a_music");
    // A tap lands on a whole pixel, a hair off the exact value.
    EXPECT_NEAR(Number(Capture(music, R"(([0-9.]+))")), 0.3, 0.005) << music.output;
    const GameOutput sound = Game(data, "save get a_sound");
    EXPECT_NEAR(Number(Capture(sound, R"(([0-9.]+))")), 0.6, 0.005) << sound.output;

    // After a restart the car is made with the wheel.
    const GameOutput again = Game(data, "--headless --seed 5 --seconds 14");
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(Capture(again, R"(Controls: (\w+), steering)"), "wheel") << again.output;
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
        const GameOutput r = Game(data, std::string("--headless --seed 5 --seconds 40 --autopilot settings:") + c.scheme);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const std::string steer = Capture(r, c.steered);
        ASSERT_FALSE(steer.empty()) << c.scheme << "\n" << r.output;
        EXPECT_GT(std::stof(steer), 0.3f) << c.scheme;
        EXPECT_TRUE(r.Has(std::string("opened again, the screen shows ") + c.scheme)) << r.output;

        const GameOutput again = Game(data, "--headless --seed 5 --seconds 14");
        EXPECT_EQ(Capture(again, R"(Controls: (\w+), steering)"), c.scheme) << again.output;
    }
}

// The throttle rebound to I on the KEYS page with the screen's own buttons
// drives the car with I, and I still drives it after a restart; on a fresh
// data folder I does nothing.
TEST(SettingsRun, AThrottleReboundOnTheKeysPageDrivesTheCarAndOutlastsARestart) {
    std::filesystem::remove_all(platform::Paths::DataDir() / "keys");
    const GameOutput r = Game("keys", "--headless --seed 5 --seconds 25 --autopilot settings:keys");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(r.Has("Controls: I bound to throttle")) << r.output;
    EXPECT_EQ(Capture(r, R"re(the throttle's key button shows "([^"]*)")re"), "I");
    EXPECT_GT(Number(Capture(r, R"(I held 3 s, controls throttle [\d.]+, the car at ([\d.]+) km/h)")), 20.0) << r.output;

    const GameOutput again = Game("keys", "--headless --seed 5 --seconds 20 --autopilot settings:keys:drive");
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_FALSE(again.Has("key bindings are refused")) << again.output;
    EXPECT_GT(Number(Capture(again, R"(I held 3 s, controls throttle [\d.]+, the car at ([\d.]+) km/h)")), 20.0)
        << again.output;

    std::filesystem::remove_all(platform::Paths::DataDir() / "keys-fresh");
    const GameOutput fresh = Game("keys-fresh", "--headless --seed 5 --seconds 20 --autopilot settings:keys:drive");
    EXPECT_EQ(Capture(fresh, R"(I held 3 s, controls throttle ([\d.]+))"), "0.00") << fresh.output;
}

}  // namespace
