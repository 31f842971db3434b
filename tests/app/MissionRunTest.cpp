// Missions played from boot by the mission bot in the real game, headless,
// on a fresh save each: it drives to the zone, lets the offer accept itself,
// drives the course with car 1 and presses a result-screen button.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "GameRun.h"
#include "platform/core/Paths.h"

using namespace apptest;

namespace {

// A stored number; `unset` when the save has no such key (never written).
int Stored(const std::string& key, const std::string& dataName, int unset = -1) {
    const GameOutput r = Tarmaq("save get " + key, dataName);
    return r.exitCode == 0 ? std::stoi(r.output) : unset;
}

GameOutput PlayMission(const std::string& mode, const std::string& dataName, int seconds = 300, int seed = 7) {
    return Tarmaq("--headless --seed " + std::to_string(seed) + " --seconds " + std::to_string(seconds) +
                      " --autopilot " + mode,
                  dataName);
}

constexpr const char* kWon = R"(MissionBot: course (\S+) won in ([0-9.]+) s \(at)";
constexpr const char* kPaid = R"(Mission reward paid: (\d+) \((\w+)\))";

}  // namespace

// The issue's own run: 240 s from boot on a fresh save wins the first
// parking course, raises the level to 2 and leaves with the money.
TEST(MissionRun, ParkingIsWonTheLevelRisesAndLeavingPaysTheTotalOnceInTheGarage) {
    const GameOutput r = PlayMission("mission:2", "parking", 240);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto wins = r.Matches(kWon);
    ASSERT_EQ(wins.size(), 1u) << r.output;
    EXPECT_EQ(wins[0][1], "Parking_01");
    EXPECT_LT(std::stof(wins[0][2]), 60.f);
    EXPECT_TRUE(r.Has("Mission won: PARKING (reward 300, bonus 100, total 400, X2, 800)")) << r.output;
    const auto paid = r.Matches(kPaid);
    ASSERT_EQ(paid.size(), 1u) << r.output;
    EXPECT_EQ(paid[0][1], "400");
    EXPECT_EQ(paid[0][2], "missout");
    const size_t garage = r.output.find("Scene \"GarageScene\" loaded");
    ASSERT_NE(garage, std::string::npos);
    EXPECT_LT(garage, r.output.find("Mission reward paid")) << "paid when the garage has loaded";
    EXPECT_EQ(Stored("parking_lv", "parking"), 2);
    EXPECT_GE(Stored("user_money_", "parking"), 400);
}

TEST(MissionRun, TheTrialIsWonAndItsLevelRises) {
    const GameOutput r = PlayMission("mission:3", "trial", 240);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto wins = r.Matches(kWon);
    ASSERT_EQ(wins.size(), 1u) << r.output;
    EXPECT_EQ(wins[0][1], "Level_Trial_01");
    EXPECT_TRUE(r.Has("Mission won: TRIAL (reward 400, bonus 150, total 550, X2, 1100)")) << r.output;
    EXPECT_EQ(r.Count(R"(Mission reward paid: 550 \(missout\))"), 1u) << r.output;
    EXPECT_EQ(Stored("trial_lv", "trial"), 2);
    EXPECT_GT(Stored("user_money_", "trial"), 0);
}

// Restart from the win screen: paid once there, the same course again, won
// again without a second raise, then paid once more on the way out.
TEST(MissionRun, RestartingFromTheWinScreenPaysAgainWithoutASecondLevelRaise) {
    const GameOutput r = PlayMission("mission:2:restart", "restart");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto wins = r.Matches(kWon);
    ASSERT_EQ(wins.size(), 2u) << r.output;
    EXPECT_EQ(wins[1][1], "Parking_01") << "the level played before";
    const auto paid = r.Matches(kPaid);
    ASSERT_EQ(paid.size(), 2u) << r.output;
    EXPECT_EQ(paid[0][2], "restart");
    EXPECT_EQ(paid[1][2], "missout");
    EXPECT_EQ(paid[0][1], "400");
    EXPECT_EQ(paid[1][1], "400");
    EXPECT_EQ(Stored("parking_lv", "restart"), 2);
}

