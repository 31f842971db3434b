// Drift and air-time tracking, driven with a stand-in for the car's state:
// the rule's thresholds, records, payouts and pool, and the live messages
// that go with them.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/driving/rewards/FreeRideTracker.h"
#include "game/driving/rewards/RewardsFixture.h"
#include "support/AllocationCounter.h"

using namespace game;
using game::test::RewardsTest;

namespace {

// The tests write the car's state into `car` by hand and the tracker reads it on each step. The
// object's name, Car01, is the one that turns up in the log lines.
class FreeRide : public RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        tracker = platform::GameObject::Create("Car01")->AddComponent<FreeRideTracker>();
    }

    // One frame: the tracker steps as it does from the car's Update.
    void Frame(float dt = kFrame) {
        // The tracker goes first, so what it reports is already out when the world runs the
        // messages for the same frame.
        tracker->Step(car, dt);
        world->Step(1, dt);
    }
    // Slides `metres` along x, a metre a frame at most, then grips again.
    void Drift(float metres) {
        car.rearSlip = 0.4f;
        // A frame of slip without movement opens the drift, so that all the metres that follow are
        // counted. 12.7 m then takes twelve frames of 1 m and one of about 0.7 m.
        Frame();
        for (float left = metres; left > 0.f;) {
            const float leg = std::min(1.f, left);
            car.position.x += leg;
            left -= leg;
            Frame();
        }
        car.rearSlip = 0.f;
        // The first frame with grip is the one that ends the drift and settles it.
        Frame();
    }
    // Leaves the ground for `seconds`, then lands.
    void Jump(float seconds) {
        car.grounded = false;
        // The last frame is cut short so that the flight lasts the time asked for. The small limit
        // keeps a rounding leftover from adding one more frame.
        for (float left = seconds; left > 1e-6f;) {
            const float dt = std::min(kFrame, left);
            left -= dt;
            Frame(dt);
        }
        car.grounded = true;
        Frame();
    }

    FreeRideSample car;
    FreeRideTracker* tracker = nullptr;
};

// One drift or jump, from a stored best.
struct Case {
    float amount;  // metres or seconds
    int bestBefore;
    const char* label;  // nullptr: no message at all
    const char* value;
    // paid and pooled are what the case adds, not totals; bestAfter is the stored record itself.
    int paid, pooled, bestAfter;
    const char* line;  // how it settles, nullptr: silently
};

}  // namespace

