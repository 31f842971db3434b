/*
 * Checks that a Ref reads as empty once its target is destroyed, whether the target is an object,
 * its transform or a component. Immediate destruction must empty it at once, and deferred
 * destruction only when the frame has run. In builds with assertions on, reaching through an empty
 * Ref must stop the program with a message.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

using namespace platform;

namespace {
struct Marker : Behaviour {
    int value = 7;
};
}  // namespace

TEST(Ref, EmptyOnceTheObjectIsGoneEvenIfMemoryIsReused) {
    World world;
    GameObject* a = GameObject::Create("a");
    auto* m = a->AddComponent<Marker>();
    Ref<GameObject> goRef(a);
    Ref<Marker> compRef(m);
    Ref<Transform> trRef(&a->transform());
    EXPECT_TRUE(goRef && compRef && trRef);
    EXPECT_EQ(compRef->value, 7);
    GameObject::DestroyImmediate(a);
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(compRef);
    EXPECT_FALSE(trRef);
    // A new object most likely lands in the freed slot; old refs stay empty.
    GameObject* b = GameObject::Create("b");
    b->AddComponent<Marker>();
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(compRef);
    EXPECT_EQ(goRef.Get(), nullptr);
}

#ifndef NDEBUG
TEST(RefDeathTest, ReachingThroughADeadOrEmptyRefStopsADebugBuild) {
    // This style runs the test binary afresh for the dying statement, so the child does not start
    // from a fork of a possibly threaded process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    World world;
    GameObject* a = GameObject::Create("a");
    Ref<Marker> r(a->AddComponent<Marker>());
    GameObject::DestroyImmediate(a);
    EXPECT_DEATH((void)r->value, "Ref used after its object was destroyed");
    // A Ref that was not given a target must stop with the same message as one whose target died.
    Ref<Marker> empty;
    EXPECT_DEATH((void)(*empty).value, "Ref used after its object was destroyed");
}
#endif

TEST(Ref, DestroyedComponentAloneReadsEmpty) {
    World world;
    GameObject* a = GameObject::Create("a");
    Ref<Marker> r(a->AddComponent<Marker>());
    GameObject::Destroy(r.Get());
    // Destroy waits for the frame, so the component is still reachable here; its object stays
    // alive afterwards and can be asked for it.
    EXPECT_TRUE(r);
    world.Step(1);
    EXPECT_FALSE(r);
    EXPECT_EQ(a->GetComponent<Marker>(), nullptr);
}
