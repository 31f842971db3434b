/*
 * Checks that local and world poses agree through parents, that Euler angles survive conversion to
 * a quaternion and back, and that paths are looked up from a given transform. The pose test builds
 * on its own earlier steps, so their order matters.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

using namespace platform;

namespace {
void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

TEST(Transform, WorldPoseThroughTheHierarchy) {
    World world;
    GameObject* p = GameObject::Create("p");
    GameObject* c = GameObject::Create("c", &p->transform());
    p->transform().SetPosition({10, 0, 0});
    p->transform().SetEulerAngles({0, 90, 0});
    p->transform().SetLocalScale({2, 2, 2});
    c->transform().SetLocalPosition({0, 0, -1});  // one unit forward of the parent
    // Yaw 90 turns forward (-Z) to -X; scale 2 doubles the offset.
    ExpectNear(c->transform().position(), {8, 0, 0});
    // Direction only: the parent's scale must not lengthen it.
    ExpectNear(c->transform().forward(), {-1, 0, 0});
    // A world position set under a turned and scaled parent has to be converted to local space and
    // still read back unchanged.
    c->transform().SetPosition({0, 5, 0});
    ExpectNear(c->transform().position(), {0, 5, 0});
    // Reparenting keeps the world pose by default.
    c->transform().SetParent(nullptr);
    ExpectNear(c->transform().position(), {0, 5, 0});
    // The child takes over the parent's scale of 2 when it is detached.
    ExpectNear(c->transform().lossyScale(), {2, 2, 2});
}

TEST(Transform, EulerRoundTrip) {
    for (Vec3 e : {Vec3(10, 20, 30), Vec3(-45, 170, 5), Vec3(0, -90, 0), Vec3(80, 0, -60)}) {
        const Quat q = QuatFromEuler(e);
        const Quat back = QuatFromEuler(EulerFromQuat(q));
        // Compares rotations, not angles, since different angles can describe the same rotation. A
        // quaternion and its negative are also the same rotation, hence the absolute value.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.f, 1e-4f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(Transform, FindByPathAndNoCycles) {
    World world;
    GameObject* hud = GameObject::Create("HUD");
    GameObject* frame = GameObject::Create("MissionFrame", &hud->transform());
    GameObject* timer = GameObject::Create("Timer", &frame->transform());
    EXPECT_EQ(hud->transform().Find("MissionFrame/Timer"), &timer->transform());
    EXPECT_EQ(hud->transform().Find("MissionFrame/Nope"), nullptr);
    hud->transform().SetParent(&timer->transform());  // refused: would be a cycle
    // The refused call leaves the old parent, here none, in place.
    EXPECT_EQ(hud->transform().parent(), nullptr);
}
