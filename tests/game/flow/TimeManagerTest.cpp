/*
 * Checks slow motion as a ramp of the global time scale, driven by real frame time. DoSlowMotion
 * switches the effect on and sets the fixed step; the frames that follow move the scale, and
 * either a slow frame or DoNormalMotion ends it. Time is static, so the fixture resets it on both
 * sides of a test.
 */
#include <gtest/gtest.h>

#include "game/flow/TimeManager.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

using namespace game;
using platform::GameObject;
using platform::Time;
using platform::World;

namespace {

class TimeManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        tm = GameObject::Create("Time")->AddComponent<TimeManager>();
    }
    void TearDown() override { Time::Reset(); }
    World world;
    TimeManager* tm = nullptr;
};

}  // namespace

TEST_F(TimeManagerTest, SlowMotionFallsOnRealTimeToTheFactor) {
    tm->DoSlowMotion();
    EXPECT_TRUE(tm->isSlowMotionTime());
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);  // the ramp changes it, not DoSlowMotion
    // Two frames of 0.01 s at 1.0 per second: 1 - 0.02 = 0.98.
    world.Step(2, 0.01f);
    EXPECT_NEAR(Time::timeScale(), 0.98f, 1e-5f);
    // Another 0.6 s of real time: 0.98 - 0.60 = 0.38. Scaled time would fall more slowly as the
    // scale drops.
    world.Step(60, 0.01f);  // 1.0 per real second, whatever the scale
    EXPECT_NEAR(Time::timeScale(), 0.38f, 1e-4f);
    EXPECT_TRUE(tm->isSlowMotionTime());
}

TEST_F(TimeManagerTest, RampStepsAroundTheFactor) {
    struct Case {
        float scale;
        float frame;
        float after;
        bool stillSlow;
    };
    // The expected values fit a length of 2: the fall is 1 per second and the rise 40. So 0.2 +
    // 0.01 x 40 = 0.6, while 0.2 + 0.05 x 40 = 2.2 is capped at 1.
    const Case cases[] = {
        {1.f, 0.1f, 0.9f, true},     // falls by 2 / length per second
        {0.25f, 0.1f, 0.15f, true},  // may dip under the factor
        {0.2f, 0.01f, 0.6f, true},   // at the factor: rises by 80 / length per second
        {0.15f, 0.01f, 0.55f, true},
        {0.2f, 0.05f, 1.f, false},   // a slow frame reaches 1 and ends the effect
        {0.2f, 0.025f, 1.f, false},
        {0.05f, 1.f, 1.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " + " << c.frame);
        // Set again per case, since a case that reaches 1 clears the flag.
        tm->SetIsSlowMotionTime(true);
        Time::SetTimeScale(c.scale);
        tm->Ramp(c.frame);
        EXPECT_NEAR(Time::timeScale(), c.after, 1e-5f);
        EXPECT_EQ(tm->isSlowMotionTime(), c.stillSlow);
    }
}

TEST_F(TimeManagerTest, ASlowFrameAtTheFactorEndsTheEffectByItself) {
    tm->DoSlowMotion();
    world.Step(1, 0.01f);
    Time::SetTimeScale(0.2f);
    // 0.004 is 0.2 x 0.02, the fixed step that matches the scale, so its return to 0.02 is
    // visible.
    Time::SetFixedDeltaTime(0.004f);
    world.Step(1, 0.05f);
    EXPECT_FALSE(tm->isSlowMotionTime());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    world.Step(5, 0.01f);  // off: the scale is left alone
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
}

// With 0.01 s frames the rise is 0.4, from about 0.2 to 0.6, which never reaches 1. The scale then
// falls by 0.01 a frame and the cycle repeats, hence the bound of 0.7.
TEST_F(TimeManagerTest, ShortFramesBounceUntilNormalMotionIsCalled) {
    tm->DoSlowMotion();
    world.Step(200, 0.01f);
    EXPECT_TRUE(tm->isSlowMotionTime());
    EXPECT_GT(Time::timeScale(), 0.f);
    EXPECT_LT(Time::timeScale(), 0.7f);
    Time::SetFixedDeltaTime(Time::timeScale() * 0.02f);
    tm->DoNormalMotion();
    EXPECT_FALSE(tm->isSlowMotionTime());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

TEST_F(TimeManagerTest, SlowMotionStartedMidRampTakesTheFixedStepFromTheScale) {
    Time::SetTimeScale(0.5f);
    tm->DoSlowMotion();
    // 0.5 x 0.02 = 0.01.
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.01f);
}
