// The phone's pause and resume in the real game: SDL's background and
// foreground events, sent by the hidden test option as the phone sends them.
#include <gtest/gtest.h>

#include <string>

#include "GameRun.h"

using namespace apptest;

TEST(LifecycleRun, TheAppAwayPausesAndSavesAndItsReturnBringsTheAppOpenAd) {
    const GameOutput r = Tarmaq("--headless --seed 5 --seconds 30 --test-background-at 15 --test-background-for 4",
                                "lifecycle");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const std::string& e : r.errors) EXPECT_TRUE(Expected(e)) << e;

    // In this order, each once: away, paused, saved, back, resumed, the ad.
    const std::string steps[] = {
        "Test: the app goes to the background for 4.0 s",
        "App paused: game time stops while the app is away",
        "ManagerAds OnApplicationPause: True",
        "App paused: progress saved to ",
        "Test: the app comes back to the foreground",
        "App resumed: game time runs at 1.00",
        "ManagerAds OnApplicationPause: False",
        "Showing app open ad.",
        "App open ad full screen content opened.",
    };
    size_t at = 0;
    for (const std::string& step : steps) {
        const size_t found = r.output.find(step, at);
        ASSERT_NE(found, std::string::npos) << "missing after the previous step: " << step << "\n" << r.output;
        at = found + step.size();
    }
    EXPECT_EQ(r.Occurrences("App paused: game time stops"), 1);
    // The boot's app-open ad and the one on the return.
    EXPECT_EQ(r.Occurrences("Showing app open ad."), 2) << r.output;
    // Game time stood still while the app was away.
    const auto ran = r.Matches(R"(Ran ([0-9.]+) s, ([0-9.]+) s of game time)");
    ASSERT_EQ(ran.size(), 1u) << r.output;
    EXPECT_NEAR(std::stod(ran[0][1]) - std::stod(ran[0][2]), 4.0, 0.1) << r.output;
}
