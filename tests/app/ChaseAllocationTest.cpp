// A police chase in the shipped city, in this process: once it is going,
// its frames allocate nothing on the heap, apart from frames that write a
// line to the log (a touch says so). The player's car is protected from
// damage here, and the cash props and speed gates are put away: its first
// dent, the saving of its dents and the flying cash of a prop the police
// push it through are the damage's and the rewards' own (and tested with
// them), not the chase's.
#include <gtest/gtest.h>

#include <memory>

#include "content/ContentFixture.h"
#include "game/driving/police/AIAdapter.h"
#include "game/driving/police/PoliceCommander.h"
#include "game/progress/GameConstants.h"
#include "platform/bus/Bus.h"
#include "platform/content/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/vehicle/AIDriver.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"
#include "support/AllocationCounter.h"

using namespace platform;

namespace {

class ChaseInTheCity : public content_test::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        Random::Seed(7);
        world = std::make_unique<World>();
        ASSERT_TRUE(SceneManager::LoadSceneNow("GameScene"));
    }
    void TearDown() override {
        world.reset();
        ContentTest::TearDown();
    }
    LogCapture log;
    std::unique_ptr<World> world;
};

}  // namespace

TEST_F(ChaseInTheCity, ChaseFramesAllocateNothing) {
    world->Step(600);
    VehicleController* player = VehicleManager::Get().playerVehicle();
    ASSERT_NE(player, nullptr);
    player->SetInvulnerable(true);
    for (const auto& go : world->ActiveScene().objects())
        if (!go->transform().parent() && (go->name() == "CashProps" || go->name() == "SpeedGates")) go->SetActive(false);
    const game::PoliceCommander* police = game::PoliceCommander::staticScript.Get();
    ASSERT_NE(police, nullptr);
    ASSERT_EQ(police->policeCars.size(), 6u) << "the spawner hands every police car to the commander";
    Bus::Broadcast(game::GameConstants::CHASE_PLAYER_EVENT, true);
    world->Step(5 * 60);
    ASSERT_TRUE(police->IsAlert());
    int planning = 0;
    for (const auto& cop : police->policeCars) planning += cop->rrcAI->pathCorners().empty() ? 0 : 1;
    EXPECT_GT(planning, 0) << "some chase round buildings";

    int silent = 0, logged = 0;
    for (int i = 0; i < 10 * 60; ++i) {
        const size_t lines = log.Lines().size();
        alloccount::Start();
        world->Step(1);
        const long allocations = alloccount::Stop();
        if (log.Lines().size() > lines)
            ++logged;
        else if (allocations > 0)
            ++silent;
    }
    EXPECT_EQ(silent, 0) << logged << " frames logged";
}