TEST_F(FreeRide, DriftsPayANewBestPoolTheRestAndNeedMoreThanAMetre) {
    // Only whole metres count. 0.9 m shows nothing; 1.0 m shows a message but settles nothing, not
    // even a record. 12.7 m beats 10, so 12 is stored and paid. 11.5 m gives 11, short of the best
    // 12, so it goes to the pool.
    const Case cases[] = {
        {0.9f, 0, nullptr, nullptr, 0, 0, 0, nullptr},
        {1.0f, 0, "BEST DRIFT DISTANCE", "1M + 1", 0, 0, 0, nullptr},
        {12.7f, 10, "BEST DRIFT DISTANCE", "12M + 12", 12, 0, 12, "Free ride: drift 12 m, new best, pays 12"},
        {11.5f, 12, "DRIFT DISTANCE", "11M bonus 11", 0, 11, 12, "Free ride: drift 11 m to the bonus pool"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        UserProgress::SetBestDriftDistanceRecorder(c.bestBefore);
        // Money and pool carry over from case to case, so each case is measured against what it
        // started with.
        const int money = UserProgress::Money(), pool = Pool();
        log->Clear();
        Drift(c.amount);

        // The handle reads the live object on every call, so the same one can tell later that the
        // message has gone.
        const auto message = Shown("DriftMessage");
        EXPECT_EQ(message.shown(), c.label != nullptr);
        if (c.label) {
            EXPECT_EQ(message.label(), c.label);
            EXPECT_EQ(message.value(), c.value);
        }
        EXPECT_EQ(UserProgress::BestDriftDistanceRecorder(), c.bestAfter) << "a record is stored at once";
        EXPECT_EQ(UserProgress::Money(), money) << "the money waits for the flying notes";
        EXPECT_EQ(tracker->driftDistance(), 0.f);

        // Long enough for the flying notes to bring the money and for the message to fade out.
        Seconds(2.5f);
        EXPECT_EQ(UserProgress::Money() - money, c.paid);
        EXPECT_EQ(Pool() - pool, c.pooled);
        EXPECT_FALSE(message.shown());
        if (c.line) {
            EXPECT_TRUE(log->Has(c.line));
        } else {
            // The text after "Free ride: " must be "drift ", so the lines about Car01 starting and
            // stopping do not match.
            EXPECT_FALSE(log->Contains("Free ride: drift "));
        }
        if (c.label) {
            EXPECT_TRUE(log->Has(std::string("Reward message: ") + c.label + " | " + c.value));
        }
    }
    // The log is cleared for each case, so these two lines come from the last drift.
    EXPECT_TRUE(log->Has("Free ride: Car01 starts drifting"));
    EXPECT_TRUE(log->Has("Free ride: Car01 stops drifting"));
}

TEST_F(FreeRide, JumpsFromOneAndAHalfSecondsCountInTenths) {
    // Air time is cut to tenths, and the record is stored in tenths: 2.37 s is 23, paid as a new
    // best. 1.75 s is 17, below 23, so it goes to the pool. 1.4 s is under the limit and leaves no
    // trace.
    const Case cases[] = {
        {1.4f, 0, nullptr, nullptr, 0, 0, 0, nullptr},
        {2.37f, 0, "BEST AIR TIME ", "2.3S + 23", 23, 0, 23, "Free ride: air time 2.3 s, new best, pays 23"},
        {1.75f, 23, "AIR TIME ", "1.7S bonus 17", 0, 17, 23, "Free ride: air time 1.7 s to the bonus pool"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        UserProgress::SetBestAirTimeRecorder(c.bestBefore);
        const int money = UserProgress::Money(), pool = Pool();
        log->Clear();
        Jump(c.amount);

        const auto message = Shown("AirMessage");
        EXPECT_EQ(message.shown(), c.label != nullptr);
        if (c.label) {
            EXPECT_EQ(message.label(), c.label);
            EXPECT_EQ(message.value(), c.value);
        }
        EXPECT_EQ(UserProgress::BestAirTimeRecorder(), c.bestAfter);
        EXPECT_EQ(tracker->inAirDuration(), 0.f);

        Seconds(2.5f);
        EXPECT_EQ(UserProgress::Money() - money, c.paid);
        EXPECT_EQ(Pool() - pool, c.pooled);
        if (c.line) {
            EXPECT_TRUE(log->Has(c.line));
        } else {
            EXPECT_FALSE(log->Contains("Free ride: air time"));
        }
    }
}

TEST_F(FreeRide, TouchingSomethingOrBeingSetRightIsNotFlying) {
    // First pass: off the ground but touching something. Second pass: off the ground while being
    // set right. 150 frames are 2.5 s, well over the 1.5 s a jump needs, so a wrong count would
    // show.
    for (bool contact : {true, false}) {
        car.grounded = false;
        car.inContact = contact;
        car.resetting = !contact;
        for (int i = 0; i < 150; ++i) Frame();
        EXPECT_EQ(tracker->inAirDuration(), 0.f) << contact;
    }
    EXPECT_FALSE(Shown("AirMessage").shown());
}

TEST_F(FreeRide, TheMessageStaysUpThroughALongDriftAndFadesTwoSecondsAfterIt) {
    car.rearSlip = -0.3f;  // either way round
    Frame();
    for (int i = 0; i < 180; ++i) {  // 3 s at a quarter of a metre a frame
        car.position.z -= 0.25f;
        Frame();
        // Leaves the message its first eleven frames to appear before holding it to full strength.
        if (i > 10) {
            ASSERT_GT(Shown("DriftMessage").alpha(), 0.95f) << "frame " << i;
        }
    }
    // 180 frames of 0.25 m make 45 m, the same along negative z as along x.
    EXPECT_EQ(Shown("DriftMessage").value(), "45M + 45");
    car.rearSlip = 0.f;
    Frame();
    Seconds(1.5f);
    EXPECT_TRUE(Shown("DriftMessage").shown());
    // 1.5 s after the drift the message is more than half faded; 0.6 s later, at 2.1 s, it is gone
    // and its alpha is back at 1.
    EXPECT_LT(Shown("DriftMessage").alpha(), 0.5f);
    Seconds(0.6f);
    EXPECT_FALSE(Shown("DriftMessage").shown());
    EXPECT_EQ(Shown("DriftMessage").alpha(), 1.f) << "ready for the next one";
    int lines = 0;
    for (const auto& l : log->Lines()) lines += l.text.starts_with("Reward message:");
    // The message was refreshed all through the drift but is logged once, with its final value.
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(log->Has("Reward message: BEST DRIFT DISTANCE | 45M + 45"));
}

TEST_F(FreeRide, AMissionLeavesTheDriftAndTheJumpAsTheyWere) {
    // Records this high keep the 3 m drift from being a new best, so it must end up in the pool.
    UserProgress::SetBestDriftDistanceRecorder(100);
    UserProgress::SetBestAirTimeRecorder(100);
    car.rearSlip = 0.4f;
    car.grounded = false;
    Frame();
    for (int i = 0; i < 3; ++i) {
        car.position.x += 1.f;
        Frame();
    }
    const float airborne = tracker->inAirDuration();

    UserProgress::SetPlayingMode(PlayingMode::MissionMode);
    // 60 m of sliding over two seconds in mission mode, none of which may be added to the distance
    // or the air time.
    for (int i = 0; i < 120; ++i) {
        car.position.x += 0.5f;
        Frame();
    }
    EXPECT_TRUE(tracker->drifting());
    EXPECT_FLOAT_EQ(tracker->driftDistance(), 3.f);
    EXPECT_FLOAT_EQ(tracker->inAirDuration(), airborne);
    car.rearSlip = 0.f;
    car.grounded = true;
    Frame();
    EXPECT_FALSE(tracker->drifting()) << "the flag follows the car in every mode";
    EXPECT_EQ(Pool(), 0) << "nothing settles during a mission";

    UserProgress::SetPlayingMode(PlayingMode::OpenWorldMode);
    // The first frame back in open world finds the car gripping and grounded with 3 m still
    // stored, and settles them then.
    Frame();
    EXPECT_EQ(Pool(), 3) << "the 3 m from before the mission";
    EXPECT_EQ(tracker->inAirDuration(), 0.f) << "too short a jump: dropped";
}

// Drift events come every frame; the message they refresh must not allocate.
TEST_F(FreeRide, ADriftRefreshingItsMessageEveryFrameAllocatesNothing) {
    car.rearSlip = 0.5f;
    Frame();
    // The first second, 15 m, brings the message up before counting starts, so one-time
    // allocations stay out of the count.
    for (int i = 0; i < 60; ++i) {
        car.position.x += 0.25f;
        Frame();
    }
    ASSERT_TRUE(Shown("DriftMessage").shown());
    alloccount::Start();
    for (int i = 0; i < 240; ++i) {
        car.position.x += 0.25f;
        Frame();
    }
    // Counting stops before any check is made, because Shown builds strings of its own.
    const long allocations = alloccount::Stop();
    EXPECT_EQ(allocations, 0) << "heap allocations in 240 frames of a drift";
    // 60 warm-up frames and 240 counted ones at 0.25 m make 75 m, proof that the message really
    // was being refreshed.
    EXPECT_EQ(Shown("DriftMessage").value(), "75M + 75");
}
