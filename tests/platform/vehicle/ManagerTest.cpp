/*
 * Spawns cars through the shared VehicleManager and checks what reaches the player slot, the event
 * hooks and the log. The fixture builds a new World around each test, and the manager is fetched
 * again inside it. Hooks are connected before the spawn or the frames that should fire them,
 * because spawning itself raises several. Refused spawns must return null and leave an error, so
 * the log capture is set up ahead of the failing call.
 */
#include "VehicleFixture.h"
#include "platform/core/Log.h"

namespace vehicle_test {

TEST_F(VehicleTest, SpawningAsThePlayerFillsTheSlotAndRunsTheHooksInOrder) {
    auto& m = VehicleManager::Get();
    std::vector<std::string> log;
    // The car already knows here whether it was spawned as the player. The extra 100 goes to the
    // player's car alone, which the two torque checks below tell apart.
    const Connection createdHook = m.vehicleCreated.Connect([&](VehicleController& c) {
        log.push_back(std::string("created ") + (c.spawnedAsPlayer() ? "player" : "shown"));
        if (c.spawnedAsPlayer()) c.SetAcceleration(100.f);  // an upgrade applied on creation
    });
    const Connection enabledHook = m.vehicleEnabled.Connect([&](VehicleController&) { log.push_back("enabled"); });
    // Writes "?" if the slot does not yet hold this car, so the expected list also proves that the
    // slot is filled before this hook runs.
    const Connection registeredHook = m.playerRegistered.Connect(
        [&](VehicleController& c) { log.push_back(m.playerVehicle() == &c ? "registered" : "?"); });
    // The argument is a pointer because emptying the slot is reported with null.
    const Connection changedHook = m.playerVehicleChanged.Connect(
        [&](VehicleController* c) { log.push_back(c ? "changed" : "changed to none"); });

    VehicleController* shown = m.Spawn(kCar, {5.f, 0.6f, 0.f}, Quat(1.f, 0.f, 0.f, 0.f), VehicleManager::SpawnMode::Shown);
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->canControl());
    EXPECT_FALSE(shown->engineRunning());
    EXPECT_EQ(m.playerVehicle(), nullptr);
    EXPECT_FLOAT_EQ(shown->maxEngineTorque(), shown->tuning.maxEngineTorque);

    VehicleController* car = m.Spawn(kCar, {0.f, 0.6f, 0.f}, Quat(1.f, 0.f, 0.f, 0.f), VehicleManager::SpawnMode::Player);
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(car->canControl());
    EXPECT_TRUE(car->engineRunning());
    EXPECT_TRUE(car->gameObject().CompareTag("Player"));
    EXPECT_EQ(m.playerVehicle(), car);
    EXPECT_FLOAT_EQ(car->maxEngineTorque(), car->tuning.maxEngineTorque + 100.f);
    // Two entries come from the shown car and four from the player's. Creation precedes enabling,
    // so a change made in the first hook is in place by the second.
    EXPECT_EQ(log, (std::vector<std::string>{"created shown", "enabled", "created player", "enabled", "changed", "registered"}));

    m.SetPlayerVehicle(car);  // no change, no notice
    EXPECT_EQ(log.size(), 6u);
    m.DeregisterPlayerVehicle();
    EXPECT_EQ(log.back(), "changed to none");
    EXPECT_EQ(m.playerVehicle(), nullptr);
}

TEST_F(VehicleTest, ThePlayerCarTakesThePlayersControlsAndReportsItsCollisions) {
    auto& m = VehicleManager::Get();
    // Constant full throttle, so the car drives itself and the test never calls SetInput.
    m.SetPlayerInput([] { return VehicleInput{1.f, 0.f, 0.f, false, false}; });
    VehicleController* car = m.Spawn(kCar, {0.f, 0.6f, 0.f}, Quat(1.f, 0.f, 0.f, 0.f), VehicleManager::SpawnMode::Player);
    // Straight ahead of the car, which starts at z = 0 unrotated and drives toward negative z.
    StaticBox("Wall", {0.f, 1.f, -40.f}, {10.f, 2.f, 1.f});
    int hits = 0;
    float hardest = 0.f;
    const Connection playerCollisionHook = m.playerCollision.Connect([&](VehicleController& c, const Collision& col) {
        EXPECT_EQ(&c, car);
        ++hits;
        // One crash may report several contacts, so the strongest is kept and later, softer ones
        // cannot hide it.
        hardest = std::max(hardest, glm::length(col.relativeVelocity));
    });
    int frames = 0;
    const Connection vehicleUpdateHook = m.vehicleUpdate.Connect([&](VehicleController&) { ++frames; });
    // At a fixed step of 0.02 s this is 300 frames, so the bound of 290 below leaves a margin of
    // ten.
    Seconds(6.f);
    EXPECT_GE(hits, 1);
    EXPECT_GT(hardest, 8.f);
    EXPECT_GE(frames, 290);
    EXPECT_LT(car->GetComponent<VehicleDamage>()->Health(), 100);
}

TEST_F(VehicleTest, CarsAreFoundByIdInTheCarList) {
    auto& m = VehicleManager::Get();
    EXPECT_EQ(m.TemplateFor(1), "cars/Car01");
    VehicleController* car = m.SpawnById(1, {0.f, 0.6f, 0.f}, Quat(1.f, 0.f, 0.f, 0.f), VehicleManager::SpawnMode::Player);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->vehicleId, 1);
    LogCapture log;
    // An unknown id must fail without disturbing the slot, which still holds the car spawned
    // above.
    EXPECT_EQ(m.SpawnById(99, Vec3(0.f), Quat(1.f, 0.f, 0.f, 0.f), VehicleManager::SpawnMode::Player), nullptr);
    EXPECT_TRUE(log.HasError("cars/CarList: no car with id 99"));
    EXPECT_EQ(m.playerVehicle(), car);
}

TEST_F(VehicleTest, ATemplateWithoutAControllerIsRefused) {
    LogCapture log;
    // SetUp already instantiates this same template, so it does load; the refusal comes from the
    // controller its root lacks.
    EXPECT_EQ(VehicleManager::Get().Spawn("cars/TestGround", Vec3(0.f), Quat(1.f, 0.f, 0.f, 0.f),
                                          VehicleManager::SpawnMode::Player),
              nullptr);
    EXPECT_TRUE(log.HasError("Template \"cars/TestGround\" has no VehicleController on its root"));
    EXPECT_EQ(VehicleManager::Get().playerVehicle(), nullptr);
}

TEST_F(VehicleTest, ThePlayerSlotEmptiesWhenTheCarIsDestroyed) {
    VehicleController* car = VehicleManager::Get().SpawnById(1, {0.f, 0.6f, 0.f}, Quat(1.f, 0.f, 0.f, 0.f),
                                                             VehicleManager::SpawnMode::Player);
    GameObject::Destroy(&car->gameObject());
    // The slot is checked only after a frame has run on the destroyed car, and `car` must not be
    // dereferenced from here on.
    Step();
    EXPECT_EQ(VehicleManager::Get().playerVehicle(), nullptr);
}

}  // namespace vehicle_test
