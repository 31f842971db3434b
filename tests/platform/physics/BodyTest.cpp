#include "PhysicsFixture.h"

#include <cstring>

#include "platform/physics/ConvexCollider.h"
#include "platform/physics/MeshCollider.h"

namespace physics_test {
namespace {

struct ForceCase {
    ForceMode mode;
    float expectedDv;  // after one 0.02 s step, 10 units on 2 kg
};

class ForceModes : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, VelocityAfterOneStep) {
    physics().SetGravity({0, 0, 0});
    GameObject* go = Box("B", {0, 0, 0}, {1, 1, 1}, 2.f);
    auto* rb = go->GetComponent<Rigidbody>();
    Step();
    rb->AddForce({10, 0, 0}, GetParam().mode);
    Step();
    EXPECT_NEAR(rb->velocity().x, GetParam().expectedDv, 1e-4f);
    // Continuous forces last one step only.
    Step();
    EXPECT_NEAR(rb->velocity().x, GetParam().expectedDv, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceModes,
                         ::testing::Values(ForceCase{ForceMode::Force, 10.f / 2.f * 0.02f},
                                           ForceCase{ForceMode::Acceleration, 10.f * 0.02f},
                                           ForceCase{ForceMode::Impulse, 10.f / 2.f},
                                           ForceCase{ForceMode::VelocityChange, 10.f}));

TEST_F(PhysicsTest, TorqueAndOffCentreForceSpin) {
    physics().SetGravity({0, 0, 0});
    auto* rb = Box("B", {0, 0, 0}, {1, 1, 1}, 6.f)->GetComponent<Rigidbody>();
    rb->SetAngularDrag(0.f);
    Step();
    // Unit cube of 6 kg: I = 6 * (1 + 1) / 12 = 1.
    EXPECT_NEAR(rb->inertiaTensor().y, 1.f, 1e-3f);
    rb->AddTorque({0, 2, 0}, ForceMode::Impulse);
    Step();
    EXPECT_NEAR(rb->angularVelocity().y, 2.f, 1e-3f);
    rb->SetAngularVelocity({0, 0, 0});
    rb->AddForceAtPosition({0, 0, -1}, {1, 0, 0}, ForceMode::Impulse);
    Step();
    EXPECT_NEAR(rb->velocity().z, -1.f / 6.f, 1e-3f);
    EXPECT_GT(glm::abs(rb->angularVelocity().y), 0.5f);
    rb->SetInertiaTensor({2, 2, 2});
    EXPECT_NEAR(rb->inertiaTensor().x, 2.f, 1e-4f);
    rb->ResetInertiaTensor();
    EXPECT_NEAR(rb->inertiaTensor().x, 1.f, 1e-3f);
}

// Setting the Transform of a body teleports it: velocity kept, no smear
// between the old and the new place when drawn.
TEST_F(PhysicsTest, TransformWriteTeleportsBody) {
    physics().SetGravity({0, 0, 0});
    GameObject* go = Box("Car", {0, 0, 0}, {1, 1, 1}, 1.f);
    auto* rb = go->GetComponent<Rigidbody>();
    rb->SetVelocity({10, 0, 0});
    Step(5);
    EXPECT_NEAR(go->transform().position().x, 1.f, 1e-3f);
    go->transform().SetPosition({100, 0, 0});
    Step();
    EXPECT_NEAR(go->transform().position().x, 100.2f, 1e-3f);
    EXPECT_NEAR(rb->velocity().x, 10.f, 1e-4f);
    Vec3 p;
    Quat q;
    ASSERT_TRUE(physics().InterpolatedPose(*go, 0.f, p, q));
    EXPECT_NEAR(p.x, 100.f, 1e-3f) << "the step after a teleport starts at the new place";
    ASSERT_TRUE(physics().InterpolatedPose(*go, 0.5f, p, q));
    EXPECT_NEAR(p.x, 100.1f, 1e-3f);
    EXPECT_FALSE(physics().InterpolatedPose(*Box("Wall", {5, 5, 5}, {1, 1, 1}), 0.5f, p, q));
}

// A kinematic paddle moved with MovePosition has a velocity and pushes a
// box; moving it by its Transform is a teleport without velocity; gravity
// never moves it; switching kinematic off lets it fall.
TEST_F(PhysicsTest, KinematicSemantics) {
    Ground();
    GameObject* paddle = Box("Paddle", {-3, 1, 0}, {0.5f, 2, 2}, 50.f);
    auto* prb = paddle->GetComponent<Rigidbody>();
    prb->SetIsKinematic(true);
    GameObject* box = Box("Box", {0, 0.5f, 0}, {1, 1, 1}, 1.f);
    auto* boxLog = box->AddComponent<Recorder>();
    Step(10);
    for (int i = 0; i < 50; ++i) {
        prb->MovePosition(prb->position() + Vec3(0.1f, 0, 0));  // 5 m/s
        Step();
    }
    EXPECT_NEAR(paddle->transform().position().x, 2.f, 1e-3f);
    EXPECT_NEAR(paddle->transform().position().y, 1.f, 1e-4f) << "no gravity on kinematic bodies";
    EXPECT_NEAR(prb->velocity().x, 5.f, 0.01f);
    EXPECT_GT(box->transform().position().x, 2.f) << "pushed ahead of the paddle";
    ASSERT_EQ(boxLog->Count("collision:Paddle"), 1);
    const auto hit = std::find_if(boxLog->collisions.begin(), boxLog->collisions.end(),
                                  [paddle](const Collision& c) { return c.gameObject == paddle; });
    ASSERT_NE(hit, boxLog->collisions.end());
    EXPECT_NEAR(hit->relativeVelocity.x, -5.f, 0.1f);
    EXPECT_EQ(hit->otherMass(), 50.f);

    paddle->transform().SetPosition({-10, 1, 10});
    Step();
    EXPECT_NEAR(prb->velocity().x, 0.f, 1e-4f);
    EXPECT_NEAR(paddle->transform().position().x, -10.f, 1e-4f);

    paddle->transform().SetPosition({-10, 5, 10});
    prb->SetIsKinematic(false);
    Step(25);
    EXPECT_LT(paddle->transform().position().y, 4.f);  // 1.2 m in 0.5 s
}

// A body added to an object that already has a collider takes it over, and
// removing one part of a compound keeps the rest simulated.
TEST_F(PhysicsTest, BodiesTakeOverCollidersAndSurviveLosingParts) {
    Ground();
    GameObject* crate = Box("Crate", {0, 3, 0}, {1, 1, 1});
    Step(5);
    EXPECT_EQ(crate->transform().position().y, 3.f) << "static until it has a body";
    auto* rb = crate->AddComponent<Rigidbody>();
    GameObject* lid = GameObject::Create("Lid", &crate->transform());
    lid->transform().SetLocalPosition({0, 0.6f, 0});
    lid->AddComponent<BoxCollider>()->SetSize({1, 0.2f, 1});
    Step(5);
    EXPECT_LT(crate->transform().position().y, 3.f);
    EXPECT_EQ(rb->colliders().size(), 2u);
    GameObject::Destroy(crate->GetComponent<BoxCollider>());
    Step(100);
    EXPECT_EQ(rb->colliders().size(), 1u);
    // Resting on the lid's 0.2 m slab, 0.6 m above the origin.
    EXPECT_NEAR(crate->transform().position().y, -0.5f, 0.06f);
    GameObject::Destroy(crate);
    Step(2);
    EXPECT_EQ(physics().bodyCount(), 0);
    EXPECT_EQ(physics().colliderCount(), 1);
}

// A body parented under another body moves as the simulation says, not
// dragged along by its parent's Transform.
TEST_F(PhysicsTest, NestedBodiesKeepTheirOwnMotion) {
    physics().SetGravity({0, 0, 0});
    // The child first, so it is written back before its parent moves.
    GameObject* crate = Box("Crate", {0, 3, 0}, {1, 1, 1}, 10.f);
    GameObject* truck = Box("Truck", {0, 0, 0}, {2, 1, 4}, 1000.f);
    truck->GetComponent<Rigidbody>()->SetVelocity({0, 0, -10});
    crate->transform().SetParent(&truck->transform());
    crate->GetComponent<Rigidbody>()->SetVelocity({2, 0, 0});
    Step(50);
    EXPECT_NEAR(truck->transform().position().z, -10.f, 1e-3f);
    EXPECT_NEAR(crate->transform().position().x, 2.f, 1e-3f);
    EXPECT_NEAR(crate->transform().position().z, 0.f, 1e-3f);
    EXPECT_EQ(crate->GetComponent<BoxCollider>()->attachedRigidbody(), crate->GetComponent<Rigidbody>());
    EXPECT_EQ(truck->GetComponent<Rigidbody>()->colliders().size(), 1u);
}

struct WallCase {
    const char* name;
    int kind;  // 0 box, 1 triangle mesh (no thickness), 2 convex slab
};

class NoTunnelling : public PhysicsTest, public ::testing::WithParamInterface<WallCase> {};

// A 1.2 t car at 300 km/h moves 1.67 m a step; a 0.2 m wall must still stop it.
TEST_P(NoTunnelling, CarAt300KmhStopsAtThinWall) {
    physics().SetGravity({0, 0, 0});
    GameObject* wall = GameObject::Create("Wall");
    wall->transform().SetPosition({20, 0, 0});
    switch (GetParam().kind) {
    case 0: wall->AddComponent<BoxCollider>()->SetSize({0.2f, 4, 6}); break;
    case 1:
        wall->AddComponent<MeshCollider>()->SetMesh({{0, -2, -3}, {0, 2, -3}, {0, 2, 3}, {0, -2, 3}}, {0, 1, 2, 0, 2, 3});
        break;
    case 2: {
        std::vector<Vec3> pts;
        for (float x : {-0.1f, 0.1f})
            for (float y : {-2.f, 2.f})
                for (float z : {-3.f, 3.f}) pts.push_back({x, y, z});
        wall->AddComponent<ConvexCollider>()->SetPoints(pts);
        break;
    }
    }
    GameObject* car = Box("Car", {0, 0, 0}, {4, 1.4f, 1.8f}, 1200.f);
    auto* log = car->AddComponent<Recorder>();
    auto* rb = car->GetComponent<Rigidbody>();
    rb->SetVelocity({300.f / 3.6f, 0, 0});
    for (int i = 0; i < 60; ++i) {
        Step();
        ASSERT_LT(car->transform().position().x, 20.f) << "tunnelled at step " << i;
    }
    EXPECT_EQ(log->Count("collision:Wall"), 1);
    EXPECT_GT(glm::length(log->collisions.at(0).relativeVelocity), 80.f);
}

INSTANTIATE_TEST_SUITE_P(Walls, NoTunnelling,
                         ::testing::Values(WallCase{"Box", 0}, WallCase{"Mesh", 1}, WallCase{"Convex", 2}),
                         [](const auto& p) { return std::string(p.param.name); });

// Without continuous collision the same car goes through: the test above
// holds because of it, not by luck of the step size.
TEST_F(PhysicsTest, WithoutContinuousTheWallIsMissed) {
    physics().SetGravity({0, 0, 0});
    Box("Wall", {20, 0, 0}, {0.2f, 4, 6});
    GameObject* car = Box("Car", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, 1.f);
    auto* rb = car->GetComponent<Rigidbody>();
    rb->SetContinuous(false);
    rb->SetVelocity({300.f / 3.6f, 0, 0});
    Step(30);
    EXPECT_GT(car->transform().position().x, 20.f);
}

// ---- determinism ---------------------------------------------------------

uint64_t HashTransforms(const std::vector<GameObject*>& objects) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    };
    for (GameObject* go : objects) {
        const Vec3 p = go->transform().position();
        const Quat q = go->transform().rotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) mix(f);
    }
    return h;
}

