// The real game, headless, played with fingers as a phone reports them: the
// touch bot drives with two and three fingers at once, and moves the
// controls in the settings screen's touch layout editor; the moved gas
// takes the touch at its new place, not the old, and stays there after a
// restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameRun.h"

namespace {

using apptest::GameOutput;

// The game on its own data folder `data`, which lasts between runs.
GameOutput Game(const std::string& data, const std::string& args) { return apptest::Tarmaq(args, data); }

// The number in group `group` of the first line matching `pattern` (-1: none).
double Number(const GameOutput& r, const std::string& pattern, int group = 1) {
    const std::vector<std::string> m = r.First(pattern);
    return m.size() > static_cast<size_t>(group) ? std::stod(m[static_cast<size_t>(group)]) : -1.0;
}

const char* kGasHeld = R"(gas held 2.5 s: throttle ([\d.]+), the car at ([\d.]+) km/h)";
const char* kBoth = R"(gas and right held: throttle ([\d.]+), steer ([\d.-]+), the car at [\d.]+ km/h steering ([\d.-]+))";
const char* kBrake = R"(brake held, gas lifted: throttle ([\d.]+), brake ([\d.]+), steer ([\d.-]+))";
const char* kCityGas = R"(the city's gas at \((\d+), (\d+)\))";

// Fingers on the gas, the steering and the brake at once each do their own.
void ExpectDrivenByFingers(const GameOutput& r) {
    EXPECT_EQ(Number(r, kGasHeld), 1.0) << r.output;
    EXPECT_GT(Number(r, kGasHeld, 2), 20.0) << "a finger on the gas drives the car";
    EXPECT_EQ(Number(r, kBoth), 1.0) << "the gas finger still holds while another steers";
    EXPECT_EQ(Number(r, kBoth, 2), 1.0);
    EXPECT_GT(Number(r, kBoth, 3), 0.5) << "the car steers right";
    EXPECT_EQ(Number(r, kBrake), 0.0) << "the lifted gas finger let go of the gas";
    EXPECT_EQ(Number(r, kBrake, 2), 1.0) << "a third finger brakes";
    EXPECT_EQ(Number(r, kBrake, 3), 1.0) << "and the steering finger still steers";
    EXPECT_TRUE(r.Has("every finger lifted: throttle 0.00, brake 0.00"));
}

TEST(TouchRun, FingersDriveTheCarWithGasSteeringAndBrakeAtOnce) {
    std::filesystem::remove_all(platform::Paths::DataDir() / "touch-drive");
    const GameOutput r = Game("touch-drive", "--headless --seed 5 --seconds 25 --autopilot touch");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ExpectDrivenByFingers(r);
}

TEST(TouchRun, TheGasMovedInTheLayoutEditorDrivesFromItsNewPlaceAndStaysThereAfterARestart) {
    const std::string data = "touch-layout";
    std::filesystem::remove_all(platform::Paths::DataDir() / data);
    const GameOutput r = Game(data, "--headless --seed 5 --seconds 25 --autopilot touch:layout");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(r.Has("Touch layout: editing buttons")) << r.output;
    const std::vector<std::string> before = r.First(R"(in the city with buttons controls, the gas at \((\d+), (\d+)\))");
    const std::vector<std::string> edited = r.First(R"(edited: gas at \((\d+), (\d+)\) size (\d+) %, brake at \((\d+), (\d+)\) size (\d+) %)");
    ASSERT_EQ(edited.size(), 7u) << r.output;
    EXPECT_EQ(edited[3], "70") << "the SIZE slider made the gas smaller";
    EXPECT_EQ(edited[6], "140") << "two fingers made the brake larger";
    EXPECT_NE(edited[1], before[1]) << "the gas was dragged";
    EXPECT_TRUE(r.Has("a drag of the gas into the handbrake moved it 0 px; they overlap by 0 px")) << r.output;
    EXPECT_TRUE(r.Has("Touch layout: buttons gas moved by"));

    // The city's HUD has it at once: nothing at the old place, the new one drives.
    const std::vector<std::string> city = r.First(kCityGas);
    ASSERT_EQ(city.size(), 3u) << r.output;
    EXPECT_EQ(city[1] + "," + city[2], edited[1] + "," + edited[2]);
    EXPECT_TRUE(r.Has("a finger on the old place of the gas: throttle 0.00")) << r.output;
    ExpectDrivenByFingers(r);

    // After a restart the gas is where it was put.
    const GameOutput again = Game(data, "--headless --seed 5 --seconds 25 --autopilot touch");
    ASSERT_EQ(again.exitCode, 0) << again.output;
    const std::vector<std::string> later = again.First(kCityGas);
    ASSERT_EQ(later.size(), 3u) << again.output;
    EXPECT_EQ(later[1] + "," + later[2], edited[1] + "," + edited[2]);
    ExpectDrivenByFingers(again);
}

}  // namespace
