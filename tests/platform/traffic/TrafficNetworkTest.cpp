// The network of lanes: the closest-lane query, links worked out from
// geometry, intersections, and what happens when lanes go away.
#include "TrafficFixture.h"
#include "platform/core/Log.h"

using namespace traffic_test;

TEST_F(TrafficTest, ClosestLaneWithinADistance) {
    // Two one-way lanes along X, 8 m apart; the second has a bend.
    LaneContainer* main = Container("main");
    main->AddLane({{0, 0, 0}, {50, 0, 0}, {100, 0, 0}}, 10.f);
    LaneContainer* side = Container("side");
    side->transform().SetPosition({0, 0, 8});  // points are local to the container
    side->Rebuild();
    side->AddLane({{100, 0, 0}, {60, 0, 0}, {40, 0, 20}}, 10.f);
    auto net = TrafficNetwork::Current();

    struct Case {
        const char* name;
        Vec3 at;
        float within;
        LaneContainer* container;  // null: nothing found
        int waypoint;
        float distance;
    };
    const Case cases[] = {
        {"beside the first lane", {30, 0, -3}, 30.f, main, 1, 3.f},
        {"nearer the second", {70, 0, 6}, 30.f, side, 1, 2.f},
        {"past the end of a lane", {110, 0, -2}, 30.f, main, 2, std::sqrt(104.f)},
        {"too far for the distance", {30, 0, -40}, 30.f, nullptr, -1, 0.f},
        {"just inside the distance", {30, 0, -29.5f}, 30.f, main, 1, 29.5f},
        {"nothing within a tiny distance", {30, 0, 4}, 1.f, nullptr, -1, 0.f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto hit = net->Closest(k.at, k.within);
        if (!k.container) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->container, k.container);
        EXPECT_EQ(hit->lane, 0);
        EXPECT_EQ(hit->waypoint, k.waypoint);
        EXPECT_NEAR(hit->distance, k.distance, 1e-3f);
        // The waypoint it names exists on that lane.
        ASSERT_LT(hit->waypoint, hit->container->pointCount(hit->lane));
    }

    // An empty network has nothing anywhere.
    FreshWorld();
    EXPECT_FALSE(TrafficNetwork::Current()->Closest({0, 0, 0}, 1e6f).has_value());
}

TEST_F(TrafficTest, AutoLinksFormIntersectionsWithoutTurningBack) {
    // Two two-way roads crossing at the origin, each split at the crossing,
    // lanes running centre to centre as a generated city lays them.
    LaneContainer* c = Container("grid");
    c->autoLinkRadius = 3.2f;
    const int westA = c->AddTwoWayRoad({{-100, 0, 0}, {0, 0, 0}}, 2.f, 12.f);
    c->AddTwoWayRoad({{0, 0, 0}, {100, 0, 0}}, 2.f, 12.f);
    c->AddTwoWayRoad({{0, 0, -100}, {0, 0, 0}}, 2.f, 12.f);
    c->AddTwoWayRoad({{0, 0, 0}, {0, 0, 100}}, 2.f, 12.f);
    auto net = TrafficNetwork::Current();
    ASSERT_EQ(net->laneCount(), 8);
    // Eastbound into the crossing: straight on, left and right, never back west.
    const auto& links = net->Links({c, westA});
    EXPECT_EQ(links.size(), 3u);
    for (const LaneRef& l : links) EXPECT_NE(l.lane, westA + 1);
    // The four lanes into the crossing share one intersection; the four
    // outer ends lead nowhere except back (a dead end turns round).
    const int j = net->JunctionAtEnd({c, westA});
    ASSERT_GE(j, 0);
    int into = 0;
    for (int l = 0; l < 8; ++l) into += net->JunctionAtEnd({c, l}) == j;
    EXPECT_EQ(into, 4);
    EXPECT_EQ(net->Links({c, westA + 1}).size(), 1u);
    EXPECT_EQ(net->Links({c, westA + 1})[0].lane, westA);
    EXPECT_EQ(net->junctionCount(), 5);

    // An outer lane of a wide avenue that only goes straight on over the
    // crossing still shares it with the crossing traffic.
    const int outer = c->AddLane({{-100, 0, 6}, {0, 0, 6}}, 12.f);
    const int outerOn = c->AddLane({{0, 0, 6}, {100, 0, 6}}, 12.f);
    ASSERT_EQ(net->Links({c, outer}).size(), 1u);
    EXPECT_EQ(net->Links({c, outer})[0].lane, outerOn);
    EXPECT_EQ(net->JunctionAtEnd({c, outer}), net->JunctionAtEnd({c, westA}));
}

TEST_F(TrafficTest, BadLanesAndLinksAreReportedAndSkipped) {
    LogCapture log;
    LaneContainer* c = Container("broken");
    c->AddLane({{0, 0, 0}}, 10.f);
    const int good = c->AddLane({{0, 0, 0}, {0, 0, -50}}, 10.f);
    c->AddLink(good, c, 7);
    auto net = TrafficNetwork::Current();
    EXPECT_EQ(net->laneCount(), 1);
    EXPECT_TRUE(log.HasError("LaneContainer 'broken': lanes[0] needs at least two distinct points (has 1)"));
    EXPECT_TRUE(log.HasError(
        "LaneContainer 'broken': lanes[1].next[0] leads to lane 7 of 'broken', which is not a usable lane"));
    EXPECT_TRUE(net->Links({c, good}).empty());
    // A car placed on the bad lane is refused; on the good one it stops at the end.
    LaneFollower* car = Car("car");
    EXPECT_FALSE(car->PlaceOn(*c, 0, 0.f, 5.f));
    ASSERT_TRUE(car->PlaceOn(*c, good, 30.f, 10.f));
    Run(6.f);
    EXPECT_NEAR(car->speed(), 0.f, 1e-3f);
    EXPECT_LE(car->along(), 50.f - 0.5f * car->length);
}

TEST_F(TrafficTest, RemovingAContainerTakesItsCarsOffTheRoad) {
    LaneContainer* a = Container("a");
    LaneContainer* b = Container("b");
    const int la = a->AddLane({{0, 0, 0}, {0, 0, -40}}, 10.f);
    const int lb = b->AddLane({{0, 0, -40}, {0, 0, -200}}, 10.f);
    a->AddLink(la, b, lb);
    LaneFollower* onA = CarOn(a, la, 5.f, 10.f, "onA");
    LaneFollower* onB = CarOn(b, lb, 100.f, 10.f, "onB");
    ASSERT_EQ(onA->nextLane().container, b);

    GameObject::DestroyImmediate(&b->gameObject());
    EXPECT_FALSE(onB->onLane());
    Run(0.1f);
    // The car heading for it now finds the end of its own lane.
    EXPECT_TRUE(onA->onLane());
    EXPECT_FALSE(onA->nextLane());
    Run(8.f);
    EXPECT_NEAR(onA->speed(), 0.f, 1e-3f);
}
