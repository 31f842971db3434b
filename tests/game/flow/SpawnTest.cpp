/*
 * Checks how the player's car enters the scene: from a spawn point, as a respawn in place of the
 * current car, at the camera when there is none, and by fallback when the selected car can't be
 * built. The first three share a fixture with one world per test. The fallback test loops over
 * cases and gives each a fresh save and a new world, so nothing owned or spawned in one reaches
 * the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "game/flow/GameSceneControl.h"
#include "game/flow/VehicleSpawner.h"
#include "game/progress/UserProgress.h"
#include "game/support/GameTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/traffic/TrafficNetwork.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

using namespace game;
using platform::GameObject;
using platform::Quat;
using platform::Vec3;
using platform::VehicleController;
using platform::VehicleManager;

namespace {

// The world is a member, so it exists before SetUp runs and outlives TearDown.
class SpawnTest : public test::ProgressTest {
protected:
    void SetUp() override {
        test::ProgressTest::SetUp();
    }
    void TearDown() override {
        test::ProgressTest::TearDown();
    }
    int CarsInScene() {
        int n = 0;
        // A replaced car can still be in the list while it waits to be destroyed, so those are
        // left out of the count.
        for (auto& go : world.ActiveScene().objects())
            if (!go->pendingDestroy() && go->GetComponent<VehicleController>()) ++n;
        return n;
    }
    platform::World world;
};

void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

}  // namespace

TEST_F(SpawnTest, TheSpawnerPutsTheSelectedCarUnderThePlayersControl) {
    GameObject* spawn = GameObject::Create("PlayerSpawn");
    spawn->transform().SetPosition({10.f, 1.f, 5.f});
    spawn->transform().SetEulerAngles({0.f, 90.f, 0.f});
    spawn->AddComponent<VehicleSpawner>();
    EXPECT_EQ(VehicleManager::Get().playerVehicle(), nullptr);  // on its first run, not before
    // One step gives the spawner its first run, which is when the car appears.
    world.Step(1);
    VehicleController* car = VehicleManager::Get().playerVehicle();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->vehicleId, UserProgress::SelectedVehicleID());
    EXPECT_TRUE(car->canControl());
    EXPECT_TRUE(car->engineRunning());
    EXPECT_EQ(car->inputSource(), VehicleController::InputSource::Player);
    ExpectNear(car->transform().position(), {10.f, 1.f, 5.f});
    // Compares addresses: traffic must follow this very car's transform, not just one at the same
    // place.
    EXPECT_EQ(platform::TrafficNetwork::Current()->Player(), &car->transform());
}

TEST_F(SpawnTest, RespawnReplacesTheCarUprightWhereItStood) {
    // The old car is pitched 25 and rolled 30 degrees besides its 45 degree heading, so a respawn
    // that copied the whole rotation would fail the upright check.
    VehicleController* old =
        VehicleManager::Get().SpawnById(1, {3.f, 2.f, -4.f}, platform::QuatFromEuler({25.f, 45.f, 30.f}),
                                        VehicleManager::SpawnMode::Player);
    ASSERT_NE(old, nullptr);
    // The Ref turns false once its car is gone, which the raw pointer can't show.
    platform::Ref<VehicleController> oldRef(old);
    // Copied before Spawn, because the old car can't be asked afterwards.
    const Vec3 at = old->transform().position();
    auto* control = GameObject::Create("Control")->AddComponent<GameSceneControl>();
    control->Spawn();
    VehicleController* car = VehicleManager::Get().playerVehicle();
    ASSERT_NE(car, nullptr);
    EXPECT_FALSE(oldRef);
    EXPECT_EQ(CarsInScene(), 1);
    ExpectNear(car->transform().position(), at);
    ExpectNear(car->transform().up(), {0.f, 1.f, 0.f});
    // Forward is -z at heading 0, so 45 degrees gives (-0.7071, 0, -0.7071). A dot product above
    // 0.99 allows about 8 degrees of error.
    EXPECT_GT(glm::dot(car->transform().forward(), Vec3(-0.7071f, 0.f, -0.7071f)), 0.99f);  // same heading
}

TEST_F(SpawnTest, RespawnWithoutACarUsesTheCamera) {
    GameObject* camObject = GameObject::Create("Camera");
    camObject->transform().SetPosition({-7.f, 4.f, 12.f});
    auto* cam = camObject->AddComponent<platform::Camera>();
    platform::Camera::SetMain(cam);
    auto* control = GameObject::Create("Control")->AddComponent<GameSceneControl>();
    control->Spawn();
    VehicleController* car = VehicleManager::Get().playerVehicle();
    ASSERT_NE(car, nullptr);
    ExpectNear(car->transform().position(), {-7.f, 4.f, 12.f});
    // The main camera is static, so it is cleared here rather than left pointing at this test's
    // camera.
    platform::Camera::SetMain(nullptr);
}

// A selected car that cannot be spawned must not leave the player on foot:
// the first car owned takes its place, and the save keeps what it said.
using SpawnFallbackTest = test::ProgressTest;  // a world of its own per case

TEST_F(SpawnFallbackTest, AnUnspawnableSelectionFallsBackToTheFirstCarOwned) {
    struct Case {
        const char* name;
        int selected;
        std::vector<int> owned;  // besides car 1, which is owned unless listed as -1
        const char* carList;     // "" for the shipped one
        int expected;
        const char* error;
    };
    // Car 3 is in the list but its template doesn't exist, so it passes the lookup and fails only
    // when built. Cars 1 and 2 are also owned in that case, and car 1 is expected.
    const char* withBrokenCar3 = R"({"type": "VehicleTemplateList", "cars": [
        {"id": 1, "template": "cars/Car01"}, {"id": 3, "template": "cars/NoSuchCar"},
        {"id": 2, "template": "cars/Car02"}]})";
    const Case cases[] = {
        {"id beyond the list", 999, {}, "", 1,
         "Selected car 999 is not in cars/CarList; driving car 1, the first one owned, instead (the save still "
         "selects 999)"},
        {"negative id", -1, {}, "", 1,
         "Selected car -1 is not in cars/CarList; driving car 1, the first one owned, instead (the save still "
         "selects -1)"},
        {"car 1 sold, car 2 owned", 999, {-1, 2}, "", 2,
         "Selected car 999 is not in cars/CarList; driving car 2, the first one owned, instead (the save still "
         "selects 999)"},
        {"template of the selected car broken", 3, {3, 2}, withBrokenCar3, 1,
         "Selected car 3 could not be built from \"cars/NoSuchCar\"; driving car 1, the first one owned, instead "
         "(the save still selects 3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::OpenFreshSave();
        // Filled only for a case with its own list. It is declared before the world, so the world
        // is destroyed first and the directory after it, at the end of each turn of the loop.
        std::optional<test::ContentDir> content;
        if (*c.carList) {
            content.emplace("spawn-fallback");
            // All the car files are copied and then only the list is replaced, so the cars that
            // should work still find their templates.
            std::filesystem::copy(TARMAQ_CONTENT_DIR "/cars", platform::Paths::ContentDir() / "cars",
                                  std::filesystem::copy_options::recursive);
            content->Write("cars/CarList.json", c.carList);
        }
        platform::World w;
        UserProgress::SetSelectedVehicleID(c.selected);
        // The sign carries the state: -1 locks car 1, 2 unlocks car 2. With both, the first car
        // owned is 2.
        for (int id : c.owned) UserProgress::SetVehicleUnlocked(id < 0 ? -id : id, id > 0);

        // Starts after the save is prepared, so only errors from the spawn are counted.
        platform::LogCapture log;
        VehicleController* car = VehicleSpawner::SpawnPlayer({0.f, 1.f, 0.f}, Quat(1.f, 0.f, 0.f, 0.f));
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->vehicleId, c.expected);
        EXPECT_EQ(VehicleManager::Get().playerVehicle(), car);
        EXPECT_TRUE(car->canControl());
        EXPECT_TRUE(log.HasError(c.error)) << (log.Lines().empty() ? "" : log.Lines().back().text);
        // With the shipped list the fallback message must be the only error. The broken template
        // case only has to contain it.
        if (!*c.carList) {
            EXPECT_EQ(log.CountErrors(), 1);
        }
        // The fallback changes what is driven, not what is saved: after 999 falls back to car 1,
        // the save still says 999.
        EXPECT_EQ(UserProgress::SelectedVehicleID(), c.selected);
    }
}
