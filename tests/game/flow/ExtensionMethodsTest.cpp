/*
 * Tests two helpers: ToKMB, which shortens integers for display, and RemoveComponent, which takes
 * one component of a given type off a game object.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game/flow/ExtensionMethods.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/World.h"

using game::ExtensionMethods;

TEST(ToKMB, BandsEdgesAndTruncation) {
    struct Case {
        int num;
        const char* text;
    };
    // Below 10,000 the number is written out, from 10,000 it is given in K and from 10,000,000 in
    // M. The remainder is dropped: 1,999,999 / 1000 gives 1,999K, not 2,000K. Negatives are not
    // shortened, and INT_MIN is an edge case because negating it would overflow an int.
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {9999, "9,999"},
        {10000, "10K"},
        {10999, "10K"},
        {99999, "99K"},
        {100000, "100K"},
        {1234567, "1,234K"},
        {1999999, "1,999K"},
        {9999999, "9,999K"},
        {10000000, "10M"},
        {99999999, "99M"},
        {100000000, "100M"},
        {999999999, "999M"},
        {1000000000, "1,000M"},
        {INT_MAX, "2,147M"},
        {-1, "-1"},
        {-25000, "-25,000"},
        {-100000000, "-100,000,000"},
        {INT_MIN, "-2,147,483,648"},
    };
    for (const Case& c : cases) EXPECT_EQ(ExtensionMethods::ToKMB(c.num), c.text) << c.num;
}

namespace {
struct Body : platform::Behaviour {
    TARMAQ_COMPONENT(Body)
};
}  // namespace

TEST(RemoveComponent, RemovesTheFirstOfItsTypeOnly) {
    platform::World world;
    auto* go = platform::GameObject::Create("Crate");
    go->AddComponent<Body>();
    go->AddComponent<Body>();
    // With false the component stays listed until the step ends, hence 2 before and 1 after. A
    // removal that took both would leave 0.
    ExtensionMethods::RemoveComponent<Body>(*go, false);
    EXPECT_EQ(go->components().size(), 2u);  // at the end of the frame
    world.Step(1);
    EXPECT_EQ(go->components().size(), 1u);
    ExtensionMethods::RemoveComponent<Body>(*go, true);
    world.Step(1);
    EXPECT_EQ(go->GetComponent<Body>(), nullptr);
    ExtensionMethods::RemoveComponent<Body>(*go, true);  // none left: nothing happens
    world.Step(1);
    EXPECT_TRUE(go->components().empty());
}
