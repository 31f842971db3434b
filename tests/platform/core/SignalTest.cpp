/*
 * Checks how long a listener stays attached to a Signal. Connect returns a Connection that owns
 * the subscription: destroying it, overwriting it or calling Disconnect ends the subscription, and
 * moving it hands the subscription on. The tests also change the list of listeners, or destroy the
 * signal itself, while a raise is under way.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Signal.h"
#include "platform/core/World.h"

using namespace platform;

namespace {
// Keeping the Connection as a member ties the subscription to the component, so destroying the
// component cuts it.
struct Listener : Behaviour {
    int last = 0;
    Connection hit;
};
}  // namespace

TEST(Signal, ADestroyedListenerIsNotCalled) {
    World world;
    Signal<int> s;
    int heard = 0;
    GameObject* go = GameObject::Create("listener");
    auto* l = go->AddComponent<Listener>();
    l->hit = s.Connect([&heard, l](int v) {
        heard += v;
        l->last = v;
    });
    s(1);
    GameObject::Destroy(go);
    s(2);  // the destroy waits for the end of the frame
    // 1 + 2: the second raise still reached the listener, while the 4 raised after the frame must
    // not.
    EXPECT_EQ(heard, 3);
    world.Step(1);
    s(4);
    EXPECT_EQ(heard, 3);
    EXPECT_TRUE(s.Empty());
}

TEST(Signal, DroppingAConnectionCutsIt) {
    Signal<int> s;
    int kept = 0, dropped = 0;
    Connection keep = s.Connect([&](int v) { kept += v; });
    { Connection scoped = s.Connect([&](int v) { dropped += v; }); }
    Connection cut = s.Connect([&](int v) { dropped += v; });
    cut.Disconnect();
    Connection replaced = s.Connect([&](int v) { dropped += v; });
    // Assigning over a live Connection cuts the listener it held, so only the new one runs.
    replaced = s.Connect([&](int v) { kept += 10 * v; });
    Connections bag;
    bag.Add(s.Connect([&](int v) { dropped += v; }));
    bag.Add(s.Connect([&](int v) { dropped += v; }));
    bag.Clear();
    Connection moved = std::move(keep);
    s(1);
    // 1 from the moved listener and 10 from the replacing one; these two are also the whole count
    // below.
    EXPECT_EQ(kept, 11);
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(s.Count(), 2u);
    EXPECT_TRUE(moved.Connected());
    EXPECT_FALSE(keep.Connected());
    EXPECT_FALSE(cut.Connected());
}

TEST(Signal, ListenersCutOrAddedDuringARaise) {
    Signal<> s;
    std::vector<std::string> calls;
    // Declared before any handler exists, so the first handler can capture all of them by
    // reference and act on ones connected after it.
    Connection a, b, c, late;
    a = s.Connect([&] {
        calls.push_back("a");
        b.Disconnect();  // later in the list: must not run
        a.Disconnect();  // itself, while running
        // A listener added during a raise waits for the next one, which is why "late" is missing
        // from the first list.
        late = s.Connect([&] { calls.push_back("late"); });
    });
    b = s.Connect([&] { calls.push_back("b"); });
    c = s.Connect([&] { calls.push_back("c"); });
    s();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
    calls.clear();
    s();
    EXPECT_EQ(calls, (std::vector<std::string>{"c", "late"}));
}

TEST(Signal, AConnectionMayOutliveItsSignal) {
    Connection kept;
    // Held by pointer so that a handler can destroy the signal while Emit is still on the stack.
    auto owner = std::make_unique<Signal<>>();
    std::vector<std::string> calls;
    // The first handler destroys the signal's owner mid-raise; the rest are skipped.
    kept = owner->Connect([&] {
        calls.push_back("first");
        owner.reset();
    });
    Connection after = owner->Connect([&] { calls.push_back("after"); });
    owner->Emit();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    EXPECT_FALSE(kept.Connected());
    EXPECT_FALSE(after.Connected());
    // Disconnecting after the signal is gone must do nothing.
    kept.Disconnect();
}
