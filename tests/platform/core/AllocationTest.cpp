// Counts heap allocations over steady-state frames: after warm-up a frame
// with behaviours, routines, tweens and bus traffic allocates nothing.
#include <gtest/gtest.h>

#include "platform/bus/Bus.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"
#include "support/AllocationCounter.h"

using namespace platform;

namespace {
constexpr Event<int> TICK_EVENT{"tick"};

struct Spinner : Behaviour {
    float angle = 0;
    int heard = 0;
    Connection tick;
    void OnEnable() override { tick = Bus::Listen(TICK_EVENT, [this](int v) { heard += v; }); }
    void OnDisable() override { tick.Disconnect(); }
    void OnStart() override { StartRoutine(Pulse()); }
    void Update() override {
        angle += 1.f;
        transform().SetLocalEulerAngles({0, angle, 0});
    }
    void FixedUpdate() override { transform().Translate({0, 0, 0.001f}); }
    Routine Pulse() {
        for (;;) {
            co_await Wait(0.05f);
            co_await NextFrame();
            co_await WaitUntil([this] { return heard >= 0; });
        }
    }
};
}  // namespace

TEST(Allocation, SteadyStateFramesAllocateNothing) {
    World world;
    for (int i = 0; i < 300; ++i) {
        GameObject* go = GameObject::Create("spinner");
        go->AddComponent<Spinner>();
        // Looping tweens keep running through the measured frames.
        Tweens::To(0.f, 1.f, 0.5f, [](float) {}).SetLoops(-1, LoopType::Yoyo).SetTarget(go);
    }
    world.Step(120);  // warm-up: starts, first routine steps, pool growth
    alloccount::Start();
    for (int i = 0; i < 1000; ++i) {
        world.Frame(1.f / 60.f);
        Bus::Broadcast(TICK_EVENT, 1);
    }
    EXPECT_EQ(alloccount::Stop(), 0) << "heap allocations in 1000 steady frames";
}
