/*
 * Checks when routines resume and when they end. The Waiter component supplies routines that wait
 * on scaled time, real time, the next frame or a condition, and the tests start them, step the
 * world and read the fields they leave behind. The world's routine count shows whether a stopped
 * routine has really been removed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

using namespace platform;

namespace {

struct Waiter : Behaviour {
    // Negative means the wait has not ended.
    double scaledDoneAt = -1, unscaledDoneAt = -1;
    int frames = 0;
    bool flag = false, untilDone = false;
    Routine Scaled() {
        co_await Wait(1.f);
        // Stamped on the unscaled clock although the wait is scaled, so the test compares real
        // seconds: at scale 0.5 a 1-second wait ends at 2.0.
        scaledDoneAt = Time::unscaledTime();
    }
    Routine Unscaled() {
        co_await WaitUnscaled(1.f);
        unscaledDoneAt = Time::unscaledTime();
    }
    Routine Frames() {
        for (;;) {
            co_await NextFrame();
            ++frames;
        }
    }
    Routine Until() {
        co_await WaitUntil([this] { return flag; });
        untilDone = true;
    }
};

}  // namespace

// Real seconds until a 1-second wait ends, for each clock and time scale.
TEST(Routine, WaitsOnBothClocksUnderTimeScale) {
    struct Case {
        float scale;
        double scaledAfter;  // < 0: never within the run
        double unscaledAfter;
    };
    for (const Case& c : {Case{1.f, 1.0, 1.0}, Case{0.5f, 2.0, 1.0}, Case{0.f, -1.0, 1.0}}) {
        World world;
        auto* w = GameObject::Create("w")->AddComponent<Waiter>();
        Time::SetTimeScale(c.scale);
        w->StartRoutine(w->Scaled());
        w->StartRoutine(w->Unscaled());
        world.Step(300, 0.01f);  // 3 real seconds
        if (c.scaledAfter < 0)
            EXPECT_LT(w->scaledDoneAt, 0) << "scale " << c.scale;
        else
            EXPECT_NEAR(w->scaledDoneAt, c.scaledAfter, 0.011) << "scale " << c.scale;
        // The tolerance is just over one 0.01 frame, as a wait can only end on a frame. The stamps
        // are absolute, so the clock has to start at zero with each world.
        EXPECT_NEAR(w->unscaledDoneAt, c.unscaledAfter, 0.011) << "scale " << c.scale;
    }
}

TEST(Routine, NextFrameAndUntil) {
    World world;
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    w->StartRoutine(w->Frames());
    w->StartRoutine(w->Until());
    world.Step(5);
    EXPECT_EQ(w->frames, 5);
    EXPECT_FALSE(w->untilDone);
    w->flag = true;
    // The condition is looked at while the world steps, so setting the flag alone finishes
    // nothing.
    world.Step(1);
    EXPECT_TRUE(w->untilDone);
}

TEST(Routine, DiesWithItsOwnerAndStopsOnDeactivate) {
    World world;
    GameObject* go = GameObject::Create("w");
    auto* w = go->AddComponent<Waiter>();
    w->StartRoutine(w->Frames());
    world.Step(2);
    EXPECT_EQ(world.routines().Count(), 1u);
    go->SetActive(false);
    EXPECT_EQ(world.routines().Count(), 0u);
    go->SetActive(true);
    // Deactivating ended the first routine, so a new one is needed for the destroy to act on.
    w->StartRoutine(w->Frames());
    GameObject::DestroyImmediate(go);
    EXPECT_EQ(world.routines().Count(), 0u);
    world.Step(2);  // nothing resumes into freed memory
}

TEST(Routine, InvokeAndCancelInvoke) {
    World world;
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    int calls = 0;
    w->Invoke([&] { ++calls; }, 0.5f);
    w->Invoke([&] { calls += 10; }, 2.f);
    w->StartRoutine(w->Frames());
    // About 1.0 second: past the 0.5 call, short of the 2.0 one.
    world.Step(60, 0.0167f);
    EXPECT_EQ(calls, 1);
    w->CancelInvoke();
    // Reaches about 3.0 seconds in total. Had the second call survived the cancel, calls would be
    // 11.
    world.Step(120, 0.0167f);
    EXPECT_EQ(calls, 1);
    EXPECT_GT(w->frames, 100) << "CancelInvoke leaves other routines running";
}

TEST(Routine, StopFromInsideItself) {
    World world;
    struct SelfStop : Behaviour {
        int after = 0;
        Routine R() {
            co_await NextFrame();
            // The routine stops itself while it is running, so its frame can't be freed under it
            // here. It must simply not resume after the next wait, which leaves after at 0.
            StopAllRoutines();
            co_await NextFrame();
            ++after;
        }
    };
    auto* s = GameObject::Create("s")->AddComponent<SelfStop>();
    s->StartRoutine(s->R());
    world.Step(3);
    EXPECT_EQ(s->after, 0);
    EXPECT_EQ(world.routines().Count(), 0u);
}

// An owner kept in the routine's locals survives waiting on it.
TEST(Routine, OwnersInLocalsSurviveAWait) {
    World world;
    struct Holder : Behaviour {
        // Watches the value without keeping it alive, so the test can tell when the routine lets
        // go.
        std::weak_ptr<int> seen;
        bool ready = false, after = false;
        Routine R() {
            auto value = std::make_shared<int>(7);
            seen = value;
            // The condition holds only a raw pointer. The shared_ptr in the routine's locals is
            // the sole owner and has to last through the wait.
            co_await WaitUntil([v = value.get(), this] { return ready && *v == 7; });
            after = *value == 7;
        }
    };
    auto* h = GameObject::Create("h")->AddComponent<Holder>();
    h->StartRoutine(h->R());
    world.Step(2);
    EXPECT_FALSE(h->seen.expired());
    h->ready = true;
    world.Step(1);
    EXPECT_TRUE(h->after);
    EXPECT_TRUE(h->seen.expired()) << "the routine ended and let go of it";
}
