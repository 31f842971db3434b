#include "PhysicsFixture.h"

#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"

namespace physics_test {
namespace {

// A 2 kg box dropped 5 m lands at about 9.9 m/s: one collision enter on each
// side, with the impact speed, an impulse that stops it, and each side
// seeing the other.
TEST_F(PhysicsTest, FallingBoxReportsImpactSpeedAndImpulse) {
    GameObject* ground = Ground(7);
    auto* groundLog = ground->AddComponent<Recorder>();
    GameObject* box = Box("Crate", {0, 5.5f, 0}, {1, 1, 1}, 2.f);
    box->SetLayer(3);
    auto* boxLog = box->AddComponent<Recorder>();
    Step(150);  // lands after ~1 s, then rests

    ASSERT_EQ(boxLog->collisions.size(), 1u) << "resting contact must not repeat the enter";
    ASSERT_EQ(groundLog->collisions.size(), 1u);
    const float impact = std::sqrt(2.f * 9.81f * 5.f);
    const Collision& c = boxLog->collisions[0];
    EXPECT_NEAR(c.relativeVelocity.y, -impact, impact * 0.05f);
    EXPECT_NEAR(glm::length(c.relativeVelocity), impact, impact * 0.05f);
    // Stopping 2 kg from ~9.9 m/s takes ~19.8 N*s (plus one step of weight).
    EXPECT_NEAR(c.impulse.y, 2.f * impact, 2.f * impact * 0.15f);
    EXPECT_NEAR(c.impulse.x, 0.f, 0.1f);
    EXPECT_EQ(c.gameObject, ground);
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(c.otherMass(), 0.f);
    EXPECT_EQ(c.otherLayer(), 7);
    ASSERT_GT(c.contactCount, 0);
    EXPECT_NEAR(c.GetContact(0).normal.y, 1.f, 0.01f) << "normal points into the box";
    EXPECT_NEAR(c.GetContact(0).point.y, 0.f, 0.05f);

    const Collision& g = groundLog->collisions[0];
    EXPECT_EQ(g.gameObject, box);
    EXPECT_EQ(g.rigidbody, box->GetComponent<Rigidbody>());
    EXPECT_EQ(g.otherMass(), 2.f);
    EXPECT_EQ(g.otherLayer(), 3);
    EXPECT_FLOAT_EQ(g.impulse.y, -c.impulse.y);
    EXPECT_FLOAT_EQ(g.relativeVelocity.y, -c.relativeVelocity.y);
    EXPECT_NEAR(g.GetContact(0).normal.y, -1.f, 0.01f);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.05f);
}

// A bounce is a new contact: lifting the box off and dropping it again gives
// a second enter, with the smaller speed of the shorter fall.
TEST_F(PhysicsTest, EachNewContactIsANewEnter) {
    Ground();
    GameObject* box = Box("Crate", {0, 5.5f, 0}, {1, 1, 1}, 1.f);
    auto* log = box->AddComponent<Recorder>();
    Step(100);
    box->transform().SetPosition({0, 1.5f, 0});
    box->GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
    Step(100);
    ASSERT_EQ(log->collisions.size(), 2u);
    EXPECT_NEAR(glm::length(log->collisions[1].relativeVelocity), std::sqrt(2.f * 9.81f * 1.f), 0.4f);
}

// Two bodies: the relative velocity is the difference, seen from each side.
TEST_F(PhysicsTest, HeadOnRelativeVelocity) {
    physics().SetGravity({0, 0, 0});
    GameObject* a = Box("A", {-3, 0, 0}, {1, 1, 1}, 1.f);
    GameObject* b = Box("B", {3, 0, 0}, {1, 1, 1}, 3.f);
    a->GetComponent<Rigidbody>()->SetVelocity({6, 0, 0});
    b->GetComponent<Rigidbody>()->SetVelocity({-4, 0, 0});
    auto* la = a->AddComponent<Recorder>();
    auto* lb = b->AddComponent<Recorder>();
    Step(60);
    ASSERT_EQ(la->collisions.size(), 1u);
    ASSERT_EQ(lb->collisions.size(), 1u);
    EXPECT_NEAR(la->collisions[0].relativeVelocity.x, 10.f, 0.3f);
    EXPECT_NEAR(lb->collisions[0].relativeVelocity.x, -10.f, 0.3f);
    EXPECT_EQ(la->collisions[0].otherMass(), 3.f);
    // Momentum is kept: the impulses are equal and opposite.
    EXPECT_LT(la->collisions[0].impulse.x, -1.f);
    EXPECT_FLOAT_EQ(la->collisions[0].impulse.x, -lb->collisions[0].impulse.x);
}

// Layers the matrix separates neither collide nor trigger; others still do.
TEST_F(PhysicsTest, LayerMatrixFiltersContactsAndTriggers) {
    constexpr int kRoad = 8, kGhost = 9;
    physics().IgnoreLayerCollision(kRoad, kGhost);
    EXPECT_TRUE(physics().GetIgnoreLayerCollision(kGhost, kRoad));
    EXPECT_FALSE(physics().GetIgnoreLayerCollision(kRoad, kRoad));
    EXPECT_EQ(physics().collisionMask(kGhost) & Layers::Mask(kRoad), 0u);

    GameObject* road = Ground(kRoad);
    auto* roadLog = road->AddComponent<Recorder>();
    GameObject* zone = Box("Zone", {0, 2, 0}, {30, 2, 30}, 0.f, true);
    zone->SetLayer(kRoad);
    auto* zoneLog = zone->AddComponent<Recorder>();
    GameObject* ghost = Box("Ghost", {0, 4, 0}, {1, 1, 1}, 1.f);
    ghost->SetLayer(kGhost);
    GameObject* solid = Box("Solid", {5, 4, 0}, {1, 1, 1}, 1.f);
    Step(100);
    EXPECT_LT(ghost->transform().position().y, -5.f) << "fell through the road";
    EXPECT_NEAR(solid->transform().position().y, 0.5f, 0.05f);
    EXPECT_EQ(roadLog->Count("collision:Ghost"), 0);
    EXPECT_EQ(roadLog->Count("collision:Solid"), 1);
    EXPECT_EQ(zoneLog->Count("enter:Ghost"), 0);
    EXPECT_EQ(zoneLog->Count("enter:Solid"), 1);

    // Switching the pair back on takes effect for objects already placed.
    physics().IgnoreLayerCollision(kRoad, kGhost, false);
    ghost->transform().SetPosition({0, 4, 0});
    ghost->GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
    Step(100);
    EXPECT_NEAR(ghost->transform().position().y, 0.5f, 0.05f);

    // A layer changed at run time is picked up too.
    solid->SetLayer(kGhost);
    physics().IgnoreLayerCollision(kRoad, kGhost);
    Step(60);
    EXPECT_LT(solid->transform().position().y, -1.f);
}

// Collisions between parts of a compound body go to the part and to the
// body's root, naming the part that was hit.
TEST_F(PhysicsTest, CompoundChildCollisionReachesRoot) {
    Ground();
    GameObject* car = GameObject::Create("Car");
    car->transform().SetPosition({0, 3, 0});
    auto* rb = car->AddComponent<Rigidbody>();
    rb->SetMass(100.f);
    auto* rootLog = car->AddComponent<Recorder>();
    GameObject* body = GameObject::Create("Body", &car->transform());
    body->transform().SetLocalPosition({0, 0.5f, 0});
    body->AddComponent<BoxCollider>()->SetSize({2, 0.5f, 4});
    GameObject* skid = GameObject::Create("Skid", &car->transform());
    skid->transform().SetLocalPosition({0, -0.25f, 0});
    skid->AddComponent<BoxCollider>()->SetSize({1, 0.5f, 3});
    auto* skidLog = skid->AddComponent<Recorder>();
    Step(120);
    EXPECT_EQ(body->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
    EXPECT_EQ(rb->colliders().size(), 2u);
    ASSERT_EQ(skidLog->collisions.size(), 1u);
    EXPECT_EQ(skidLog->collisions[0].thisCollider, skid->GetComponent<BoxCollider>());
    ASSERT_EQ(rootLog->collisions.size(), 1u);
    EXPECT_EQ(rootLog->collisions[0].gameObject->name(), "Ground");
    // The skid rests on the ground: the root sits 0.5 m up.
    EXPECT_NEAR(car->transform().position().y, 0.5f, 0.06f);
    EXPECT_NEAR(body->transform().position().y, 1.0f, 0.06f);
}

}  // namespace
}  // namespace physics_test
