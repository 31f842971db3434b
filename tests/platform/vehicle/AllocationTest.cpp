// After warm-up, driving frames (the player's car on its controls, a police
// car chasing it, the chase camera) allocate nothing on the heap.
#include <atomic>
#include <cstdlib>
#include <new>

#include "VehicleFixture.h"
#include "platform/vehicle/AIDriver.h"
#include "platform/vehicle/VehicleCamera.h"

// The counting operators pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long> g_allocations{0};
std::atomic<bool> g_counting{false};
}  // namespace

void* operator new(std::size_t n) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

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
    m.vehicleUpdate.Connect([&hooks](VehicleController&) { ++hooks; });
    ASSERT_NE(player, nullptr);
    for (; frame < 200; ++frame) Step();
    g_allocations = 0;
    g_counting = true;
    for (; frame < 320; ++frame) Step();
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_GT(hooks, 200);
    EXPECT_GT(player->speed(), 20.f);
}

}  // namespace vehicle_test
