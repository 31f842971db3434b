/*
 * Drives a police car with the AI driver through chases, a trip to a fixed point, and the finding
 * and losing of targets. The fixture creates the police car and its driver and lets them settle
 * for a few steps; a test then places tagged cars, advances the simulation, and reads the driver's
 * target set, its signals and the car's motion. Zone tests park the police car first, since their
 * distances are measured from where it stood at the start.
 */
#include "VehicleFixture.h"
#include "platform/vehicle/AIDriver.h"

namespace vehicle_test {

class AIDriverTest : public VehicleTest {
protected:
    VehicleController* cop = nullptr;
    AIDriver* ai = nullptr;

    void SetUp() override {
        VehicleTest::SetUp();
        cop = Car();
        ai = cop->gameObject().AddComponent<AIDriver>();
        Step(5);
    }
    // A parked car as the target.
    GameObject* Target(const Vec3& pos, const std::string& tag = "Player") {
        VehicleController* c = Car(pos + Vec3(0.f, 0.6f, 0.f));
        c->SetCanControl(false);
        c->gameObject().SetTag(tag);
        return &c->gameObject();
    }
    void Move(GameObject* t, const Vec3& pos) { t->GetComponent<VehicleController>()->Transport(pos + Vec3(0.f, 0.6f, 0.f), Quat(1.f, 0.f, 0.f, 0.f)); }
    // Distance on the ground plane only, so a difference in height between two cars or a goal does
    // not count.
    float Flat(const Vec3& a, const Vec3& b) const { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }
    // Keeps the police car where it is, so only the zone is tested.
    void Park() { ai->MoveTo(cop->transform().position()); }
};

TEST_F(AIDriverTest, ChasesATargetInItsZone) {
    ai->detectionRadius = 90.f;
    GameObject* t = Target({35.f, 0.f, -60.f});
    // The minimum over the whole run is kept, because the gap may open again after contact.
    float closest = 1e9f;
    for (int i = 0; i < 750; ++i) {
        Step();
        closest = std::min(closest, Flat(cop->transform().position(), t->transform().position()));
    }
    EXPECT_EQ(ai->targetsInZone().size(), 1u);
    EXPECT_LT(closest, 5.5f);  // bumper to bumper
}

TEST_F(AIDriverTest, ChasesAMovingCarAroundTheGround) {
    ai->detectionRadius = 150.f;
    VehicleController* runner = Car({-30.f, 0.6f, -40.f}, QuatFromEuler({0.f, 90.f, 0.f}));
    runner->gameObject().SetTag("Player");
    float late = 0.f;
    for (int i = 0; i < 1000; ++i) {
        // Throttle is applied only below a speed of 50, which holds the runner near that speed
        // instead of letting it pull away.
        runner->SetInput(VehicleInput{runner->speed() < 50.f ? 1.f : 0.f, 0.f, 0.12f, false, false});
        Step();
        // The first 751 steps are left for catching up. After that the largest gap counts, so a
        // single lapse fails the test.
        if (i > 750) late = std::max(late, Flat(cop->transform().position(), runner->transform().position()));
    }
    EXPECT_LT(late, 10.f);  // caught up and staying on its bumper
}

TEST_F(AIDriverTest, MoveToCallsBackWithinTwoUnits) {
    const Vec3 goal{25.f, 0.f, -50.f};
    int calls = 0, signals = 0;
    float distanceAtCall = -1.f;
    const Connection arrivedHook = ai->arrived.Connect([&] { ++signals; });
    ai->MoveTo(goal, [&] {
        ++calls;
        distanceAtCall = Flat(cop->transform().position(), goal);
    });
    EXPECT_EQ(ai->GetMode(), AIDriver::Mode::MoveToPosition);
    for (int i = 0; i < 1500 && calls == 0; ++i) Step();
    // Must stop the test here: without a call distanceAtCall would still be -1 and would pass the
    // check for 2 units.
    ASSERT_EQ(calls, 1);
    EXPECT_LE(distanceAtCall, 2.f);
    // Time for a repeated callback or signal to show up, and for the car to slow down near the
    // goal.
    Seconds(3.f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(signals, 1);
    EXPECT_LT(cop->speed(), 3.f);
    EXPECT_LT(Flat(cop->transform().position(), goal), 6.f);
}

// With a radius of 50 the limit for dropping is 55: a target is found at 49, kept at 54.5 and
// dropped at 55.5. The gap between the two limits stops a target at the edge from flickering in
// and out.
TEST_F(AIDriverTest, ATargetIsDroppedBeyondOnePointOneTimesTheRadius) {
    Park();
    ai->detectionRadius = 50.f;
    const Vec3 me = cop->transform().position();
    GameObject* t = Target(me + Vec3(0.f, 0.f, -49.f));
    Target(me + Vec3(0.f, 0.f, 30.f), "Untagged");  // not a target
    int escapes = 0;
    const Connection escapedHook = ai->escaped.Connect([&] { ++escapes; });
    Seconds(0.3f);  // a scan
    ASSERT_EQ(ai->targetsInZone().size(), 1u);
    // Between the radius and 1.1 times it the target stays in the set.
    Move(t, me + Vec3(0.f, 0.f, -54.5f));
    Seconds(1.f);
    EXPECT_EQ(ai->targetsInZone().size(), 1u);
    EXPECT_EQ(escapes, 0);
    Move(t, me + Vec3(0.f, 0.f, -55.5f));
    // One step has to be enough for the drop, whereas finding a target is given time for a scan.
    Step();
    EXPECT_TRUE(ai->targetsInZone().empty());
    EXPECT_EQ(escapes, 1);
    Seconds(1.f);  // still out there: not found again, no second escape
    EXPECT_EQ(escapes, 1);
    Move(t, me + Vec3(0.f, 0.f, -20.f));
    Seconds(0.5f);
    EXPECT_EQ(ai->targetsInZone().size(), 1u);
}

TEST_F(AIDriverTest, ATargetThatIsGoneOrInactiveIsDroppedWithoutAnEscape) {
    Park();
    const Vec3 me = cop->transform().position();
    GameObject* a = Target(me + Vec3(10.f, 0.f, 0.f));
    GameObject* b = Target(me + Vec3(-10.f, 0.f, 0.f));
    int escapes = 0;
    const Connection escapedHook = ai->escaped.Connect([&] { ++escapes; });
    Seconds(0.3f);
    ASSERT_EQ(ai->targetsInZone().size(), 2u);
    // Deactivating has to take effect within one step; the destroyed target below is given two.
    a->SetActive(false);
    Step();
    EXPECT_EQ(ai->targetsInZone().size(), 1u);
    GameObject::Destroy(b);
    Step(2);
    EXPECT_TRUE(ai->targetsInZone().empty());
    EXPECT_FALSE(ai->HasTargetInZone());
    EXPECT_EQ(escapes, 0);
}

TEST_F(AIDriverTest, ADisabledDriverLetsGoOfTheCar) {
    ai->detectionRadius = 90.f;
    Target({0.f, 0.f, -80.f});
    Seconds(2.f);
    // Proves that the driver was really driving; otherwise the zero throttle and the loss of speed
    // below would mean little.
    ASSERT_GT(cop->speed(), 10.f);
    ai->SetEnabled(false);
    // Checked before any further step, so disabling itself must clear the throttle. The later
    // check shows that nothing presses it again.
    EXPECT_FLOAT_EQ(cop->input().throttle, 0.f);
    const float before = cop->speed();
    Seconds(2.f);
    EXPECT_FLOAT_EQ(cop->input().throttle, 0.f);
    EXPECT_LT(cop->speed(), before - 5.f);
}

}  // namespace vehicle_test
