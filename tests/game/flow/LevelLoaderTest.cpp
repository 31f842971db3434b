/*
 * Follows LevelLoader through real and pretended loads: the overlay covers the screen, the bar
 * fills, the overlay hides, and start and finish callbacks tell the caller where it stands.
 * Recorded step strings pin the callback order, which differs between LoadLevel and FakeLoad.
 * GameSceneControl is tested on top, since its restart either reloads the city through the loader
 * or calls the mission hook. Scene name, playing mode and hook are static state, so the fixture
 * resets them around each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "game/flow/GameSceneControl.h"
#include "game/flow/LevelLoader.h"
#include "game/progress/UserProgress.h"
#include "game/support/GameTestSupport.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

using namespace game;
using platform::GameObject;
using platform::SceneManager;
using platform::World;

namespace {

class LevelLoaderTest : public ::testing::Test {
protected:
    LevelLoaderTest() : content_("level-loader") {
        content_.Write("scenes/GameScene.json", R"({ "objects": [ { "name": "City" } ] })");
        content_.Write("scenes/GarageScene.json", R"({ "objects": [ { "name": "Garage" } ] })");
    }
    void SetUp() override {
        platform::Time::Reset();
        UserProgress::SetPlayingMode(PlayingMode::OpenWorldMode);
        LevelLoader::SetCurrentScene("");
        ASSERT_TRUE(SceneManager::LoadSceneNow("GameScene"));
        // Kept dormant until Awaken(), so that the overlay is assigned before the loader wakes up.
        GameObject* root = GameObject::CreateDormant("Loader");
        overlayObject = GameObject::CreateDormant("Overlay", &root->transform());
        loader = root->AddComponent<LevelLoader>();
        loader->overlay = overlayObject;
        root->Awaken();
    }
    // The hook captures locals of the test by reference and must not outlive it.
    void TearDown() override { GameSceneControl::MissionRestart() = nullptr; }

    // Frames of 1/60 s until `done` or a few seconds of real time.
    template <class Pred>
    bool StepUntil(Pred done, int maxFrames = 600) {
        // The condition is tested before each frame and once more after the last, so n frames mean
        // n + 1 calls.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            world.Frame(1.f / 60.f);
            // Real time has to pass too, because the scene is read on a worker thread that
            // stepping game time does not speed up.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    // Members are destroyed in reverse order, so the world goes before the directory its scenes
    // were read from.
    test::ContentDir content_;
    World world;
    GameObject* overlayObject = nullptr;
    LevelLoader* loader = nullptr;
};

}  // namespace

TEST_F(LevelLoaderTest, ANewLoaderStartsHiddenAndKeepsAcrossLoads) {
    EXPECT_EQ(LevelLoader::Instance(), loader);
    EXPECT_FALSE(loader->overlayVisible());
    EXPECT_FALSE(overlayObject->activeSelf());
    EXPECT_EQ(LevelLoader::CurrentScene(), "");
}

TEST_F(LevelLoaderTest, LoadLevelCoversTheSwitchAndFinishesInTheNewScene) {
    std::vector<std::string> steps;
    float lastBar = 0.f;
    bool barWentBack = false;
    loader->LoadLevel(
        LevelLoader::SHOP_SCENE, [&] { steps.push_back("start in " + SceneManager::ActiveSceneName()); },
        [&] {
            steps.push_back("finish in " + SceneManager::ActiveSceneName() +
                            (loader->overlayVisible() ? " covered" : " uncovered") + " bar " +
                            std::to_string(static_cast<int>(loader->barValue() * 100)));
        });
    // The start callback runs inside LoadLevel, while the old scene is still active; the single
    // entry also shows that finish has not run yet.
    EXPECT_EQ(steps, std::vector<std::string>{"start in GameScene"});
    EXPECT_TRUE(overlayObject->activeSelf());
    // Named before the garage is shown.
    EXPECT_EQ(LevelLoader::CurrentScene(), "GarageScene");
    EXPECT_EQ(SceneManager::ActiveSceneName(), "GameScene");

    ASSERT_TRUE(StepUntil([&] {
        // Compared on each check, so a drop is remembered even if the bar recovers later.
        barWentBack |= loader->barValue() < lastBar;
        lastBar = loader->barValue();
        return steps.size() == 2;
    }));
    // Finish runs in the new scene with a full bar and before the overlay goes away, so a caller
    // can prepare the scene unseen.
    EXPECT_EQ(steps[1], "finish in GarageScene covered bar 100");
    EXPECT_FALSE(barWentBack);
    EXPECT_FALSE(loader->overlayVisible());
    EXPECT_EQ(LevelLoader::Instance(), loader);  // the overlay survived the switch
    EXPECT_NE(GameObject::Find("Garage"), nullptr);
}

TEST_F(LevelLoaderTest, LoadLevelWithoutCallbacks) {
    loader->LoadLevel(LevelLoader::SHOP_SCENE);
    ASSERT_TRUE(StepUntil([&] { return !loader->overlayVisible(); }));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "GarageScene");
}

TEST_F(LevelLoaderTest, AMissingSceneDoesNotLeaveTheOverlayUp) {
    platform::LogCapture log;
    bool finished = false;
    loader->LoadLevel("Nowhere", {}, [&] { finished = true; });
    // The overlay is already down when LoadLevel returns, without waiting for a frame.
    EXPECT_FALSE(loader->overlayVisible());
    EXPECT_TRUE(StepUntil([&] { return log.Contains("Nowhere"); }));  // the scene loader says what is missing
    EXPECT_FALSE(finished);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "GameScene");
}

TEST_F(LevelLoaderTest, FakeLoadStartsBeforeTheBarMovesAndFinishesAfterItHides) {
    // A Ref turns false once its object is destroyed, so a living city at the end proves that the
    // scene was not reloaded.
    platform::Ref<GameObject> city(GameObject::Find("City"));
    std::vector<std::string> steps;
    loader->FakeLoad(
        [&] { steps.push_back("start bar " + std::to_string(loader->barValue())); },
        [&] { steps.push_back(std::string("finish ") + (loader->overlayVisible() ? "shown" : "hidden")); });
    EXPECT_TRUE(loader->overlayVisible());
    EXPECT_TRUE(steps.empty());  // the tween starts on the next step
    int frames = 0;
    // The counter sits in the condition, which runs once more than there are frames: 120 frames
    // give 121.
    ASSERT_TRUE(StepUntil([&] { ++frames; return steps.size() == 2; }, 400));
    EXPECT_EQ(steps[0], "start bar 0.000000");
    EXPECT_EQ(steps[1], "finish hidden");
    EXPECT_NEAR(frames, 121, 2);  // two seconds at 60 frames a second
    EXPECT_FLOAT_EQ(loader->barValue(), 0.f);
    EXPECT_TRUE(city);  // no scene change
}

TEST_F(LevelLoaderTest, FakeLoadWithoutCallbacksFillsTheBarAndHides) {
    loader->FakeLoad();
    // 60 steps are half of the two seconds. With the 62 below, the total of 122 is just past the
    // end.
    world.Step(60);
    EXPECT_TRUE(loader->overlayVisible());
    EXPECT_GT(loader->barValue(), 0.3f);
    EXPECT_LT(loader->barValue(), 1.f);
    world.Step(62);
    EXPECT_FALSE(loader->overlayVisible());
}

TEST_F(LevelLoaderTest, HideRunsItsStepsInOrder) {
    loader->FakeLoad();
    // Half a second of loading lifts the bar off 0, so the 0 seen by the start callback shows that
    // Hide resets it first. The overlay goes down between the two callbacks, and both have run by
    // the time Hide returns.
    world.Step(30);
    std::vector<std::string> steps;
    loader->Hide([&] { steps.push_back("start bar " + std::to_string(loader->barValue()) +
                                      (loader->overlayVisible() ? " shown" : " hidden")); },
                 [&] { steps.push_back(std::string("finish ") + (loader->overlayVisible() ? "shown" : "hidden")); });
    EXPECT_EQ(steps, (std::vector<std::string>{"start bar 0.000000 shown", "finish hidden"}));
}

TEST_F(LevelLoaderTest, RestartReloadsTheCityInOpenWorldMode) {
    int missionRestarts = 0;
    GameSceneControl::MissionRestart() = [&] { ++missionRestarts; };
    platform::Ref<GameObject> city(GameObject::Find("City"));
    auto* control = GameObject::Create("Control")->AddComponent<GameSceneControl>();
    // SetUp chose open-world mode. The overlay is up and the scene named as soon as this returns,
    // while the reload itself takes further frames.
    control->RestartScene();
    EXPECT_TRUE(loader->overlayVisible());
    EXPECT_EQ(LevelLoader::CurrentScene(), "GameScene");
    ASSERT_TRUE(StepUntil([&] { return !loader->overlayVisible(); }));
    EXPECT_FALSE(city);  // the old city went with the reload
    EXPECT_NE(GameObject::Find("City"), nullptr);
    EXPECT_EQ(missionRestarts, 0);
}

TEST_F(LevelLoaderTest, RestartInMissionModeDoesNotReload) {
    int missionRestarts = 0;
    GameSceneControl::MissionRestart() = [&] { ++missionRestarts; };
    platform::Ref<GameObject> city(GameObject::Find("City"));
    auto* control = GameObject::Create("Control")->AddComponent<GameSceneControl>();
    UserProgress::SetPlayingMode(PlayingMode::MissionMode);
    control->RestartScene();
    // Half a second gives a mistaken reload time to show. The scene name, still empty, confirms
    // that the loader was not asked to load.
    world.Step(30);
    EXPECT_EQ(missionRestarts, 1);
    EXPECT_FALSE(loader->overlayVisible());
    EXPECT_EQ(LevelLoader::CurrentScene(), "");
    EXPECT_TRUE(city);
}
