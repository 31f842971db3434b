// How a traffic car drives: across intersections onto a linked lane, keeping
// its distance, waiting its turn, and the switches game code uses on it.
#include <cmath>

#include "TrafficFixture.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

using namespace traffic_test;

namespace {

// A crossing at the origin: the car comes up lane 0 heading -Z on the right
// (x = 2); the other lanes leave the crossing straight on, right and left.
struct Crossing {
    LaneContainer* c;
    int in, straight, right, left;
};
Crossing MakeCrossing(LaneContainer* c) {
    Crossing x{c, 0, 0, 0, 0};
    x.in = c->AddLane({{2, 0, 60}, {2, 0, 0}}, 10.f);
    x.straight = c->AddLane({{2, 0, 0}, {2, 0, -60}}, 10.f);
    x.right = c->AddLane({{0, 0, 2}, {60, 0, 2}}, 10.f);
    x.left = c->AddLane({{0, 0, -2}, {-60, 0, -2}}, 10.f);
    return x;
}

}  // namespace

TEST_F(TrafficTest, CrossesTheIntersectionOntoTheLinkedLaneSmoothly) {
    struct Case {
        const char* name;
        int Crossing::*target;
        Vec3 heading;
    };
    const Case cases[] = {
        {"straight on", &Crossing::straight, {0, 0, -1}},
        {"right turn", &Crossing::right, {1, 0, 0}},
        {"left turn", &Crossing::left, {-1, 0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        FreshWorld();
        Crossing x = MakeCrossing(Container("crossing"));
        const int target = x.*k.target;
        x.c->AddLink(x.in, x.c, target);
        LaneFollower* car = CarOn(x.c, x.in, 20.f, 10.f);

        Vec3 last = car->position(), lastForward = car->forward();
        float worstStep = 0.f, worstTurn = 0.f;
        for (int i = 0; i < 500 && !(car->lane().lane == target && car->along() > 20.f); ++i) {
            Frame();
            worstStep = std::max(worstStep, glm::distance(car->position(), last));
            worstTurn = std::max(worstTurn, glm::degrees(std::acos(glm::clamp(
                                                glm::dot(car->forward(), lastForward), -1.f, 1.f))));
            last = car->position();
            lastForward = car->forward();
        }
        EXPECT_EQ(car->lane().container, x.c);
        EXPECT_EQ(car->lane().lane, target);
        EXPECT_LT(OffLane(x.c, target, car->position()), 0.05f);
        EXPECT_GT(glm::dot(car->forward(), k.heading), 0.99f);
        EXPECT_NEAR(glm::distance(car->transform().position(), car->position()), 0.f, 1e-4f);
        // No jumps and no spins on the way: at most lane speed per step, and a
        // gentle change of heading.
        EXPECT_LE(worstStep, 10.f * kDt + 1e-3f);
        EXPECT_LT(worstTurn, 6.f);
    }
}

TEST_F(TrafficTest, TakesOneOfTheLinkedLanesAtRandom) {
    Crossing x = MakeCrossing(Container("crossing"));
    x.c->AddLink(x.in, x.c, x.straight);
    x.c->AddLink(x.in, x.c, x.right);
    x.c->AddLink(x.in, x.c, x.left);
    int seen[4] = {};
    for (int i = 0; i < 30; ++i) {
        LaneFollower* car = CarOn(x.c, x.in, 50.f, 0.f);
        const LaneRef next = car->nextLane();
        ASSERT_TRUE(next);
        ++seen[next.lane];
        GameObject::DestroyImmediate(&car->gameObject());
    }
    EXPECT_GT(seen[x.straight], 0);
    EXPECT_GT(seen[x.right], 0);
    EXPECT_GT(seen[x.left], 0);
}

TEST_F(TrafficTest, KeepsItsGapBehindWhateverStandsInTheLane) {
    for (bool player : {false, true}) {
        SCOPED_TRACE(player ? "the player's car" : "a stopped car");
        FreshWorld();
        auto net = TrafficNetwork::Current();
        LaneContainer* c = Container("road");
        const int lane = c->AddLane({{0, 0, 0}, {0, 0, -300}}, 14.f);
        LaneFollower* car = CarOn(c, lane, 0.f, 14.f, "follower");
        car->backOffDistance = 0.f;  // the gap it keeps, not the room it makes later
        const float stopAt = 100.f;
        LaneFollower* leader = nullptr;
        GameObject* playerCar = nullptr;
        if (player) {
            playerCar = GameObject::Create("player");
            playerCar->transform().SetPosition({0, 0, -stopAt});
            net->SetPlayer(&playerCar->transform());
        } else {
            leader = CarOn(c, lane, stopAt, 0.f, "leader");
            leader->speedScale = 0.f;
        }
        const float reach = player ? stopAt - 0.5f * car->length - net->playerRadius
                                   : stopAt - 0.5f * car->length - 0.5f * leader->length;
        float closest = 1e9f;
        for (int i = 0; i < 1000; ++i) {
            Frame();
            closest = std::min(closest, reach - car->along());
        }
        EXPECT_NEAR(car->speed(), 0.f, 1e-3f);
        EXPECT_GT(closest, 0.f) << "ran into it";
        EXPECT_NEAR(reach - car->along(), car->minGap, 0.6f);

        // Once the way is clear it drives on.
        if (player)
            playerCar->transform().SetPosition({50, 0, -stopAt});
        else
            leader->speedScale = 1.f;
        for (int i = 0; i < 200; ++i) Frame();
        EXPECT_GT(car->speed(), 5.f);
    }
}

TEST_F(TrafficTest, CarsFromCrossingLanesTakeTurnsAtTheIntersection) {
    LaneContainer* c = Container("crossing");
    const int north = c->AddLane({{2, 0, 60}, {2, 0, 0}}, 10.f);
    const int northOut = c->AddLane({{2, 0, 0}, {2, 0, -60}}, 10.f);
    const int east = c->AddLane({{-60, 0, 2}, {0, 0, 2}}, 10.f);
    const int eastOut = c->AddLane({{0, 0, 2}, {60, 0, 2}}, 10.f);
    c->AddLink(north, c, northOut);
    c->AddLink(north, c, eastOut);  // a right turn shares the crossing with the east lane
    c->AddLink(east, c, eastOut);
    auto net = TrafficNetwork::Current();
    ASSERT_EQ(net->junctionCount(), 1);
    const int junction = net->JunctionAtEnd({c, north});
    ASSERT_EQ(junction, net->JunctionAtEnd({c, east}));

    LaneFollower* a = CarOn(c, north, 30.f, 10.f, "a");
    LaneFollower* b = CarOn(c, east, 30.f, 10.f, "b");
    int most = 0, bothInside = 0;
    float nearest = 1e9f;
    for (int i = 0; i < 1500; ++i) {
        Frame();
        most = std::max(most, net->JunctionOccupants(junction));
        bothInside += a->insideJunction() && b->insideJunction();
        nearest = std::min(nearest, glm::distance(a->position(), b->position()));
    }
    EXPECT_EQ(most, 1) << "two cars from different lanes were let in together";
    EXPECT_EQ(bothInside, 0);
    EXPECT_GT(nearest, 3.f);
    // Neither was left waiting: both are through and the crossing is free again.
    EXPECT_NE(a->lane().lane, north);
    EXPECT_NE(b->lane().lane, east);
    EXPECT_EQ(net->JunctionOccupants(junction), 0);
}

TEST_F(TrafficTest, WaysThatDoNotCrossShareTheIntersection) {
    // Straight on from the south and from the north at once: the two never
    // come near each other, so neither waits; a left turn across them does.
    LaneContainer* c = Container("crossing");
    const int north = c->AddLane({{2, 0, 60}, {2, 0, 0}}, 10.f);
    const int northOut = c->AddLane({{2, 0, 0}, {2, 0, -60}}, 10.f);
    const int south = c->AddLane({{-2, 0, -60}, {-2, 0, 0}}, 10.f);
    const int southOut = c->AddLane({{-2, 0, 0}, {-2, 0, 60}}, 10.f);
    const int west = c->AddLane({{0, 0, -2}, {-60, 0, -2}}, 10.f);
    c->AddLink(north, c, northOut);
    c->AddLink(south, c, southOut);
    auto net = TrafficNetwork::Current();
    const int junction = net->JunctionAtEnd({c, north});
    ASSERT_EQ(junction, net->JunctionAtEnd({c, south}));

    LaneFollower* a = CarOn(c, north, 40.f, 10.f, "a");
    LaneFollower* b = CarOn(c, south, 40.f, 10.f, "b");
    int most = 0;
    for (int i = 0; i < 300; ++i) {
        Frame();
        most = std::max(most, net->JunctionOccupants(junction));
        EXPECT_FALSE(a->waitingAtJunction() || b->waitingAtJunction());
    }
    EXPECT_EQ(most, 2);

    // Turning left from the north lane crosses the way straight on from the south.
    c->AddLink(north, c, west);
    ASSERT_EQ(net->Links({c, north}).size(), 2u);
    const int straightN = net->Connectors({c, north})[0].movement;
    const int leftN = net->Connectors({c, north})[1].movement;
    const int straightS = net->Connectors({c, south})[0].movement;
    const int j = net->JunctionAtEnd({c, north});
    EXPECT_FALSE(net->MovementsConflict(j, straightN, straightS));
    EXPECT_TRUE(net->MovementsConflict(j, leftN, straightS));
    EXPECT_FALSE(net->MovementsConflict(j, leftN, straightN)) << "one lane's cars follow each other";
}

TEST_F(TrafficTest, SwitchingOffLeavesTheLaneAndSwitchingOnRejoinsIt) {
    LaneContainer* c = Container("road");
    const int lane = c->AddLane({{0, 0, 0}, {0, 0, -300}}, 12.f);
    LaneFollower* front = CarOn(c, lane, 60.f, 0.f, "front");
    front->speedScale = 0.f;
    LaneFollower* back = CarOn(c, lane, 10.f, 12.f, "back");
    Run(8.f);
    ASSERT_NEAR(back->speed(), 0.f, 1e-3f);

    // Switched off (a police car leaving for a chase): the car behind no longer waits for it.
    front->SetFollowing(false);
    EXPECT_FALSE(front->onLane());
    EXPECT_EQ(c->Cars(lane).size(), 1u);
    Run(3.f);
    EXPECT_GT(back->along(), 60.f);

    // Put somewhere else and switched on again: it joins the lane where it now stands.
    front->transform().SetPosition({0.5f, 0, -200.f});
    front->SetFollowing(true);
    ASSERT_TRUE(front->onLane());
    EXPECT_NEAR(front->along(), 200.f, 0.01f);
}

TEST_F(TrafficTest, PatrolJoinsTheGivenLaneAtTheNearestPointAndDrives) {
    LaneContainer* c = Container("ring");
    const int a = c->AddLane({{0, 0, 0}, {100, 0, 0}}, 10.f);
    const int b = c->AddLane({{100, 0, 4}, {0, 0, 4}}, 10.f);
    c->AddLink(a, c, b);
    c->AddLink(b, c, a);
    LaneFollower* car = Car("police");
    car->SetFollowing(false);
    car->transform().SetPosition({40.f, 0, 6.f});  // where the chase left it

    ASSERT_TRUE(car->Patrol(*c, a));
    EXPECT_TRUE(car->following());
    EXPECT_EQ(car->lane().lane, a);
    EXPECT_NEAR(car->along(), 40.f, 0.01f);
    Run(2.f);
    EXPECT_GT(car->along(), 41.f);

    // Without a lane it takes the container's nearest one.
    car->transform().SetPosition({70.f, 0, 5.f});
    ASSERT_TRUE(car->Patrol(*c));
    EXPECT_EQ(car->lane().lane, b);
    EXPECT_NEAR(car->along(), 30.f, 0.01f);

    LogCapture log;
    EXPECT_FALSE(car->Patrol(*c, 9));
    EXPECT_TRUE(log.HasError("LaneFollower 'police': lane 9 of 'ring' cannot be driven"));
}

TEST_F(TrafficTest, AHitStopsTheCarForAWhileAndCancellingDrivesOn) {
    LaneContainer* c = Container("road");
    const int lane = c->AddLane({{0, 0, 0}, {0, 0, -500}}, 12.f);
    LaneFollower* car = CarOn(c, lane, 0.f, 12.f);
    car->hitPause = 1.f;
    GameObject* other = GameObject::Create("player");
    other->AddComponent<BoxCollider>();
    auto* body = other->AddComponent<Rigidbody>();
    int hits = 0;
    GameObject* hitBy = nullptr;
    const Connection onHitHook = car->onHit.Connect([&](LaneFollower& f, const Collision& hit) {
        EXPECT_EQ(&f, car);
        hitBy = hit.gameObject;
        ++hits;
    });

    Collision hit;
    hit.rigidbody = body;
    hit.gameObject = other;
    car->OnCollisionEnter(hit);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(hitBy, other);
    EXPECT_TRUE(car->halted());
    const float at = car->along();
    Run(0.5f);
    EXPECT_NEAR(car->along(), at, 1e-4f);
    Run(1.f);
    EXPECT_FALSE(car->halted());
    EXPECT_GT(car->along(), at);

    // A touch of the static world does not stop it.
    Collision wall;
    car->OnCollisionEnter(wall);
    EXPECT_EQ(hits, 2);
    EXPECT_FALSE(car->halted());

    car->OnCollisionEnter(hit);
    ASSERT_TRUE(car->halted());
    car->CancelPendingCalls();
    EXPECT_EQ(car->routineCount(), 0);
    EXPECT_FALSE(car->halted());
}

TEST_F(TrafficTest, KinematicBodyIsMovedAndReleasedToPhysics) {
    LaneContainer* c = Container("road");
    const int lane = c->AddLane({{0, 1, 0}, {0, 1, -500}}, 12.f);
    LaneFollower* car = Car("taxi");
    car->gameObject().AddComponent<BoxCollider>();
    auto* body = car->gameObject().AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    // Cars get their follower last in templates; re-enable so it sees the body.
    car->SetFollowing(false);
    car->SetFollowing(true);
    ASSERT_TRUE(car->PlaceOn(*c, lane, 0.f, 12.f));
    Run(2.f);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_GT(-car->transform().position().z, 15.f);
    EXPECT_NEAR(car->transform().position().z, car->position().z, 0.5f);

    car->ReleaseToPhysics();
    EXPECT_TRUE(car->released());
    EXPECT_FALSE(car->following());
    EXPECT_FALSE(body->isKinematic());
    EXPECT_LT(body->velocity().z, -5.f);
    const float z = car->transform().position().z;
    Run(0.5f);
    EXPECT_LT(car->transform().position().z, z - 2.f) << "physics carries it on";

    // Placing it again takes it back from physics.
    ASSERT_TRUE(car->PlaceOn(*c, lane, 100.f, 0.f));
    car->SetFollowing(true);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(car->released());
    EXPECT_NEAR(car->transform().position().z, -100.f, 0.01f);
}

TEST_F(TrafficTest, CarsNeverMeetInsideACrossingOfAWideAvenue) {
    // A four-lane avenue along X over a two-lane street, laid out as a
    // generated city does: centre to centre, linked by distance alone. Its
    // outer lanes start too far from the street's lanes for the first reach,
    // and its inner lanes turn right across the outer ones.
    LaneContainer* c = Container("city");
    c->autoLinkRadius = 3.2f;
    for (float from : {-120.f, 0.f}) {
        const std::vector<Vec3> avenue{{from, 0, 0}, {from + 120.f, 0, 0}};
        const std::vector<Vec3> street{{0, 0, from}, {0, 0, from + 120.f}};
        c->AddTwoWayRoad(avenue, 1.9f, 14.f);
        c->AddTwoWayRoad(avenue, 5.4f, 14.f);
        c->AddTwoWayRoad(street, 2.f, 12.f);
    }
    auto net = TrafficNetwork::Current();
    for (int l = 0; l < c->laneCount(); ++l) EXPECT_FALSE(net->Links({c, l}).empty()) << "lane " << l << " is a dead end";
    for (int l = 0; l < c->laneCount(); ++l)
        for (float at : {20.f, 45.f, 70.f}) CarOn(c, l, at, 8.f);

    float nearest = 1e9f;
    for (int i = 0; i < 60 * 50; ++i) {
        Frame();

        const auto& cars = net->followers();
        for (size_t a = 0; a < cars.size(); ++a)
            for (size_t b = a + 1; b < cars.size(); ++b)
                nearest = std::min(nearest, glm::distance(cars[a]->position(), cars[b]->position()));
    }
    EXPECT_GT(nearest, 3.f) << "two cars drove into each other";
    int moving = 0;
    for (LaneFollower* f : net->followers()) moving += f->speed() > 0.5f;
    EXPECT_GT(moving, static_cast<int>(net->followers().size()) / 2) << "the crossing locked up";

}
