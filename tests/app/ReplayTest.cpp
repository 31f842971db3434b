#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "GameRun.h"
#include "platform/core/Paths.h"

using namespace apptest;
namespace fs = std::filesystem;

namespace {

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Three minutes of the autopilot's free ride through traffic and a police
// chase, recorded, then played back without the bot: the replay ends where
// the recording did. On content whose first car pulls harder it parts, and
// says at which second.
TEST(Replay, ARecordedRunPlaysBackToTheSameStateAndAChangedTuningPartsFromIt) {
    const fs::path root = platform::Paths::DataDir() / "replay";
    fs::create_directories(root);
    const fs::path tape = root / "ride.tape";
    const GameOutput recorded = Tarmaq("--headless --autopilot --seed 5 --seconds 180 --record " + Quoted(tape), "replay/data");
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    ASSERT_TRUE(recorded.Has("Recorded the run to")) << recorded.output;
    ASSERT_TRUE(recorded.Has("Free ride: ")) << "the bot earned nothing, so the replay would show little";
    ASSERT_TRUE(recorded.Has("Police: chase started")) << "a run with a chase in it";

    const GameOutput replayed = RunGame("--replay " + Quoted(tape));
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_TRUE(replayed.Has("Replay matched the recording: 10800 frames, 180 checks")) << replayed.output;
    EXPECT_FALSE(replayed.Has("Autopilot:")) << "the replay drove with the recorded input, not the bot";

    // The same recording on content where car 1 has more torque.
    const fs::path content = root / "content";
    fs::copy(TARMAQ_CONTENT_DIR, content, fs::copy_options::recursive);
    std::string car = ReadAll(content / "cars" / "Car01.json");
    const size_t at = car.find("\"maxEngineTorque\": 480");
    ASSERT_NE(at, std::string::npos);
    car.replace(at, 22, "\"maxEngineTorque\": 560");
    std::ofstream(content / "cars" / "Car01.json", std::ios::binary) << car;
    const GameOutput changed = RunGame("--replay " + Quoted(tape) + " --content-dir " + Quoted(content));
    EXPECT_EQ(changed.exitCode, 1) << changed.output;
    const auto parted = changed.Matches(R"(Replay parted from the recording at frame (\d+), (\d+) s: )");
    ASSERT_EQ(parted.size(), 1u) << changed.output;
    // The car waits for the splash and its start before it drives.
    EXPECT_GT(std::stoi(parted[0][2]), 5) << changed.output;
    EXPECT_LT(std::stoi(parted[0][2]), 180) << changed.output;
}

// The mission bot from boot through traffic (the police about) to a parking
// course, won, and paid on the way to the garage: the replay ends the same.
TEST(Replay, AMissionRunFromBootToTheGaragePlaysBackToTheSameState) {
    const fs::path root = platform::Paths::DataDir() / "replay-mission";
    fs::create_directories(root);
    const fs::path tape = root / "mission.tape";
    const GameOutput recorded =
        Tarmaq("--headless --autopilot mission:2 --seed 7 --seconds 240 --record " + Quoted(tape), "replay-mission/data");
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    ASSERT_TRUE(recorded.Has("Mission reward paid: ")) << recorded.output;
    const GameOutput replayed = RunGame("--replay " + Quoted(tape));
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_TRUE(replayed.Has("Replay matched the recording: 14400 frames, 240 checks")) << replayed.output;
    EXPECT_TRUE(replayed.Has("Mission reward paid: ")) << "the replay won the mission too";
}

// A garage visit from the city: the HUD's garage button and its question,
// a swipe along the car list, car 8 bought, its speed upgraded, a rim and a
// paint bought and used, and off to the city in it. Every touch was a
// pointer press, so the replay, without the bot, buys the same and ends the same.
TEST(Replay, AGarageVisitWithPurchasesPlaysBackToTheSameState) {
    const fs::path root = platform::Paths::DataDir() / "replay-garage";
    fs::create_directories(root);
    const fs::path tape = root / "garage.tape";
    ASSERT_EQ(Tarmaq("save set user_money_ int 400000", "replay-garage/data").exitCode, 0);
    const GameOutput recorded =
        Tarmaq("--headless --autopilot garage:car=8,speed,rim=2,paint=3,drive --seed 3 --seconds 60 --record " +
                   Quoted(tape),
               "replay-garage/data");
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    const char* bought[] = {"Bought car 8 for ", "Upgraded speed of car 8 to step 1", "Bought rim 2 of car 8",
                            "Bought paint 3 of car 8", "Autopilot: in the city in car 8"};
    for (const char* b : bought) ASSERT_TRUE(recorded.Has(b)) << b << "\n" << recorded.output;
    ASSERT_TRUE(recorded.Has("Autopilot: swiping the list")) << "car 8's card starts out of view";

    const GameOutput replayed = RunGame("--replay " + Quoted(tape));
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_TRUE(replayed.Has("Replay matched the recording: 3600 frames, 60 checks")) << replayed.output;
    EXPECT_FALSE(replayed.Has("Autopilot:")) << "the replay pressed the recorded touches, not the bot";
    for (const char* b : {"Bought car 8 for ", "Upgraded speed of car 8 to step 1", "Bought rim 2 of car 8",
                          "Bought paint 3 of car 8"})
        EXPECT_TRUE(replayed.Has(b)) << b << "\n" << replayed.output;
}

// Every other bot plays through the input a player gives (touches, keys, the
// driving controls), so its run replays too, and the replay does what the
// bot did.
TEST(Replay, EveryBotsRunPlaysBackToTheSameState) {
    struct Case {
        std::string name, args;
        std::string done;   // logged in the recording once the bot has done its part
        std::string again;  // the game's own line of it, which the replay logs too (empty: none)
        int seconds;
    };
    const std::string settings = "Settings closed: music 0.30, sound 0.60, controls wheel";
    const std::string escaped = "Police: the player escaped; 1000 on the way";
    const Case cases[] = {
        {"shop", "--autopilot shop:pack3 --seed 3", "ShopBot: shop closed", "Purchase Complete - Product: packshop3_1999",
         40},
        {"settings", "--autopilot settings:wheel --seed 3", settings, settings, 40},
        {"police", "--autopilot police --seed 8", escaped, escaped, 60},
        {"park", "--autopilot park --scene GameScene --seed 4", "ParkBot: parked across crossing", "", 90},
    };
    for (const Case& c : cases) {
        const fs::path root = platform::Paths::DataDir() / ("replay-" + c.name);
        fs::create_directories(root);
        const fs::path tape = root / "run.tape";
        const std::string data = "replay-" + c.name + "/data";
        if (c.name == "police") {
            ASSERT_EQ(Tarmaq("save set selected_vehicle_id int 8", data).exitCode, 0);
            ASSERT_EQ(Tarmaq("save set unlock_vehicle_8 bool true", data).exitCode, 0);
        }
        const GameOutput recorded =
            Tarmaq("--headless " + c.args + " --seconds " + std::to_string(c.seconds) + " --record " + Quoted(tape), data);
        ASSERT_EQ(recorded.exitCode, 0) << c.name << "\n" << recorded.output;
        ASSERT_TRUE(recorded.Has(c.done)) << c.name << "\n" << recorded.output;
        const GameOutput replayed = RunGame("--replay " + Quoted(tape));
        EXPECT_EQ(replayed.exitCode, 0) << c.name << "\n" << replayed.output;
        EXPECT_TRUE(replayed.Has("Replay matched the recording: " + std::to_string(c.seconds * 60) + " frames"))
            << c.name << "\n" << replayed.output;
        if (!c.again.empty()) {
            EXPECT_TRUE(replayed.Has(c.again)) << c.name << "\n" << replayed.output;
        }
    }
}

TEST(Replay, AFileThatIsNotAWholeRecordingOrAFolderInUseIsAClearError) {
    const fs::path root = platform::Paths::DataDir() / "replay-bad";
    fs::create_directories(root / "used");
    std::ofstream(root / "used" / "save.db") << "x";
    const fs::path tape = root / "short.tape";
    ASSERT_EQ(Tarmaq("--headless --seed 1 --frames 30 --record " + Quoted(tape), "replay-bad/data").exitCode, 0);
    const std::string whole = ReadAll(tape);
    std::ofstream(root / "cut.tape", std::ios::binary) << whole.substr(0, whole.size() - 3);
    std::ofstream(root / "other.tape") << "{\"not\": \"a tape\"}\n";

    struct Case {
        std::string args, error;
    };
    const Case cases[] = {
        {"--replay " + Quoted(root / "cut.tape"), "is damaged at byte"},
        {"--replay " + Quoted(root / "other.tape"), "is not a recorded run"},
        {"--replay " + Quoted(root / "missing.tape"), "--replay"},
        {"--replay " + Quoted(tape) + " --data-dir " + Quoted(root / "used"), "is not empty"},
        {"--replay " + Quoted(tape) + " --autopilot", "--autopilot"},
        {"--headless --frames 2 --record " + Quoted(root / "no-such-folder" / "x.tape"), "--record"},
    };
    for (const Case& c : cases) {
        const GameOutput r = RunGame(c.args);
        EXPECT_EQ(r.exitCode, 1) << c.args << "\n" << r.output;
        EXPECT_TRUE(r.Has(c.error)) << c.args << "\n" << r.output;
    }
    // The whole file replays.
    EXPECT_EQ(RunGame("--replay " + Quoted(tape)).exitCode, 0);
}
