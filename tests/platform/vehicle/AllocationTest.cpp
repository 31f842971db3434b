// After warm-up, driving frames (the player's car on its controls, a police
// car chasing it, the chase camera) allocate nothing on the heap.
#include "VehicleFixture.h"
#include "platform/vehicle/AIDriver.h"
#include "platform/vehicle/VehicleCamera.h"
#include "support/AllocationCounter.h"

namespace vehicle_test {

TEST_F(VehicleTest, SteadyDrivingFramesAllocateNothing) {
    auto& m = VehicleManager::Get();
    int frame = 0;
    m.SetPlayerInput([&frame] {
        VehicleInput in;
        in.throttle = 1.f;
        in.steer = (frame / 40) % 2 ? 0.6f : -0.6f;
        in.handbrake = frame % 90 < 10;
        in.nitro = frame % 120 == 0;
        return in;
    });
    VehicleController* player = m.Spawn(kCar, {0.f, 0.6f, 0.f}, Quat(1.f, 0.f, 0.f, 0.f), VehicleManager::SpawnMode::Player);
    VehicleController* cop = Car({20.f, 0.6f, 30.f});
    cop->gameObject().AddComponent<AIDriver>()->detectionRadius = 200.f;
    GameObject::Create("Camera")->AddComponent<VehicleCamera>();
    int hooks = 0;
    const Connection vehicleUpdateHook = m.vehicleUpdate.Connect([&hooks](VehicleController&) { ++hooks; });
    ASSERT_NE(player, nullptr);
    for (; frame < 200; ++frame) Step();
    alloccount::Start();
    for (; frame < 320; ++frame) Step();
    EXPECT_EQ(alloccount::Stop(), 0);
    EXPECT_GT(hooks, 200);
    EXPECT_GT(player->speed(), 20.f);
}

}  // namespace vehicle_test
