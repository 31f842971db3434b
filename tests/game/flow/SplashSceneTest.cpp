/*
 * Guards the boot scene's data rather than an algorithm: a renamed object, a dropped reference or
 * a missing manager in the content shows up as a failed expectation after loading it into an empty
 * world.
 */
#include <gtest/gtest.h>

#include "game/flow/InitGame.h"
#include "game/flow/LevelLoader.h"
#include "game/flow/TimeManager.h"
#include "platform/content/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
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
