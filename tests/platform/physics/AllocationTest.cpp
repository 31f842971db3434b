// After warm-up, a physics step with resting contacts, a trigger stay, a
// moving kinematic body, collisions starting and queries allocates nothing,
// neither through operator new nor from the heap under Bullet's allocator.
#include <gtest/gtest.h>

#include <LinearMath/btAlignedAllocator.h>

#include "PhysicsFixture.h"
#include "platform/physics/BulletPool.h"
#include "support/AllocationCounter.h"

namespace physics_test {
namespace {

class Counter : public Behaviour {
public:
    int stays = 0, hits = 0;
    float impulse = 0.f;
    void OnTriggerStay(Collider&) override { ++stays; }
    void OnCollisionEnter(const Collision& c) override {
        ++hits;
        impulse += glm::length(c.impulse);
    }
};

TEST_F(PhysicsTest, SteadyStateStepsAllocateNothing) {
    ASSERT_TRUE(BulletPool::installed());
    Ground();
    for (int i = 0; i < 10; ++i) Box("Crate", {static_cast<float>(i) * 2.f - 10.f, 0.5f, 3.f}, {1, 1, 1}, 1.f);
    GameObject* zone = Box("Zone", {0, 1, -3}, {4, 2, 4}, 0.f, true);
    auto* zoneCount = zone->AddComponent<Counter>();
    Box("Parked", {0, 0.5f, -3}, {1, 1, 1}, 1.f);
    GameObject* ball = Ball("Ball", {0, 4, 8}, 0.5f, 1.f);
    auto* ballCount = ball->AddComponent<Counter>();
    auto* rb = ball->GetComponent<Rigidbody>();
    GameObject* paddle = Box("Paddle", {-6, 1, 8}, {0.5f, 2, 2}, 5.f);
    auto* paddleBody = paddle->GetComponent<Rigidbody>();
    paddleBody->SetIsKinematic(true);
    std::vector<Collider*> found;
    found.reserve(64);
    RaycastHit hit;
    int frame = 0;
    auto frameOnce = [&] {
        // The ball bounces back up every 40 frames: a new collision each time.
        if (frame % 40 == 0) {
            ball->transform().SetPosition({0, 3, 8});
            rb->SetVelocity({0, 0, 0});
        }
        paddleBody->MovePosition({-6.f + 3.f * std::sin(static_cast<float>(frame) * 0.05f), 1, 8});
        physics().Raycast({0, 10, 0}, {0, -1, 0}, 20.f, Layers::kAll, hit);
        found.clear();
        physics().OverlapSphere({0, 0.5f, 3}, 3.f, Layers::kAll, found);
        Step();
        ++frame;
    };
    for (int i = 0; i < 200; ++i) frameOnce();
    alloccount::Start();
    const long heapBefore = BulletPool::heapAllocations();
    for (int i = 0; i < 200; ++i) frameOnce();
    EXPECT_EQ(alloccount::Stop(), 0);
    EXPECT_EQ(BulletPool::heapAllocations() - heapBefore, 0);
    // Both counters are live: a block too big to pool, and operator new.
    alloccount::Start();
    btAlignedFree(btAlignedAlloc(BulletPool::kLargestPooled * 4, 16));
    int* volatile probe = new int(1);
    delete probe;
    EXPECT_EQ(alloccount::Stop(), 1);
    EXPECT_EQ(BulletPool::heapAllocations() - heapBefore, 1);
    EXPECT_GE(zoneCount->stays, 390);
    EXPECT_GE(ballCount->hits, 9);
    EXPECT_FALSE(found.empty());
}

}  // namespace
}  // namespace physics_test
