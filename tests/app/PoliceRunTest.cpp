// Police chases and wrecks in the real game: the police bot plays through
// the controls and buttons a person uses, from a save set up with the game's
// own save tool.
#include <gtest/gtest.h>

#include <string>

#include "GameRun.h"

using apptest::Expected;
using apptest::GameOutput;
using apptest::Tarmaq;

namespace {

void ExpectNoSurpriseErrors(const GameOutput& r) {
    for (const std::string& e : r.errors) EXPECT_TRUE(Expected(e)) << e;
}

int MoneyIn(const std::string& dataName) {
    const GameOutput r = Tarmaq("save get user_money_", dataName);
    return r.exitCode == 0 ? std::stoi(r.output) : -1;
}

}  // namespace

// With the fastest car the bot touches a police car, every police car comes
// after it with the siren and the minimap's icons and alarm, and it gets
// away: 1000, once, after the flying cash. Caught, it is repaired and tries
// again: ten minutes leave room for a few tries (where the floating point
// rounds otherwise, as on ARM, the same seed takes eight).
TEST(PoliceRun, TheBotStartsAChaseOnceAndOutrunsThePoliceWithCar8) {
    const std::string data = "police-escape";
    ASSERT_EQ(Tarmaq("save set selected_vehicle_id int 8", data).exitCode, 0);
    ASSERT_EQ(Tarmaq("save set unlock_vehicle_8 bool true", data).exitCode, 0);
    const GameOutput r = Tarmaq("--headless --seed 7 --seconds 600 --autopilot police", data);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ExpectNoSurpriseErrors(r);

    EXPECT_TRUE(r.Has("chase its....")) << r.output;
    // Each chase starts once, whatever the touches during it (a caught bot
    // is repaired and tries again), with everything switched on.
    const int chases = r.Occurrences("Police: chase started");
    EXPECT_GE(chases, 1) << r.output;
    EXPECT_EQ(r.Occurrences("Police: chase started with 6 cars; siren on, 6 police icons on the minimap, alarm on"), chases)
        << r.output;
    EXPECT_EQ(r.Occurrences("PoliceBot: the chase is on"), chases) << r.output;
    EXPECT_EQ(r.Occurrences("Police: the player escaped; 1000 on the way"), 1) << r.output;
    const auto paid = r.Matches(R"(Paid 1000 with flying cash, money now (\d+))");
    ASSERT_EQ(paid.size(), 1u) << r.output;
    EXPECT_GT(r.At("Paid 1000 with flying cash"), r.At("Police: the player escaped")) << "paid when the cash lands";
    EXPECT_GE(MoneyIn(data), 1000);
}

// Into a wall until the car is wrecked: the dialog opens and pauses the
// game, and a repair with exactly the money it costs leaves none.
TEST(PoliceRun, AWreckedCarIsRepairedForExactlyItsPrice) {
    const std::string data = "police-wreck";
    // Car 1 is the cheapest class: 15 a point and 500 on top.
    const int price = 15 * 100 + 500;
    ASSERT_EQ(Tarmaq("save set user_money_ int " + std::to_string(price), data).exitCode, 0);
    const GameOutput r = Tarmaq("--headless --seed 7 --seconds 400 --autopilot police:wreck", data);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ExpectNoSurpriseErrors(r);

    EXPECT_TRUE(r.Has("New HP system: 0")) << r.output;
    EXPECT_TRUE(r.Has("Repair dialog: car 1 at 0, repair costs " + std::to_string(price))) << r.output;
    EXPECT_TRUE(r.Has("PoliceBot: the wrecked-car dialog is up; time scale 0")) << r.output;
    const size_t repaired = r.At("Repair dialog: repaired for " + std::to_string(price) + ", money now 0");
    ASSERT_NE(repaired, std::string::npos) << r.output;
    EXPECT_NE(r.output.find("New HP system: 100", repaired), std::string::npos) << r.output;
    EXPECT_TRUE(r.Has("PoliceBot: repaired")) << r.output;
}

// Hurt in a chase, the bot repairs the car with the HUD's button: the chase
// ends and nothing is paid for it.
TEST(PoliceRun, ARepairDuringAChaseEndsItWithoutAReward) {
    const std::string data = "police-repair";
    const GameOutput r = Tarmaq("--headless --seed 7 --seconds 240 --autopilot police:repair", data);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ExpectNoSurpriseErrors(r);

    const size_t started = r.At("Police: chase started");
    const size_t repairing = r.At("PoliceBot: repairing in the chase");
    const size_t over = r.At("Police: chase over");
    ASSERT_NE(started, std::string::npos) << r.output;
    ASSERT_NE(repairing, std::string::npos) << r.output;
    ASSERT_NE(over, std::string::npos) << r.output;
    EXPECT_LT(started, repairing);
    EXPECT_LT(repairing, over);
    EXPECT_TRUE(r.Has("PoliceBot: repaired in the chase")) << r.output;
    EXPECT_FALSE(r.Has("Police: the player escaped")) << r.output;
    EXPECT_FALSE(r.Has("Paid 1000 with flying cash")) << r.output;
}
