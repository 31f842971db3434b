/*
 * Checks the typed event bus at two stages: static assertions settle which arguments and listeners
 * an event accepts, then the tests follow real broadcasts. An event constant carries a name and
 * its payload types, Listen hands back a Connection that keeps the listener registered, and
 * Broadcast reaches the listeners on the current World's bus. A test must therefore have a live
 * World before it listens, and hold the connection for as long as it expects calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/bus/Bus.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

using namespace platform;

namespace {

constexpr Event<> PING{"e0"};
constexpr Event<int> MONEY{"m_change"};
constexpr Event<int, std::string, float> TRIPLE{"e3"};
enum class Kind : int { Speed };
constexpr Event<Kind, float> REWARD{"reward"};

// Whether the calls compile at all.
template <class E, class... A>
concept Broadcasts = requires(const E& e, A&&... a) { Bus::Broadcast(e, std::forward<A>(a)...); };
// This yields false, not a build error, only because Listen turns a bad callable away in its
// declaration; a check inside its body would stop the build here. The same goes for Broadcasts
// above.
template <class E, class F>
concept Listens = requires(const E& e, F&& f) { Bus::Listen(e, std::forward<F>(f)); };

using Money = decltype(MONEY);
using Triple = decltype(TRIPLE);

static_assert(Broadcasts<Money, int>);
static_assert(Broadcasts<Money, const int&>);
// Any short fits an int, so widening passes where the narrowing cases below do not.
static_assert(Broadcasts<Money, short>);
static_assert(!Broadcasts<Money, float>);  // narrowing
static_assert(!Broadcasts<Money, long>);
static_assert(!Broadcasts<Money, const char*>);
static_assert(!Broadcasts<Money>);
static_assert(!Broadcasts<Money, int, int>);
// The array type is that of a five-letter literal plus its terminator, as in the "seven" broadcast
// further down.
static_assert(Broadcasts<Triple, int, const char (&)[6], float>);
static_assert(Broadcasts<Triple, int, std::string, float>);
static_assert(!Broadcasts<Triple, int, std::string, double>);
static_assert(!Broadcasts<Triple, int, std::string_view, float>);  // no implicit string
static_assert(Broadcasts<decltype(REWARD), Kind, float>);
static_assert(!Broadcasts<decltype(REWARD), int, float>);  // an enum from an int
static_assert(!CanBroadcast<Money, float>);

static_assert(Listens<Money, void (*)(int)>);
static_assert(Listens<Money, decltype([](int) {})>);
static_assert(Listens<Money, decltype([](const int&) {})>);
static_assert(Listens<Money, decltype([](auto) {})>);  // generic: callable is enough
// A plain call would convert int to float silently, so the parameter type itself has to be
// compared with the payload.
static_assert(!Listens<Money, decltype([](float) {})>);
static_assert(!Listens<Money, decltype([](long) {})>);
static_assert(!Listens<Money, decltype([](int&) {})>);  // the payload is shared, read-only
static_assert(!Listens<Money, decltype([] {})>);
static_assert(!Listens<Money, decltype([](int, int) {})>);
static_assert(!Listens<Money, void (*)(float)>);
static_assert(Listens<Triple, decltype([](int, const std::string&, float) {})>);
static_assert(Listens<Triple, decltype([](int, std::string, float) {})>);
static_assert(!Listens<Triple, decltype([](int, std::string_view, float) {})>);
static_assert(!CanListen<Money, decltype([](float) {})>);

// The lambda captures this, so the connection is a member: it goes when the component goes, and no
// call can reach a dead Counter.
struct Counter : Behaviour {
    int heard = 0;
    Connection money;
    void OnCreate() override { money = Bus::Listen(MONEY, [this](int v) { heard += v; }); }
};

}  // namespace

// The bus belongs to the World, so a fresh World for each test keeps listeners and payload types
// from carrying over.
class BusTest : public ::testing::Test {
protected:
    World world_;
};

TEST_F(BusTest, ZeroToThreeTypedArguments) {
    int none = 0, one = 0;
    std::string text;
    float f = 0;
    Connections c;
    c.Add(Bus::Listen(PING, [&] { ++none; }));
    c.Add(Bus::Listen(MONEY, [&](int v) { one = v; }));
    c.Add(Bus::Listen(TRIPLE, [&](int v, const std::string& s, float x) {
        one = v;
        text = s;
        f = x;
    }));
    Bus::Broadcast(PING);
    Bus::Broadcast(MONEY, 42);
    EXPECT_EQ(none, 1);
    EXPECT_EQ(one, 42);
    Bus::Broadcast(TRIPLE, 7, "seven", 7.5f);  // a literal becomes the std::string
    EXPECT_EQ(one, 7);
    EXPECT_EQ(text, "seven");
    EXPECT_FLOAT_EQ(f, 7.5f);
    const std::string kept = "kept";
    Bus::Broadcast(TRIPLE, 8, kept, 0.f);
    EXPECT_EQ(text, "kept");
    Bus::Broadcast(Event<int>{"nobody-listens"}, 1);  // fine
}

TEST_F(BusTest, RemovingAndAddingInsideABroadcast) {
    std::vector<std::string> calls;
    Connection a, b, c, late;
    a = Bus::Listen(PING, [&] {
        calls.push_back("a");
        b.Disconnect();  // later in the list: must not run
        a.Disconnect();  // itself
        // This runs after a has disconnected itself, so the running callable must stay alive until
        // it returns. The new listener waits for the next broadcast: the first gives a, c and the
        // second c, late.
        late = Bus::Listen(PING, [&] { calls.push_back("late"); });
    });
    b = Bus::Listen(PING, [&] { calls.push_back("b"); });
    c = Bus::Listen(PING, [&] { calls.push_back("c"); });
    Bus::Broadcast(PING);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
    calls.clear();
    Bus::Broadcast(PING);
    EXPECT_EQ(calls, (std::vector<std::string>{"c", "late"}));
    EXPECT_EQ(Bus::ListenerCount(PING), 2u);
}

TEST_F(BusTest, DroppingTheConnectionStopsTheCalls) {
    // The three listeners that add to this are gone before the first broadcast, one at its closing
    // brace and two by Clear, so it must stay zero.
    int heard = 0;
    { Connection scoped = Bus::Listen(MONEY, [&](int v) { heard += v; }); }
    Connections bag;
    bag.Add(Bus::Listen(MONEY, [&](int v) { heard += v; }));
    bag.Add(Bus::Listen(PING, [&] { ++heard; }));
    bag.Clear();
    auto* counter = GameObject::Create("counter")->AddComponent<Counter>();
    Bus::Broadcast(MONEY, 1);
    EXPECT_EQ(counter->heard, 1);
    // The step lets the destruction take effect, and the component's connection leaves the bus
    // with it; counter must not be read after this.
    GameObject::Destroy(&counter->gameObject());
    world_.Step(1);
    Bus::Broadcast(MONEY, 1);
    Bus::Broadcast(PING);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(Bus::ListenerCount(MONEY), 0u);
}

// MONEY is listened to first, which fixes "m_change" as an int event in this World. The float
// listener and the float broadcast are both turned away, yet only one error is logged for the
// name.
TEST_F(BusTest, ANameDeclaredWithTwoPayloadsIsLoggedOnce) {
    LogCapture log;
    constexpr Event<float> moneyAsFloat{"m_change"};
    int got = 0;
    bool wrongHeard = false;
    Connection right = Bus::Listen(MONEY, [&](int v) { got = v; });
    Connection wrong = Bus::Listen(moneyAsFloat, [&](float) { wrongHeard = true; });
    Bus::Broadcast(moneyAsFloat, 2.5f);
    Bus::Broadcast(MONEY, 5);
    EXPECT_EQ(got, 5);
    EXPECT_FALSE(wrongHeard);
    EXPECT_FALSE(wrong.Connected());
    EXPECT_EQ(log.CountErrors(), 1);
    EXPECT_TRUE(log.Contains("\"m_change\""));
}

TEST(BusWorlds, EachWorldHasItsOwnBusAndNoWorldIsQuiet) {
    Bus::Broadcast(MONEY, 1);  // no world: nothing happens
    int heard = 0;
    // Declared outside the block so that it outlives the first World; asking whether it is
    // connected must still work once the bus is gone.
    Connection outlived;
    {
        World first;
        Bus::Broadcast(MONEY, 1);  // no bus made yet: nothing either
        outlived = Bus::Listen(MONEY, [&](int v) { heard += v; });
        Bus::Broadcast(MONEY, 1);
    }
    EXPECT_FALSE(outlived.Connected());  // its bus went with its world
    World second;
    Bus::Broadcast(MONEY, 10);
    // Only the 1 sent inside the first World counts; the 10 goes to a bus that has no listeners.
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(Bus::ListenerCount(MONEY), 0u);
}
