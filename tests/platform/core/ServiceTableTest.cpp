// The world's service table: one of each type, made on first use, gone with
// the world after its objects, the newest first; a fresh world is a fresh engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/System.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"

using namespace platform;

namespace {

std::vector<std::string> g_journal;

struct Clock : System {
    Clock() { g_journal.push_back("Clock made"); }
    ~Clock() override { g_journal.push_back("Clock gone"); }
    void OnInput() override { ++inputs; }
    int inputs = 0;
};

struct Ledger {
    Ledger() {
        World::Current().Service<Clock>();  // leans on the clock, so it goes first
        g_journal.push_back("Ledger made");
    }
    ~Ledger() { g_journal.push_back("Ledger gone"); }
    int entries = 0;
};

// Writes to the ledger as it is destroyed with the world.
struct Clerk : Behaviour {
    void OnDestroy() override {
        ++World::Current().Service<Ledger>().entries;
        g_journal.push_back("Clerk gone");
    }
};

}  // namespace

TEST(ServiceTable, OnePerWorldMadeOnFirstUseAndGoneAfterItsObjectsNewestFirst) {
    g_journal.clear();
    {
        World world;
        EXPECT_EQ(world.FindService<Ledger>(), nullptr);
        Ledger& ledger = world.Service<Ledger>();
        EXPECT_EQ(&world.Service<Ledger>(), &ledger);
        EXPECT_EQ(world.FindService<Ledger>(), &ledger);
        GameObject::Create("clerk")->AddComponent<Clerk>();

        world.Step(3);
        EXPECT_EQ(world.Service<Clock>().inputs, 3);  // a service that is a System runs in the frame
    }
    const std::vector<std::string> expected = {"Clock made", "Ledger made", "Clerk gone", "Ledger gone", "Clock gone"};
    EXPECT_EQ(g_journal, expected);

    World next;
    EXPECT_EQ(next.FindService<Clock>(), nullptr);
    EXPECT_EQ(next.Service<Clock>().inputs, 0);
}

TEST(ServiceTable, ANewWorldDoesNotRunTheTweensOfTheOldOne) {
    int calls = 0;
    {
        World first;
        Tweens::Delay(0.1f, [&calls] { ++calls; });
    }
    World second;
    second.Step(30);
    EXPECT_EQ(calls, 0);
    Tweens::Delay(0.1f, [&calls] { ++calls; });
    second.Step(30);
    EXPECT_EQ(calls, 1);
}