// A pile of boxes and balls thrown about, a kinematic sweeper and forces
// every step, for 600 fixed steps in a world of its own.
uint64_t RunPile(float kick) {
    World world;
    PhysicsWorld::Get();
    std::vector<GameObject*> objects;
    GameObject* ground = GameObject::Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({60, 1, 60});
    for (int i = 0; i < 24; ++i) {
        GameObject* go = GameObject::Create("Body" + std::to_string(i));
        go->transform().SetPosition({static_cast<float>(i % 4) * 1.1f, 1.f + static_cast<float>(i / 4) * 1.2f, 0.3f * static_cast<float>(i % 3)});
        go->transform().SetEulerAngles({static_cast<float>(i * 7), static_cast<float>(i * 13), 0});
        if (i % 3 == 0)
            go->AddComponent<SphereCollider>()->SetRadius(0.45f);
        else
            go->AddComponent<BoxCollider>()->SetSize({0.9f, 0.9f, 0.9f});
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetMass(1.f + static_cast<float>(i % 5));
        rb->SetVelocity({kick * static_cast<float>(i % 7 - 3), 0, 0});
        objects.push_back(go);
    }
    GameObject* sweeper = GameObject::Create("Sweeper");
    sweeper->transform().SetPosition({-8, 0.5f, 0});
    sweeper->AddComponent<BoxCollider>()->SetSize({0.5f, 1, 8});
    auto* srb = sweeper->AddComponent<Rigidbody>();
    srb->SetIsKinematic(true);
    objects.push_back(sweeper);
    for (int step = 0; step < 600; ++step) {
        srb->MovePosition({-8.f + 0.03f * static_cast<float>(step), 0.5f, 0});
        objects[static_cast<size_t>(step % 24)]->GetComponent<Rigidbody>()->AddForce({0, 30, 5}, ForceMode::Force);
        world.Frame(Time::fixedDeltaTime());
    }
    return HashTransforms(objects);
}

TEST(PhysicsDeterminism, SameInputsSameHashAfter600Steps) {
    const uint64_t first = RunPile(2.f);
    const uint64_t second = RunPile(2.f);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, RunPile(2.5f)) << "the hash must see the simulation";
}

}  // namespace
}  // namespace physics_test
