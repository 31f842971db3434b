/*
 * Runs tweens in a World stepped by fixed amounts and compares the values they write with what the
 * elapsed time calls for. In most tests a setter lambda writes into a local, so a tween's progress
 * can be read between steps. The cases cover delay, pausing, killing, restarting and the loss of
 * the target, and the last one checks the easing functions directly, without a world.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"

using namespace platform;

TEST(Tween, DelayThenEaseToTheEndWithStartAndComplete) {
    World world;
    // Outside the 0 to 10 range, so a setter called during the delay would show, even with the
    // start value.
    float v = -1;
    std::vector<std::string> steps;
    Tweens::To(0.f, 10.f, 1.f, [&](float x) { v = x; })
        .SetDelay(0.5f)
        .SetEase(Ease::Linear)
        .OnStart([&] { steps.push_back("start"); })
        .OnComplete([&] { steps.push_back("complete"); });
    world.Step(24, 0.02f);  // 0.48 s: still in the delay
    EXPECT_FLOAT_EQ(v, -1.f);
    EXPECT_TRUE(steps.empty());
    // 50 steps of 0.02 s make 1 s; less the 0.5 s delay, half of the run is done. One step is
    // worth 0.2, so the tolerance allows for one step either way.
    world.Step(26, 0.02f);  // half way
    EXPECT_NEAR(v, 5.f, 0.3f);
    EXPECT_EQ(steps, std::vector<std::string>{"start"});
    world.Step(30, 0.02f);
    EXPECT_FLOAT_EQ(v, 10.f);
    EXPECT_EQ(steps, (std::vector<std::string>{"start", "complete"}));
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

// With the time scale at 0, a whole second of frames goes by, twice the tween's length: only the
// one on unscaled time may move.
TEST(Tween, UnscaledRunsWhilePausedScaledDoesNot) {
    World world;
    float scaled = 0, unscaled = 0;
    Time::SetTimeScale(0.f);
    Tweens::To(0.f, 1.f, 0.5f, [&](float x) { scaled = x; });
    Tweens::To(0.f, 1.f, 0.5f, [&](float x) { unscaled = x; }).SetUnscaled();
    world.Step(60, 1.f / 60.f);
    EXPECT_FLOAT_EQ(scaled, 0.f);
    EXPECT_FLOAT_EQ(unscaled, 1.f);
}

// Killed after 0.2 s of a 1 s run. Kill(true) jumps to the end value and calls OnComplete;
// Kill(false) leaves the value where it was. Either way, nothing is written afterwards.
TEST(Tween, KillWithAndWithoutComplete) {
    World world;
    for (bool complete : {false, true}) {
        float v = 0;
        bool done = false;
        TweenHandle t = Tweens::To(0.f, 1.f, 1.f, [&](float x) { v = x; }).OnComplete([&] { done = true; });
        world.Step(10, 0.02f);
        t.Kill(complete);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(done, complete);
        EXPECT_EQ(v == 1.f, complete);
        const float frozen = v;
        world.Step(10, 0.02f);
        EXPECT_EQ(v, frozen);
    }
}

TEST(Tween, RestartPlaysAgainFromTheStartAndCompletesOnce) {
    World world;
    float v = 0;
    int completes = 0;
    TweenHandle t = Tweens::To(0.f, 1.f, 1.f, [&](float x) { v = x; })
                        .SetEase(Ease::Linear)
                        .SetDelay(0.2f)
                        .OnComplete([&] { ++completes; });
    world.Step(40, 0.02f);  // 0.6 of the 1 s run
    EXPECT_NEAR(v, 0.6f, 0.03f);
    t.Restart();
    world.Step(5, 0.02f);  // in the delay again: nothing moves
    EXPECT_NEAR(v, 0.6f, 0.03f);
    world.Step(15, 0.02f);  // 0.4 s after the restart: 0.2 of the run
    EXPECT_NEAR(v, 0.2f, 0.03f);
    // 50 steps since the restart are 1 s, of which 0.2 s was delay, so 0.8 of the run is done. The
    // next 15 steps carry it past its end at 1.2 s.
    world.Step(30, 0.02f);
    EXPECT_TRUE(t.IsActive()) << "restarted, so it runs its full length again";
    world.Step(15, 0.02f);
    EXPECT_FLOAT_EQ(v, 1.f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST(Tween, PauseHoldsAndATargetGoneStopsQuietly) {
    World world;
    GameObject* go = GameObject::Create("label");
    float v = 0;
    bool completed = false;
    TweenHandle t = Tweens::To(0.f, 1.f, 1.f, [&](float x) { v = x; }).SetTarget(go).OnComplete([&] {
        completed = true;
    });
    world.Step(10, 0.02f);
    t.Pause();
    const float held = v;
    world.Step(10, 0.02f);
    EXPECT_EQ(v, held);
    // Resumed before the target is destroyed, so that it is the missing target, not the pause,
    // that keeps the tween from completing during the 2 s below.
    t.Play();
    GameObject::Destroy(go);
    world.Step(100, 0.02f);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(t.IsActive());
}

TEST(Tween, CounterWritesWholeNumbersAndEndsExact) {
    World world;
    std::vector<long> seen;
    Tweens::Counter(100, 250, 0.5f, [&](long n) { seen.push_back(n); });
    world.Step(40, 0.02f);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 250);
    // Equal neighbours pass, so a number may be written twice, but the count must never step back.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST(Tween, EasingTableEndsAndNames) {
    // Casts every integer up to InOutBounce, so it covers the whole table only while the enum has
    // no gaps and InOutBounce stays last.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 0.f), 0.f, 1e-5f) << e;
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 1.f), 1.f, 1e-5f) << e;
    }
    Ease out;
    EXPECT_TRUE(EaseFromName("OutBack", out));
    EXPECT_EQ(out, Ease::OutBack);
    EXPECT_FALSE(EaseFromName("Wobbly", out));
    EXPECT_GT(Evaluate(Ease::OutQuad, 0.5f), 0.5f) << "the default eases out";
}
