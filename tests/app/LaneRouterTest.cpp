// Ways through the lanes of a small city (three blocks a side, the avenue
// on the second street): straight on, round the block, round a jam, and over
// to the lane beside on the avenue.
#include <gtest/gtest.h>

#include <algorithm>

#include "LaneRouter.h"
#include "Track.h"
#include "game/world/CityBuilder.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/traffic/TrafficNetwork.h"

using namespace platform;

namespace {

// Streets at -249, -83, 83 and 249 both ways; on the avenue (z = -83) the
// lanes run 1.9 and 5.4 m off the middle, elsewhere 2 m.
constexpr float kEdge = -249.f, kNear = -83.f, kFar = 83.f, kOtherEdge = 249.f;

class LaneRouterTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* go = GameObject::CreateDormant("City");
        auto* city = go->AddComponent<game::CityBuilder>();
        city->blocks = 3;
        city->avenueRow = 1;
        city->parks.clear();
        city->plazas = {"1,1"};
        city->hills.clear();
        go->Awaken();
        net = TrafficNetwork::Current();
        router.Sync(*net);
    }
    // The lane at `p` that runs along `dir`.
    app::LaneSpot Spot(Vec3 p, Vec3 dir) {
        const auto s = router.Nearest(p, dir, 1.f);
        EXPECT_TRUE(s.has_value()) << p.x << ", " << p.z;
        return s.value_or(app::LaneSpot{});
    }
    int JunctionAt(const Vec3& centre) {
        for (int i = 0; i < router.laneCount(); ++i) {
            const LaneRef& l = router.lane(i);
            if (glm::distance(l.container->PointAt(l.lane, l.container->Length(l.lane)), centre) < 6.f)
                return net->JunctionAtEnd(l);
        }
        return -1;
    }
    bool Passes(const std::vector<int>& lanes, int junction, size_t from) {
        for (size_t i = from; i + 1 < lanes.size(); ++i)
            if (net->JunctionAtEnd(router.lane(lanes[i])) == junction) return true;
        return false;
    }

    World world;
    TrafficNetwork* net = nullptr;
    app::LaneRouter router;
    std::vector<int> lanes;
    const Vec3 east{1.f, 0.f, 0.f};
};

TEST_F(LaneRouterTest, StraightOnAlongAStreetTheTrackStaysInItsLane) {
    const app::LaneSpot from = Spot({-200.f, 0.f, kEdge + 2.f}, east);
    const app::LaneSpot to = Spot({200.f, 0.f, kEdge + 2.f}, east);
    ASSERT_TRUE(router.Route(from, to, lanes));
    EXPECT_EQ(lanes.size(), 3u);
    EXPECT_NEAR(router.CostTo(to), 400.f, 1.f);
    app::Track track;
    router.AppendDrive(track, from, lanes, to, app::Track::kNoLimit);
    track.Finish(6.f, 7.f);
    EXPECT_NEAR(track.length(), 400.f, 1.f);
    for (int i = 0; i < track.size(); ++i) EXPECT_NEAR(track.point(i).z, kEdge + 2.f, 0.05f);
}

TEST_F(LaneRouterTest, ASpotBehindOnTheSameLaneIsReachedRoundTheBlock) {
    // East along the avenue's inner lane, whose neighbour must not make a shortcut.
    const app::LaneSpot from = Spot({40.f, 0.f, kNear + 1.9f}, east);
    app::LaneSpot to = from;
    to.along -= 40.f;
    ASSERT_TRUE(router.Route(from, to, lanes));
    EXPECT_EQ(lanes.front(), lanes.back());
    EXPECT_GE(lanes.size(), 5u);
    EXPECT_GT(router.CostTo(to), 4 * 150.f);
}

TEST_F(LaneRouterTest, AJammedCrossingIsDrivenRoundExceptTheOneItIsBoundFor) {
    // East along the city edge, then north up the far side.
    const app::LaneSpot from = Spot({-200.f, 0.f, kEdge + 2.f}, east);
    const app::LaneSpot to = Spot({kOtherEdge - 2.f, 0.f, 0.f}, {0.f, 0.f, 1.f});
    const int jam = JunctionAt({kFar, 0.f, kEdge});
    ASSERT_GE(jam, 0);
    ASSERT_TRUE(router.Route(from, to, lanes));
    ASSERT_TRUE(Passes(lanes, jam, 0)) << "the short way runs through it";

    router.Block({jam});
    ASSERT_TRUE(router.Route(from, to, lanes));
    EXPECT_FALSE(Passes(lanes, jam, 0));

    // The crossing at the end of the start lane cannot be avoided.
    const int next = JunctionAt({kNear, 0.f, kEdge});
    router.Block({next});
    ASSERT_TRUE(router.Route(from, to, lanes));
    EXPECT_FALSE(Passes(lanes, next, 1));
}

TEST_F(LaneRouterTest, OnTheAvenueItMovesToTheLaneBesideRatherThanGoRound) {
    const app::LaneSpot outer = Spot({-60.f, 0.f, kNear + 5.4f}, east);
    const app::LaneSpot inner = Spot({30.f, 0.f, kNear + 1.9f}, east);
    ASSERT_TRUE(router.Route(outer, inner, lanes));
    ASSERT_EQ(lanes.size(), 2u);
    EXPECT_EQ(router.Beside(lanes[0]), lanes[1]);
    EXPECT_LT(router.CostTo(inner), 90.f + 40.f);
    app::Track track;
    router.AppendDrive(track, outer, lanes, inner, app::Track::kNoLimit);
    EXPECT_NEAR(track.back().z, kNear + 1.9f, 0.05f);
    EXPECT_NEAR(track.back().x, 30.f, 0.5f);

    // Not to a spot level with it, though: moving over takes some road.
    app::LaneSpot level = inner;
    level.along = outer.along + 5.f;
    EXPECT_GT(router.CostTo(level), 300.f);
}

TEST_F(LaneRouterTest, StraightRoadsAheadAndBehindEndWhereTheCityDoes) {
    const app::LaneSpot mid = Spot({0.f, 0.f, kEdge + 2.f}, east);
    struct Case {
        float metres;
        bool ahead;
        float got;
        float x;  // where it ends
    };
    const Case cases[] = {
        {100.f, true, 100.f, 100.f},
        {300.f, true, kOtherEdge, kOtherEdge},  // the street ends at the last crossing
        {200.f, false, 200.f, -200.f},
        {300.f, false, kOtherEdge, kEdge},
    };
    for (const Case& c : cases) {
        float got = 0.f;
        const app::LaneSpot s = c.ahead ? router.Ahead(mid, c.metres, &got) : router.Behind(mid, c.metres, &got);
        EXPECT_NEAR(got, c.got, 0.5f) << c.metres << (c.ahead ? " ahead" : " behind");
        EXPECT_NEAR(app::LaneRouter::LanePoint(s).x, c.x, 0.5f) << c.metres << (c.ahead ? " ahead" : " behind");
    }
}

}  // namespace
