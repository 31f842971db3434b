// How traffic behaves round things that are not traffic: a body standing in
// a lane or in a crossing, and what a car does when it has stood too long.
#include <algorithm>

#include "TrafficFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace traffic_test {
namespace {

// A parked car's worth of body (1.9 x 1.4 x 4.5 m unless told), held still.
GameObject* Body(const Vec3& at, const Vec3& size = {1.9f, 1.4f, 4.5f}) {
    GameObject* go = GameObject::Create("parked");
    go->transform().SetPosition(at);
    go->AddComponent<BoxCollider>()->SetSize(size);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    return go;
}

}  // namespace

TEST_F(TrafficTest, StopsShortOfABodyInItsLaneAndDrivesOnOnceItIsGone) {
    struct Case {
        const char* what;
        Vec3 at;
        Vec3 size;
        bool stops;
    };
    const Case cases[] = {
        {"a parked car in the lane", {0.f, 0.7f, -100.f}, {1.9f, 1.4f, 4.5f}, true},
        {"a parked car across the lane", {0.5f, 0.7f, -100.f}, {4.5f, 1.4f, 1.9f}, true},
        {"a parked car in the next lane", {3.6f, 0.7f, -100.f}, {1.9f, 1.4f, 4.5f}, false},
        {"a can in the lane", {0.f, 0.2f, -100.f}, {0.4f, 0.4f, 0.4f}, false},
        {"a car on the bridge above", {0.f, 6.7f, -100.f}, {1.9f, 1.4f, 4.5f}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        FreshWorld();
        LaneContainer* c = Container("road");
        const int lane = c->AddLane({{0, 0, 0}, {0, 0, -300}}, 14.f);
        LaneFollower* car = CarOn(c, lane, 0.f, 14.f);
        car->hideDistance = 0.f;  // always in sight: it must not vanish
        GameObject* body = Body(k.at, k.size);
        const float nearSide = 100.f - 0.5f * k.size.z;
        float closest = 1e9f;
        for (int i = 0; i < 1250; ++i) {  // 25 s: past its patience and its backing off
            Frame();
            closest = std::min(closest, nearSide - (car->along() + 0.5f * car->length));
        }
        if (!k.stops) {
            EXPECT_GT(car->along(), 110.f) << "held up by something off its path";
            continue;
        }
        EXPECT_NEAR(car->speed(), 0.f, 1e-3f);
        EXPECT_GT(closest, 0.5f) << "ran into it";
        EXPECT_TRUE(car->blockedByBody());
        EXPECT_TRUE(car->onLane());
        EXPECT_GT(car->stillFor(), car->blockedPatience);
        // It has backed off to leave room, no farther than it may.
        const float gap = nearSide - (car->along() + 0.5f * car->length);
        EXPECT_GT(gap, car->minGap + 0.5f * car->backOffDistance);
        EXPECT_LT(gap, car->minGap + car->backOffDistance + 1.5f);

        GameObject::Destroy(body);
        Run(4.f);
        EXPECT_GT(car->speed(), 5.f) << "the way is clear";
        EXPECT_GT(car->along(), 100.f);
    }
}

TEST_F(TrafficTest, ACarBlockedOutOfSightLeavesTheLanesAndOneInSightStays) {
    for (bool inSight : {true, false}) {
        SCOPED_TRACE(inSight ? "the player is near" : "the player is far away");
        FreshWorld();
        LaneContainer* c = Container("road");
        const int lane = c->AddLane({{0, 0, 0}, {0, 0, -300}}, 14.f);
        LaneFollower* car = CarOn(c, lane, 70.f, 0.f);
        Body({0.f, 0.7f, -80.f});
        GameObject* player = GameObject::Create("player");
        player->transform().SetPosition(inSight ? Vec3(8.f, 0.f, -40.f) : Vec3(400.f, 0.f, 0.f));
        TrafficNetwork::Current()->SetPlayer(&player->transform());
        Run(car->blockedPatience - 1.f);
        ASSERT_TRUE(car->onLane());
        EXPECT_FALSE(car->gaveWay()) << "not yet";
        Run(4.f);
        EXPECT_EQ(car->onLane(), inSight);
        EXPECT_EQ(car->timesGivenUp(), inSight ? 0 : 1);
        if (inSight) {
            EXPECT_TRUE(car->gaveWay());
        }
    }
}

// A crossing: from the north straight on to the south, or right to the
// east; from the west straight on to the east. The straight ways cross.
struct Crossing {
    LaneContainer* c = nullptr;
    int north = -1, south = -1, west = -1, east = -1;
};

class CrossingTest : public TrafficTest {
protected:
    Crossing Build() {
        Crossing x;
        x.c = Container("crossing");
        x.north = x.c->AddLane({{2, 0, 80}, {2, 0, 10}}, 10.f);
        x.south = x.c->AddLane({{2, 0, -10}, {2, 0, -80}}, 10.f);
        x.west = x.c->AddLane({{-80, 0, -2}, {-10, 0, -2}}, 10.f);
        x.east = x.c->AddLane({{10, 0, -2}, {80, 0, -2}}, 10.f);
        x.c->AddLink(x.north, x.c, x.south);
        x.c->AddLink(x.north, x.c, x.east);
        x.c->AddLink(x.west, x.c, x.east);
        return x;
    }
};

TEST_F(CrossingTest, AWayThroughTheCrossingWithABodyOnItIsNotTakenAndAnotherIs) {
    const Crossing x = Build();
    // On the straight way from the north, clear of the turn to the east.
    const Vec3 bodyAt(1.5f, 0.7f, -3.f);
    Body(bodyAt);
    LaneFollower* car = CarOn(x.c, x.north, 40.f, 10.f);
    car->hideDistance = 0.f;
    car->blockedPatience = 1.f;
    float closest = 1e9f;
    for (int i = 0; i < 1500 && car->lane().lane == x.north; ++i) {
        Frame();
        closest = std::min(closest, glm::length(Vec2(car->position().x - bodyAt.x, car->position().z - bodyAt.z)));
    }
    Run(3.f);
    EXPECT_EQ(car->lane().lane, x.east) << "it should have turned off the blocked way";
    EXPECT_GT(closest, 3.f) << "it drove into the body";
    EXPECT_EQ(TrafficNetwork::Current()->JunctionOccupants(0), 0);
}

TEST_F(CrossingTest, ACarStuckInsideTheCrossingLetsItGoAndTheJamClears) {
    const Crossing x = Build();
    LaneFollower* a = CarOn(x.c, x.north, 50.f, 10.f, "a");
    a->gameObject().AddComponent<BoxCollider>()->SetSize({1.9f, 1.4f, 4.5f});
    a->gameObject().AddComponent<Rigidbody>();
    a->hideDistance = 0.f;
    auto net = TrafficNetwork::Current();
    // Let it into the crossing, then drop a body in front of it.
    for (int i = 0; i < 1500 && !a->insideJunction(); ++i) Frame();
    ASSERT_TRUE(a->insideJunction());
    const Vec3 ahead = a->position() + a->forward() * (0.5f * a->length + a->minGap + 3.f);
    GameObject* body = Body(ahead + Vec3(0.f, 0.7f, 0.f));
    LaneFollower* b = CarOn(x.c, x.west, 55.f, 10.f, "b");
    b->hideDistance = 0.f;
    Run(3.f);
    EXPECT_TRUE(a->insideJunction());
    EXPECT_GT(net->JunctionOccupants(0), 0) << "a holds the crossing";

    Run(a->blockedPatience);
    EXPECT_TRUE(a->gaveWay());
    EXPECT_EQ(net->JunctionOccupants(0), 0) << "a let the crossing go";
    const auto& obstacles = net->Obstacles();
    EXPECT_TRUE(std::any_of(obstacles.begin(), obstacles.end(),
                            [&](const TrafficObstacle& o) { return &o.body->gameObject() == &a->gameObject(); }))
        << "the others steer by it as by any body";

    GameObject::Destroy(body);
    Run(20.f);
    EXPECT_NE(a->lane().lane, x.north);
    EXPECT_GT(a->along(), 30.f) << "it drove on";
    EXPECT_EQ(b->lane().lane, x.east);
    EXPECT_GT(b->along(), 10.f);
    EXPECT_EQ(net->JunctionOccupants(0), 0);
}

}  // namespace traffic_test
