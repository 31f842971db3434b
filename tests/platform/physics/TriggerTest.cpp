#include "PhysicsFixture.h"

namespace physics_test {
namespace {

enum class Mover { Dynamic, Kinematic };

class TriggerSequence : public PhysicsTest, public ::testing::WithParamInterface<Mover> {};

// A body crosses a static zone: one enter, a stay every step inside, one
// exit, in that order, on both sides.
TEST_P(TriggerSequence, EnterStayExitOnBothSides) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, 0.f, true);
    auto* zoneLog = zone->AddComponent<Recorder>();
    GameObject* car = Box("Car", {-6, 0, 0}, {1, 1, 1}, 1.f);
    auto* carLog = car->AddComponent<Recorder>();
    auto* rb = car->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    const bool kinematic = GetParam() == Mover::Kinematic;
    rb->SetIsKinematic(kinematic);
    if (!kinematic) rb->SetVelocity({5, 0, 0});

    for (int i = 0; i < 150; ++i) {
        if (kinematic) rb->MovePosition(rb->position() + Vec3(5.f * Time::fixedDeltaTime(), 0, 0));
        Step();
    }
    ASSERT_GT(car->transform().position().x, 5.f);
    ASSERT_EQ(zoneLog->Count("enter:Car"), 1);
    ASSERT_EQ(zoneLog->Count("exit:Car"), 1);
    // 4 m zone plus 1 m body at 5 m/s, 50 steps a second: about 50 steps inside.
    EXPECT_NEAR(zoneLog->Count("stay:Car"), 50, 3);
    EXPECT_EQ(zoneLog->log.front(), "enter:Car");
    EXPECT_EQ(zoneLog->log.back(), "exit:Car");
    EXPECT_EQ(carLog->log.size(), zoneLog->log.size());
    EXPECT_EQ(carLog->log.front(), "enter:Zone");
    EXPECT_EQ(carLog->log.back(), "exit:Zone");
    EXPECT_TRUE(zoneLog->collisions.empty()) << "triggers never collide";
}

INSTANTIATE_TEST_SUITE_P(Movers, TriggerSequence, ::testing::Values(Mover::Dynamic, Mover::Kinematic));

enum class Leave { Destroy, Deactivate, DisableCollider, DestroyImmediate };

class TriggerLeave : public PhysicsTest, public ::testing::WithParamInterface<Leave> {};

// An object that stops being simulated inside a zone leaves it: the zone gets
// exactly one exit and no more stays.
TEST_P(TriggerLeave, ZoneGetsOneExit) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, 0.f, true);
    auto* zoneLog = zone->AddComponent<Recorder>();
    GameObject* coin = Ball("Coin", {0, 0, 0}, 0.3f, 1.f);
    coin->GetComponent<Rigidbody>()->SetUseGravity(false);
    auto* coinLog = coin->AddComponent<Recorder>();
    Step(3);
    ASSERT_EQ(zoneLog->Count("enter:Coin"), 1);
    ASSERT_EQ(zoneLog->Count("stay:Coin"), 2);

    switch (GetParam()) {
    case Leave::Destroy: GameObject::Destroy(coin); break;
    case Leave::Deactivate: coin->SetActive(false); break;
    case Leave::DisableCollider: coin->GetComponent<SphereCollider>()->SetEnabled(false); break;
    case Leave::DestroyImmediate: GameObject::DestroyImmediate(coin); break;
    }
    // A deferred destroy still takes part in the step of this frame.
    const int staysBeforeLeaving = GetParam() == Leave::Destroy ? 3 : 2;
    Step(5);
    EXPECT_EQ(zoneLog->Count("exit:Coin"), 1);
    EXPECT_EQ(zoneLog->Count("stay:Coin"), staysBeforeLeaving) << "no stay after leaving";
    EXPECT_EQ(zoneLog->log.back(), "exit:Coin");
    if (GetParam() == Leave::Destroy || GetParam() == Leave::DestroyImmediate) return;
    // The coin's own behaviours heard it too unless they were switched off
    // with it.
    if (GetParam() == Leave::DisableCollider) {
        EXPECT_EQ(coinLog->Count("exit:Zone"), 1);
    }

    // Coming back is a fresh enter.
    if (GetParam() == Leave::Deactivate) coin->SetActive(true);
    if (GetParam() == Leave::DisableCollider) coin->GetComponent<SphereCollider>()->SetEnabled(true);
    Step(2);
    EXPECT_EQ(zoneLog->Count("enter:Coin"), 2);
}

