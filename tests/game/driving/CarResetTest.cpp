/*
 * Checks that the R key puts the player's car back on the road. Each test lays out lanes, spawns
 * the car away from them, sends the key through the input queue, and then looks at where the car
 * stands and what was logged. The world has to step after each queued event for the car to react
 * to it.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>

#include "game/driving/CarReset.h"
#include "game/support/GameTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/traffic/LaneContainer.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

namespace {

using platform::Quat;
using platform::Vec3;
using platform::VehicleManager;

constexpr float kFrame = 1.f / 60.f;

class CarResetTest : public game::test::ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        world = std::make_unique<platform::World>();
        platform::PhysicsWorld::Get();
    }
    void TearDown() override {
        world.reset();
        ProgressTest::TearDown();
    }
    // R down for one frame, then up, as the keyboard sends it.
    void PressR() {
        for (bool down : {true, false}) {
            SDL_Event e{};
            e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.keysym.scancode = SDL_SCANCODE_R;
            e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
            platform::Input::Get().QueueEvent(e);
            world->Step(1, kFrame);
        }
    }
    std::unique_ptr<platform::World> world;
};

TEST_F(CarResetTest, RPutsThePlayersCarUprightOnTheNearestLaneFacingItsWay) {
    auto* road = platform::GameObject::Create("road")->AddComponent<platform::LaneContainer>();
    road->AddLane({{0, 0, 0}, {0, 0, -100}}, 10.f);  // runs towards -z
    // A second lane far off to the side, so the reset has to choose between them; the car is 12
    // units from the first.
    road->AddLane({{200, 0, 0}, {200, 0, -100}}, 10.f);
    // On its roof beside the first road, turned across it.
    const Quat onItsRoof = glm::angleAxis(glm::pi<float>(), Vec3(0, 0, 1)) * glm::angleAxis(1.f, Vec3(0, 1, 0));
    platform::VehicleController* car =
        VehicleManager::Get().Spawn("cars/Car01", {12.f, 2.f, -40.f}, onItsRoof, VehicleManager::SpawnMode::Player);
    ASSERT_NE(car, nullptr);
    ASSERT_NE(car->GetComponent<game::CarReset>(), nullptr) << "every car gets one";
    // Half a second for the car to drop and come to rest before the reset.
    world->Step(30, kFrame);

    platform::LogCapture log;
    PressR();
    const Vec3 p = car->transform().position();
    // Sideways the car must land on the lane's line, so the tolerance is tight. Along the lane it
    // keeps its own place, give or take what it slid while settling.
    EXPECT_NEAR(p.x, 0.f, 0.05f);
    EXPECT_NEAR(p.z, -40.f, 1.f);
    EXPECT_NEAR(p.y, 0.6f, 0.2f);
    const Vec3 up = car->transform().rotation() * Vec3(0, 1, 0);
    // A car's front points along its local -z, which is also the way this lane runs.
    const Vec3 ahead = car->transform().rotation() * Vec3(0, 0, -1);
    EXPECT_GT(up.y, 0.99f) << "upright";
    EXPECT_GT(glm::dot(ahead, Vec3(0, 0, -1)), 0.99f) << "facing the way the lane runs";
    // The reset must also take away the car's motion, or it would carry on from its new place.
    EXPECT_LT(glm::length(car->rigidbody()->velocity()), 0.5f);
    // The text stops after the first digit of z, because the exact resting place is not fixed.
    EXPECT_TRUE(log.Contains("Car reset on the road at (0.0, -4")) << "logged where it went";
}

TEST_F(CarResetTest, WithNoRoadInReachTheCarStaysWhereItIs) {
    auto* road = platform::GameObject::Create("road")->AddComponent<platform::LaneContainer>();
    road->AddLane({{0, 0, 0}, {0, 0, -100}}, 10.f);
    // About 1000 units from the only lane, well beyond the 400 m reach named in the log message.
    platform::VehicleController* car = VehicleManager::Get().Spawn(
        "cars/Car01", {1000.f, 0.6f, 0.f}, Quat(1.f, 0.f, 0.f, 0.f), VehicleManager::SpawnMode::Player);
    ASSERT_NE(car, nullptr);
    world->Step(2, kFrame);
    platform::LogCapture log;
    PressR();
    // Leaves some room for the car to settle, while a move to the lane at x = 0 would fail
    // clearly.
    EXPECT_GT(car->transform().position().x, 990.f);
    EXPECT_TRUE(log.Has("Car reset: no road within 400 m"));
}

}  // namespace
