// After warm-up, driving frames (the player's car on its controls, a police
// car chasing it, the chase camera) allocate nothing on the heap, and nor do
// crashes that cost health and press in dents.
#include "VehicleFixture.h"
#include "platform/physics/BulletPool.h"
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

TEST_F(VehicleTest, CrashesAllocateNothingOnceTheCarHasCrashedBefore) {
    VehicleController* car = Car();
    VehicleController* parked = Car({4.f, 0.6f, -30.f});  // body against body too
    StaticBox("Wall", {0.f, 1.f, -30.f}, {6.f, 2.f, 1.f});
    auto* damage = car->GetComponent<VehicleDamage>();
    int hits = 0;
    const Connection hitHook = car->collided.Connect([&hits](const Collision&) { ++hits; });
    // Into the wall from a run-up, now and then at an angle into the parked car.
    auto crash = [&](int n) {
        car->Transport({0.f, 0.6f, 0.f}, QuatFromEuler({0.f, n % 3 == 2 ? -8.f : 0.f, 0.f}));
        for (int i = 0; i < 200; ++i) {
            car->SetInput(VehicleInput{1.f, 0.f, 0.f, false, false});
            Step();
        }
    };
    // The first crash makes the dented shell, the first of each pair its algorithms.
    for (int n = 0; n < 3; ++n) crash(n);
    const int healthBefore = damage->Health();
    const size_t dentsBefore = damage->dents().size();
    hits = 0;
    const long bulletHeap = BulletPool::heapAllocations();
    alloccount::Start();
    for (int n = 3; n < 9; ++n) crash(n);
    EXPECT_EQ(alloccount::Stop(), 0);
    EXPECT_EQ(BulletPool::heapAllocations() - bulletHeap, 0) << "from the heap under Bullet";
    EXPECT_GE(hits, 4);
    EXPECT_LT(damage->Health(), healthBefore);
    EXPECT_GT(damage->dents().size(), dentsBefore);
    (void)parked;
}

}  // namespace vehicle_test
