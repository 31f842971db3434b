#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "game/flow/InitGame.h"
#include "game/flow/LevelLoader.h"
#include "game/flow/TimeManager.h"
#include "platform/content/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/sdk/ServiceSettings.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

using namespace game;

// The shipped boot scene builds clean and wires the boot bar, the loader's
// overlay and the managers that must exist from the start.
TEST(SplashScene, BuildsCleanWithItsManagers) {
    platform::World world;
    // Has to be open before the load, because building the scene is what would log the errors.
    platform::LogCapture log;
    ASSERT_TRUE(platform::SceneManager::LoadSceneNow("SplashScene"));
    // Prints the text of an error line, so a failure names the broken entry.
    for (const auto& line : log.Lines()) EXPECT_FALSE(line.error) << line.text;
    auto* boot = platform::GameObject::Find("Boot")->GetComponent<InitGame>();
    ASSERT_NE(boot, nullptr);
    EXPECT_TRUE(boot->loadingBar);
    EXPECT_TRUE(boot->landcapePic);
    EXPECT_FLOAT_EQ(boot->openAdsShouldShowTime, 8.f);
    LevelLoader* loader = LevelLoader::Instance();
    ASSERT_NE(loader, nullptr);
    EXPECT_TRUE(loader->loadingBar);
    EXPECT_FALSE(loader->overlayVisible());
    EXPECT_FALSE(loader->overlay->activeSelf());
    EXPECT_NE(TimeManager::Instance(), nullptr);
    EXPECT_NE(platform::GameObject::Find("ManagerAds"), nullptr);
}

namespace {

// Every component of that type in the loaded scenes.
template <class T>
int CountOf() {
    std::vector<platform::Scene*> scenes;
    platform::World::Current().GetScenes(scenes);
    std::vector<T*> found;
    for (platform::Scene* s : scenes)
        for (const auto& go : s->objects()) go->GetComponents(found);  // appends
    return static_cast<int>(found.size());
}

// Frames of 1/60 s until `done`, giving the scene reader's thread time.
template <class Pred>
bool StepUntil(platform::World& world, Pred done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i) {
        world.Frame(1.f / 60.f);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
}

bool InScene(const char* name) {
    return platform::SceneManager::ActiveSceneName() == name && !LevelLoader::Instance()->overlayVisible();
}

}  // namespace

// The city brings its own scene loader and time manager, so a run started
// there can change scenes and slow time. When the boot scene's are already
// alive, the city's copies remove themselves.
TEST(GameScene, HoldsOneLoaderAndOneTimeManagerWhereverTheRunStarted) {
    platform::World world;
    ASSERT_TRUE(platform::SceneManager::LoadSceneNow("GameScene"));
    LevelLoader* loader = LevelLoader::Instance();
    TimeManager* time = TimeManager::Instance();
    ASSERT_NE(loader, nullptr);
    ASSERT_NE(time, nullptr);
    EXPECT_TRUE(loader->loadingBar);
    EXPECT_FALSE(loader->overlayVisible());

    for (const char* scene : {"GarageScene", "GameScene"}) {
        SCOPED_TRACE(scene);
        loader->LoadLevel(scene);
        ASSERT_TRUE(StepUntil(world, [&] { return InScene(scene); }, 600));
        world.Frame(1.f / 60.f);
        EXPECT_EQ(LevelLoader::Instance(), loader);
        EXPECT_EQ(TimeManager::Instance(), time);
        EXPECT_EQ(CountOf<LevelLoader>(), 1);
        EXPECT_EQ(CountOf<TimeManager>(), 1);
    }
    // The one kept is the one that runs.
    time->DoSlowMotion();
    for (int i = 0; i < 30; ++i) world.Frame(1.f / 60.f);
    EXPECT_LT(platform::Time::timeScale(), 1.f);
    time->DoNormalMotion();
}

TEST(GameScene, ReachedFromTheBootSceneKeepsTheBootScenesManagers) {
    // Nobody is there to answer the consent form or close the app-open ad.
    struct HeadlessServices {
        platform::ServiceSettings saved = platform::ServiceSettings::Current();
        HeadlessServices() { platform::ServiceSettings::Current().headless = true; }
        ~HeadlessServices() { platform::ServiceSettings::Current() = saved; }
    } services;
    platform::World world;
    ASSERT_TRUE(platform::SceneManager::LoadSceneNow("SplashScene"));
    LevelLoader* loader = LevelLoader::Instance();
    TimeManager* time = TimeManager::Instance();
    // The boot bar takes eight seconds before it lets the city in.
    ASSERT_TRUE(StepUntil(world, [] { return InScene("GameScene"); }, 60 * 12));
    world.Frame(1.f / 60.f);
    EXPECT_EQ(LevelLoader::Instance(), loader);
    EXPECT_EQ(TimeManager::Instance(), time);
    EXPECT_EQ(CountOf<LevelLoader>(), 1);
    EXPECT_EQ(CountOf<TimeManager>(), 1);
}