TEST(MissionRun, WatchingTheAdOnTheWinScreenPaysTheMultipliedTotalOnce) {
    const GameOutput r = PlayMission("mission:2:ads", "ads");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto paid = r.Matches(kPaid);
    ASSERT_EQ(paid.size(), 1u) << r.output;
    EXPECT_EQ(paid[0][1], "800");
    EXPECT_EQ(paid[0][2], "ads");
    EXPECT_TRUE(r.Has("Scene \"GarageScene\" loaded"));
}

TEST(MissionRun, WaitingOutTheClockFailsAtSixtySecondsAndPaysHalf) {
    const GameOutput r = PlayMission("mission:2:idle", "idle");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto failed = r.Matches(R"(MissionBot: course Parking_01 failed after ([0-9.]+) s \(collisions 0 / 5\))");
    ASSERT_EQ(failed.size(), 1u) << r.output;
    EXPECT_NEAR(std::stof(failed[0][1]), 60.f, 0.2f);
    EXPECT_EQ(r.Count(kWon), 0u);
    EXPECT_EQ(r.Count(R"(Mission reward paid: 200 \(missout\))"), 1u) << r.output;
    EXPECT_EQ(Stored("parking_lv", "idle", 1), 1);
}

TEST(MissionRun, AParkingRunThatHitsThingsFailsAtTheFifthCollision) {
    const GameOutput r = PlayMission("mission:2:crash", "crash");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto failed = r.Matches(R"(MissionBot: course Parking_01 failed after ([0-9.]+) s \(collisions 5 / 5\))");
    ASSERT_EQ(failed.size(), 1u) << r.output;
    EXPECT_LT(std::stof(failed[0][1]), 59.f) << "time was left on the clock";
    EXPECT_EQ(r.Count(R"(Mission reward paid: 200 \(missout\))"), 1u) << r.output;
}

// Every course, from its stored level, won by the bot with car 1 inside the
// 60 s; the win times are printed as a table.
TEST(MissionRun, EveryParkingAndTrialCourseIsWonInsideTheClock) {
    struct Kind {
        const char* key;
        int mission;
        const char* prefix;
    } kinds[] = {{"parking_lv", 2, "Parking_"}, {"trial_lv", 3, "Level_Trial_"}};
    std::string table = "course            win time\n";
    for (const Kind& k : kinds)
        for (int level = 1; level <= 15; ++level) {
            const std::string dir = std::string(k.prefix) + std::to_string(level);
            ASSERT_EQ(Tarmaq("save set " + std::string(k.key) + " int " + std::to_string(level), dir).exitCode, 0);
            const GameOutput r = PlayMission("mission:" + std::to_string(k.mission), dir);
            const auto wins = r.Matches(kWon);
            char name[32];
            std::snprintf(name, sizeof name, "%s%02d", k.prefix, level);
            std::string time = wins.empty() ? "not won" : wins[0][2] + " s";
            char row[64];
            std::snprintf(row, sizeof row, "%-17s %s\n", name, time.c_str());
            table += row;
            ASSERT_EQ(wins.size(), 1u) << name << "\n" << r.output;
            EXPECT_EQ(wins[0][1], name);
            EXPECT_LT(std::stof(wins[0][2]), 60.f) << name;
            EXPECT_EQ(Stored(k.key, dir), level + 1) << name;
        }
    std::printf("%s", table.c_str());
}

