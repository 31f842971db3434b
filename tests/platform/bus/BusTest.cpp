/*
 * Exercises the bus, which calls listeners by event name when a broadcast's argument types match
 * theirs. A listener may carry an owner pointer, and can be removed by id, by owner for one event,
 * or by owner across events. Listeners are shared through static calls, so the fixture clears them
 * after each test.
 */
#include <gtest/gtest.h>

#include "platform/bus/Bus.h"
#include "platform/core/Log.h"

using namespace platform;

class BusTest : public ::testing::Test {
protected:
    // Listeners capture a test's locals by reference, so one left behind would write to dead
    // variables on a later broadcast.
    void TearDown() override { Bus::Clear(); }
};

TEST_F(BusTest, ZeroToThreeTypedArguments) {
    int none = 0, one = 0;
    std::string text;
    float f = 0;
    Bus::AddListener<>("e0", [&] { ++none; });
    Bus::AddListener<int>("e1", [&](int v) { one = v; });
    Bus::AddListener<int, std::string, float>("e3", [&](int v, std::string s, float x) {
        one = v;
        text = s;
        f = x;
    });
    Bus::Broadcast("e0");
    Bus::Broadcast("e1", 42);
    EXPECT_EQ(none, 1);
    EXPECT_EQ(one, 42);
    Bus::Broadcast("e3", 7, "seven", 7.5f);  // a literal travels as std::string
    EXPECT_EQ(one, 7);
    EXPECT_EQ(text, "seven");
    EXPECT_FLOAT_EQ(f, 7.5f);
    Bus::Broadcast("nobody-listens", 1);  // fine
}

TEST_F(BusTest, MismatchedTypesAreAnErrorNotACall) {
    LogCapture log;
    int got = 0;
    Bus::AddListener<int>("m_change", [&](int v) { got = v; });
    // Neither the float nor the extra argument is converted or dropped: each broadcast logs one
    // error and skips the listener, which stays registered.
    Bus::Broadcast("m_change", 2.5f);
    Bus::Broadcast("m_change", 1, 2);
    EXPECT_EQ(got, 0);
    EXPECT_EQ(log.CountErrors(), 2);
    EXPECT_TRUE(log.Contains("m_change"));
    Bus::Broadcast("m_change", 5);
    EXPECT_EQ(got, 5);
}

TEST_F(BusTest, RemovingAndAddingInsideABroadcast) {
    std::vector<std::string> calls;
    // Only the addresses matter, as owner keys; the values are not read.
    int owners[3];
    Bus::AddListener<>("e", [&] {
        calls.push_back("a");
        Bus::RemoveListener("e", &owners[1]);  // b, later in the list: must not run
        Bus::RemoveListener("e", &owners[0]);  // itself
        // Added during a broadcast, so it first runs in the next one. The enclosing listener has
        // just removed itself but still uses its captures here, so the bus has to keep a running
        // callable alive.
        Bus::AddListener<>("e", [&] { calls.push_back("late"); }, &owners[2]);
    }, &owners[0]);
    Bus::AddListener<>("e", [&] { calls.push_back("b"); }, &owners[1]);
    Bus::AddListener<>("e", [&] { calls.push_back("c"); });
    Bus::Broadcast("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
    calls.clear();
    Bus::Broadcast("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"c", "late"}));
    EXPECT_EQ(Bus::ListenerCount("e"), 2u);
}

TEST_F(BusTest, RemoveByIdAndByOwner) {
    int a = 0, b = 0;
    const int owner = 0;
    ListenerId id = Bus::AddListener<>("e", [&] { ++a; });
    Bus::AddListener<>("e", [&] { ++b; }, &owner);
    Bus::AddListener<int>("other", [&](int) { ++b; }, &owner);
    Bus::RemoveListener("e", id);
    Bus::RemoveAll(&owner);
    Bus::Broadcast("e");
    Bus::Broadcast("other", 1);
    EXPECT_EQ(a + b, 0);
}
