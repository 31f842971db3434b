// The bot in the shipped city, in this process: once it has been driving a
// minute, its frames allocate nothing on the heap, apart from the frames in
// which it writes a line to the log.
#include <gtest/gtest.h>

#include <memory>

#include "Autopilot.h"
#include "content/ContentFixture.h"
#include "platform/content/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/input/DrivingControls.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"
#include "support/AllocationCounter.h"

using namespace platform;

namespace {

// The bot, counting what its own frames allocate.
class CountedAutopilot : public app::Autopilot {
public:
    const LogCapture* log = nullptr;
    bool counting = false;
    int silentFrames = 0;  // frames that allocated without logging
    int loggedFrames = 0;

    void Update() override {
        if (!counting) {
            Autopilot::Update();
            return;
        }
        const size_t lines = log->Lines().size();
        alloccount::Start();
        Autopilot::Update();
        const long allocations = alloccount::Stop();
        if (log->Lines().size() > lines)
            ++loggedFrames;
        else if (allocations > 0)
            ++silentFrames;
    }
};

class AutopilotInTheCity : public content_test::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        Random::Seed(7);
        world = std::make_unique<World>();
        DrivingControls::Get();
        // As the game wires it: whatever drives the controls drives the player's car.
        VehicleManager::Get().SetPlayerInput([] { return VehicleInput::From(DrivingControls::Get().Current()); });
        ASSERT_TRUE(SceneManager::LoadSceneNow("GameScene"));
        GameObject* go = GameObject::Create("Autopilot");
        go->DontDestroyOnLoad();
        bot = go->AddComponent<CountedAutopilot>();
        bot->log = &log;
    }
    void TearDown() override {
        world.reset();
        ContentTest::TearDown();
    }
    LogCapture log;
    std::unique_ptr<World> world;
    CountedAutopilot* bot = nullptr;
};

TEST_F(AutopilotInTheCity, FramesAllocateOnlyWhenItLogs) {
    world->Step(60 * 60);
    const Vec3 start = VehicleManager::Get().playerVehicle()->transform().position();
    bot->counting = true;
    world->Step(3 * 60 * 60);
    EXPECT_EQ(bot->silentFrames, 0);
    EXPECT_GT(bot->loggedFrames, 0);
    const Vec3 end = VehicleManager::Get().playerVehicle()->transform().position();
    EXPECT_GT(glm::distance(start, end), 50.f) << "it kept driving";
}

}  // namespace