// The mega ramp from boot on a fresh save with car 1: up the lift, over the
// gap, through the fences, won inside 240 s; the stored ramp level rises to 2
// on that first win and stays there when the ramp is won again.
// (Seed 3: a drive to the zone that meets no police car; chases on the way
// are the police tests' business.)
TEST(MissionRun, TheMegaRampIsWonAndItsLevelRisesOnlyOnTheFirstWin) {
    const GameOutput first = PlayMission("mission:1", "megaramp", 240, 3);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const auto wins = first.Matches(kWon);
    ASSERT_EQ(wins.size(), 1u) << first.output;
    EXPECT_EQ(wins[0][1], "Level_MegaRamp_01");
    EXPECT_TRUE(first.Has("Lift Lift: carrying the car")) << first.output;
    EXPECT_EQ(first.Count(R"(Fence Fence_\d: 3 planks freed)") >= 2, true) << first.output;
    EXPECT_TRUE(first.Has("Teleport point Point_Landed passed")) << "it made the jump";
    EXPECT_TRUE(first.Has("Mission won: MEGA RAMP (reward 500, bonus 200, total 700, X2, 1400)")) << first.output;
    EXPECT_EQ(Stored("ramping_lv", "megaramp"), 2);

    const GameOutput again = PlayMission("mission:1", "megaramp", 300, 3);
    ASSERT_EQ(again.Matches(kWon).size(), 1u) << again.output;
    EXPECT_EQ(Stored("ramping_lv", "megaramp"), 2) << "only the first win raises it";
}

// The jump zone of level 1: the bot's jump scores, the score is stored and
// the car rolls to a stop in the finish, which wins the course; a run at a
// crawl falls short into the gap again and again, is put back each time at
// the run-up's teleport point (1 m above it), stores nothing and runs out of
// time on the fail screen.
TEST(MissionRun, AJumpStoresItsScoreAndWinsAndAShortJumpIsPutBackAndFails) {
    const GameOutput jump = PlayMission("mission:4", "jump", 240);
    ASSERT_EQ(jump.exitCode, 0) << jump.output;
    const auto targets = jump.Matches(R"(Jump target Target_\d: score (\d+))");
    ASSERT_FALSE(targets.empty()) << jump.output;
    EXPECT_TRUE(jump.Has("Show win panel")) << jump.output;
    const auto wins = jump.Matches(kWon);
    ASSERT_EQ(wins.size(), 1u) << jump.output;
    EXPECT_EQ(wins[0][1], "Level_Jump_01");
    const size_t won = jump.output.find("Mission won: JUMP 1");
    ASSERT_NE(won, std::string::npos) << jump.output;
    EXPECT_GT(won, jump.output.find("Show win panel")) << "won after the jump was scored";
    const int stored = Stored("jump_m_lv_1", "jump");
    EXPECT_EQ(stored, std::stoi(targets.back()[1]));
    EXPECT_GT(stored, 0);

    const GameOutput weak = PlayMission("mission:4:short", "jump", 240);
    ASSERT_EQ(weak.exitCode, 0) << weak.output;
    EXPECT_GE(weak.Count(R"(\[error\] Transport$)"), 1u) << weak.output;
    // The run-up's point: local z -20 of the course at (-1450, 0, 300).
    const auto back = weak.Matches(R"(MissionBot: put back at \((-?[0-9.]+), ([0-9.]+), (-?[0-9.]+)\))");
    ASSERT_FALSE(back.empty()) << weak.output;
    EXPECT_NEAR(std::stof(back[0][1]), -1450.f, 0.5f);
    EXPECT_NEAR(std::stof(back[0][2]), 1.f, 0.3f);
    EXPECT_NEAR(std::stof(back[0][3]), 280.f, 0.5f);
    EXPECT_TRUE(weak.Has("Teleport point Point_RunUp passed"));
    EXPECT_FALSE(weak.Has("Show win panel"));
    EXPECT_TRUE(weak.Matches(kWon).empty()) << weak.output;
    EXPECT_TRUE(weak.Has("MissionBot: course Level_Jump_01 failed")) << weak.output;
    EXPECT_EQ(Stored("jump_m_lv_1", "jump"), stored) << "a weaker run stores nothing";
}