INSTANTIATE_TEST_SUITE_P(Ways, TriggerLeave,
                         ::testing::Values(Leave::Destroy, Leave::Deactivate, Leave::DisableCollider, Leave::DestroyImmediate));

// A pick-up destroys what enters it from inside its own handler; the other
// side's delivery and the rest of the step survive it.
TEST_F(PhysicsTest, HandlerDestroyingTheOtherObjectIsSafe) {
    GameObject* pickup = Box("Pickup", {0, 0, 0}, {2, 2, 2}, 0.f, true);
    auto* log = pickup->AddComponent<Recorder>();
    log->onEnter = [](Collider& c) { GameObject::DestroyImmediate(&c.gameObject()); };
    Ref<GameObject> a = Ball("A", {0, 0, 0}, 0.3f, 1.f);
    Ref<GameObject> b = Ball("B", {0.5f, 0, 0}, 0.3f, 1.f);
    a->GetComponent<Rigidbody>()->SetUseGravity(false);
    b->GetComponent<Rigidbody>()->SetUseGravity(false);
    Step(3);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(log->Count("enter:A"), 1);
    EXPECT_EQ(log->Count("enter:B"), 1);
    EXPECT_EQ(log->Count("exit:A"), 1);
    EXPECT_EQ(log->Count("exit:B"), 1);
    EXPECT_EQ(log->Count("stay:A") + log->Count("stay:B"), 0);
}

// Deactivating the zone itself from its enter handler ends the pair cleanly.
TEST_F(PhysicsTest, ZoneDeactivatedFromItsOwnHandler) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, 0.f, true);
    auto* log = zone->AddComponent<Recorder>();
    log->onEnter = [zone](Collider&) { zone->SetActive(false); };
    GameObject* car = Ball("Car", {0, 0, 0}, 0.3f, 1.f);
    car->GetComponent<Rigidbody>()->SetUseGravity(false);
    auto* carLog = car->AddComponent<Recorder>();
    Step(4);
    EXPECT_EQ(log->Count("enter:Car"), 1);
    EXPECT_EQ(carLog->Count("exit:Zone"), 1);
    EXPECT_EQ(carLog->Count("stay:Zone"), 0);
}

// Triggers on a child of a car report to the child and to the car's root;
// a car's own trigger never reports its own body.
TEST_F(PhysicsTest, ChildTriggerOfBodyReportsToBodyRoot) {
    GameObject* car = Box("Car", {-4, 0, 0}, {2, 1, 1}, 1.f);
    car->GetComponent<Rigidbody>()->SetUseGravity(false);
    car->GetComponent<Rigidbody>()->SetVelocity({4, 0, 0});
    auto* rootLog = car->AddComponent<Recorder>();
    GameObject* sensor = GameObject::Create("Sensor", &car->transform());
    auto* s = sensor->AddComponent<SphereCollider>();
    s->SetRadius(1.5f);
    s->SetIsTrigger(true);
    auto* sensorLog = sensor->AddComponent<Recorder>();
    GameObject* cone = Box("Cone", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    Step(30);
    EXPECT_EQ(s->attachedRigidbody(), car->GetComponent<Rigidbody>());
    EXPECT_EQ(sensorLog->Count("enter:Cone"), 1);
    EXPECT_EQ(rootLog->Count("enter:Cone"), 1);
    EXPECT_EQ(sensorLog->Count("enter:Car"), 0);
    (void)cone;
}

}  // namespace
}  // namespace physics_test
