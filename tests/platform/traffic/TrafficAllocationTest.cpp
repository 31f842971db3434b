// A city of driving, queueing and recycled cars allocates nothing per frame
// once it has warmed up.
#include <atomic>
#include <cstdlib>
#include <new>

#include "TrafficFixture.h"
#include "platform/traffic/TrafficSpawner.h"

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

using namespace traffic_test;

TEST_F(TrafficTest, SteadyTrafficAllocatesNothing) {
    LaneContainer* grid = Container("grid");
    grid->autoLinkRadius = 3.2f;
    for (int i = 0; i <= 3; ++i)
        for (int s = 0; s < 3; ++s) {
            const float a = 80.f * s, b = a + 80.f, c = 80.f * i;
            grid->AddTwoWayRoad({{a, 0, c}, {b, 0, c}}, 2.f, 12.f);
            grid->AddTwoWayRoad({{c, 0, a}, {c, 0, b}}, 2.f, 12.f);
        }
    auto net = TrafficNetwork::Current();
    for (int i = 0; i < 60; ++i) {
        auto hit = net->RandomPointInRing({120, 0, 120}, 0.f, 400.f, Vec3(0.f));
        ASSERT_TRUE(hit);
        if (net->IsFree({hit->container, hit->lane}, hit->along, 12.f))
            CarOn(hit->container, hit->lane, hit->along, 8.f);
    }
    GameObject* player = GameObject::Create("player");
    net->SetPlayer(&player->transform());
    auto* spawner = GameObject::Create("spawner")->AddComponent<TrafficSpawner>();
    (void)spawner;  // no templates: it only recycles what the lanes lose
    Run(20.f);  // warm-up: queues and lane lists reach their sizes

    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 1500; ++i) {
        player->transform().SetPosition({120 + 100 * std::cos(i * 0.004f), 0, 120 + 100 * std::sin(i * 0.004f)});
        Frame();
    }
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0) << "heap allocations in 1500 steady frames";
    int moving = 0;
    for (LaneFollower* f : net->followers()) moving += f->speed() > 0.5f;
    EXPECT_GT(moving, 20) << "the traffic has not locked up";
}
