// A city of driving, queueing and recycled cars allocates nothing per frame
// once it has warmed up.
#include "TrafficFixture.h"
#include "platform/traffic/TrafficSpawner.h"
#include "support/AllocationCounter.h"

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

    alloccount::Start();
    for (int i = 0; i < 1500; ++i) {
        player->transform().SetPosition({120 + 100 * std::cos(i * 0.004f), 0, 120 + 100 * std::sin(i * 0.004f)});
        Frame();
    }
    EXPECT_EQ(alloccount::Stop(), 0) << "heap allocations in 1500 steady frames";
    int moving = 0;
    for (LaneFollower* f : net->followers()) moving += f->speed() > 0.5f;
    EXPECT_GT(moving, 20) << "the traffic has not locked up";
}
