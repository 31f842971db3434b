/*
 * Runs the boot scene frame by frame in a world of its own and checks when it hands over to the
 * city. Each test writes small splash and city scenes, and RunBoot loads the splash, steps the
 * world and records the times of the switch and of the app-open answer along with the bar's
 * values. The tests then compare that record with narrow time windows.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "game/flow/InitGame.h"
#include "game/flow/LevelLoader.h"
#include "game/support/GameTestSupport.h"
#include "platform/content/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/sdk/ServiceSettings.h"

using namespace game;
using platform::SceneManager;
using platform::Time;

namespace {

// Times and the 4 s sample start at -1, which means it never happened; RunBoot also uses a
// negative switchedAt to tell that the boot scene is still up.
struct BootRun {
    double appOpenAt = -1.0;
    int appOpenCalls = 0;
    double switchedAt = -1.0;
    float maxBar = 0.f;
    float barAt4s = -1.f;
    std::string currentSceneAfterStart;
};

// The ads manager's answer to the app-open request, whichever it is.
int AppOpenAnswers(const platform::LogCapture& log) {
    int n = 0;
    for (const auto& l : log.Lines())
        n += l.text == "Showing app open ad." || l.text == "App open ad is not ready yet.";
    return n;
}

BootRun RunBoot(float seconds) {
    BootRun run;
    // Capturing starts before the world exists, so lines logged while the scene loads are counted
    // too.
    platform::LogCapture log;
    // Nobody is there to answer the consent form: the stand-in answers it.
    platform::ServiceSettings::Current() = platform::ServiceSettings{};
    platform::ServiceSettings::Current().headless = true;
    platform::World world;
    // The recorded times are absolute, so the clock has to start from zero for each run.
    Time::Reset();
    EXPECT_TRUE(SceneManager::LoadSceneNow("SplashScene"));
    const platform::Connection switched = SceneManager::sceneLoaded().Connect([&run](const std::string& name) {
        if (name == "GameScene") run.switchedAt = Time::time();
    });
    const int frames = static_cast<int>(seconds * 60.f);
    for (int i = 0; i < frames; ++i) {
        world.Frame(1.f / 60.f);
        // The log only grows, so a changed count means a new answer. The time is kept for the
        // first one alone.
        if (const int answers = AppOpenAnswers(log); answers != run.appOpenCalls) {
            if (run.appOpenCalls == 0) run.appOpenAt = Time::time();
            run.appOpenCalls = answers;
        }
        // The bar is read only until the switch.
        if (run.switchedAt < 0) {
            if (auto* go = platform::GameObject::Find("Boot"))
                if (auto* boot = go->GetComponent<InitGame>()) {
                    run.maxBar = std::max(run.maxBar, boot->barValue());
                    // Frame 240 is the 241st, so the sample is taken just after 4 s.
                    if (i == 240) run.barAt4s = boot->barValue();
                }
        }
        if (i == 3) run.currentSceneAfterStart = LevelLoader::CurrentScene();
        // Let the worker thread finish reading the scene.
        if (i % 60 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return run;
}

}  // namespace

TEST(Boot, BarTo08ThenTheCityWithTheAppOpenAdJustBefore) {
    test::ContentDir content("boot");
    content.Write("scenes/SplashScene.json", R"({ "objects": [
        { "name": "ManagerAds", "components": [ { "type": "ManagerAds" } ] },
        { "name": "Boot", "components": [ { "type": "InitGame" } ] } ] })");
    content.Write("scenes/GameScene.json", R"({ "objects": [ { "name": "City" } ] })");
    LevelLoader::SetCurrentScene("");
    const BootRun run = RunBoot(9.f);
    EXPECT_EQ(run.currentSceneAfterStart, "GameScene");
    EXPECT_EQ(run.appOpenCalls, 1);
    // The window is three frames wide and ends before the switch, which must come after 8.0 s.
    EXPECT_GE(run.appOpenAt, 7.9);
    EXPECT_LT(run.appOpenAt, 7.95);
    EXPECT_GT(run.switchedAt, 8.0);
    EXPECT_LT(run.switchedAt, 8.1);
    EXPECT_LE(run.maxBar, 0.8f);  // never past 0.8
    EXPECT_GT(run.maxBar, 0.79f);
    EXPECT_GT(run.barAt4s, 0.2f);
    EXPECT_LT(run.barAt4s, 0.8f);
}

TEST(Boot, TheSwitchDoesNotWaitForAnAd) {
    test::ContentDir content("boot-no-ads");
    content.Write("scenes/SplashScene.json", R"({ "objects": [
        { "name": "Boot", "components": [ { "type": "InitGame", "openAdsShouldShowTime": 2 } ] } ] })");
    content.Write("scenes/GameScene.json", R"({ "objects": [ { "name": "City" } ] })");
    // Three seconds is 180 frames, enough for the 2 s switch but too short for the 4 s bar sample,
    // which stays at -1.
    const BootRun run = RunBoot(3.f);
    EXPECT_GT(run.switchedAt, 2.0);
    EXPECT_LT(run.switchedAt, 2.1);
    EXPECT_EQ(run.appOpenCalls, 0);  // the timer dies with the boot scene
}
