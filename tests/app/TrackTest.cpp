// The bot's line: how fast each part may be driven, and where a point lies
// from it.
#include <gtest/gtest.h>

#include "Track.h"

using namespace platform;

namespace {

constexpr float kLateral = 6.f, kBraking = 7.f;

// 60 m north (-Z), a right-hand bend of about 12 m radius, 60 m east.
app::Track Corner() {
    app::Track t;
    t.Add({0.f, 0.f, 0.f});
    t.LineTo({0.f, 0.f, -60.f});
    t.CurveTo({0.f, 0.f, -1.f}, {12.f, 0.f, -72.f}, {1.f, 0.f, 0.f});
    t.LineTo({72.f, 0.f, -72.f});
    t.Finish(kLateral, kBraking);
    return t;
}

TEST(Track, SlowsForABendAndBrakesBeforeItNotInIt) {
    const app::Track t = Corner();
    const float bend = t.SpeedAt(60.f + 9.f);  // halfway round
    const float inBend = std::sqrt(kLateral * 12.f);
    EXPECT_GT(bend, inBend * 0.6f);
    EXPECT_LT(bend, inBend * 1.4f);
    // 30 m before the bend it may go only as fast as it can brake from.
    const float before = t.SpeedAt(30.f);
    EXPECT_GT(before, bend * 1.5f);
    EXPECT_LE(before, std::sqrt(bend * bend + 2.f * kBraking * 31.f) + 1.f);
    EXPECT_GE(t.SpeedAt(t.length() - 1.f), app::Track::kNoLimit * 0.5f) << "the straight after it is open";
}

TEST(Track, FindsThePointNearestAndTheSideItLiesOn) {
    const app::Track t = Corner();
    struct Case {
        Vec3 p;
        float along, off;
    };
    const Case cases[] = {
        {{2.f, 0.f, -20.f}, 20.f, 2.f},    // right of the way north
        {{-3.f, 0.f, -40.f}, 40.f, -3.f},  // left of it
        {{50.f, 0.f, -70.f}, t.length() - 22.f, 2.f},  // right of the way east
    };
    for (const Case& c : cases) {
        int hint = 0;
        float off = 0.f;
        EXPECT_NEAR(t.Project(c.p, hint, 1000.f, &off), c.along, 1.f);
        EXPECT_NEAR(off, c.off, 0.2f);
    }
}

TEST(Track, RunsOnStraightPastItsEnd) {
    const app::Track t = Corner();
    const Vec3 p = t.PointAt(t.length() + 10.f);
    EXPECT_NEAR(p.x, 82.f, 0.1f);
    EXPECT_NEAR(p.z, -72.f, 0.1f);
}

}  // namespace
