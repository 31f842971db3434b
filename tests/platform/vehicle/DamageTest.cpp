/*
 * Checks how collisions turn into lost health, dents and lost wheels, and how that damage is
 * stored, announced and repaired. Most tests build a Collision record by hand and pass it to the
 * damage component, so the impulse is exact and no real crash is needed. DamageOf only works out
 * the cost, while OnCollisionEnter applies it. Health and dents go through store functions given
 * by the test: SetHealth writes at once, but hits are held as unsaved until the car rests or a
 * time limit passes, which is why those tests must keep stepping.
 */
#include <nlohmann/json.hpp>

#include "VehicleFixture.h"
#include "platform/physics/Collision.h"

namespace vehicle_test {

class DamageTest : public VehicleTest {
protected:
    VehicleController* car = nullptr;
    VehicleDamage* damage = nullptr;
    GameObject* other = nullptr;

    void SetUp() override {
        VehicleTest::SetUp();
        car = Car();
        damage = car->GetComponent<VehicleDamage>();
        ASSERT_NE(damage, nullptr);
        other = GameObject::Create("Other");
        Step(5);
    }
    // The contact point is given in the car's own space and converted to world space. Forward is
    // -Z, so the default lies at the nose. Without a body the hit is against the fixture's plain
    // object, which has no mass to scale by.
    Collision Hit(float impulse, Rigidbody* body = nullptr, const Vec3& at = {0.f, 0.3f, -2.f}) {
        Collision c;
        c.impulse = Vec3(0.f, 0.f, impulse);
        c.rigidbody = body;
        c.gameObject = body ? &body->gameObject() : other;
        c.contactCount = 1;
        c.contacts[0].point = car->transform().TransformPoint(at);
        return c;
    }
};

TEST_F(DamageTest, CollisionsCostHealthByTheirImpulse) {
    GameObject* heavy = GameObject::Create("Truck");
    auto* truck = heavy->AddComponent<Rigidbody>();
    truck->SetMass(2000.f);
    GameObject* light = GameObject::Create("Cone");
    auto* cone = light->AddComponent<Rigidbody>();
    cone->SetMass(100.f);
    // The cost is impulse / 10000, multiplied by mass / 1000 when the other object has a body,
    // then rounded up and kept between 1 and 10. An exact 2.0 must stay 2, so rounding may not
    // push whole results up.
    struct Case {
        float impulse;
        Rigidbody* body;
        int lost;
    } cases[] = {
        {0.f, nullptr, 1},        // a touch still costs a point
        {4000.f, nullptr, 1},     // 0.4, below the minimum
        {20000.f, nullptr, 2},    // 2.0
        {21000.f, nullptr, 3},    // 2.1 rounds up
        {95000.f, nullptr, 10},   // 9.5
        {500000.f, nullptr, 10},  // capped
        {20000.f, truck, 4},      // 2.0 x 2000 / 1000
        {50000.f, cone, 1},       // 5.0 x 100 / 1000 = 0.5: at the minimum, rounds up to 1
        {40000.f, cone, 1},       // 0.4: below the minimum
    };
    for (const Case& k : cases) EXPECT_EQ(damage->DamageOf(Hit(k.impulse, k.body)), k.lost) << k.impulse;

    damage->OnCollisionEnter(Hit(21000.f));
    // 100 - 3 = 97: the DamageOf calls above took nothing off.
    EXPECT_EQ(damage->Health(), 97);
}

TEST_F(DamageTest, NoDamageWhileProtectedOutsideTheLayersOrWhenTheGameSaysSo) {
    car->SetInvulnerable(true);
    EXPECT_EQ(damage->DamageOf(Hit(90000.f)), 0);
    car->SetInvulnerable(false);
    other->SetLayer(7);
    car->SetDamageLayerMask(1u << 3);
    EXPECT_EQ(damage->DamageOf(Hit(90000.f)), 0);
    // The same hit that cost nothing on layer 7 costs 9 once the object is on the layer in the
    // mask, so it was the filter that stopped it.
    other->SetLayer(3);
    EXPECT_EQ(damage->DamageOf(Hit(90000.f)), 9);
    damage->canTakeDamage = [] { return false; };
    damage->OnCollisionEnter(Hit(90000.f));
    EXPECT_EQ(damage->Health(), 100);
}

TEST_F(DamageTest, HealthGoesThroughTheStoreAndAnnouncesFirst) {
    int saved = 40;
    std::vector<std::string> log;
    damage->SetHealthStore([&] { return saved; }, [&](int v) {
        log.push_back("store " + std::to_string(v));
        saved = v;
    });
    // The listener notes the stored value while being told the new one, which proves the order:
    // announcement first, write second.
    const Connection healthChangedHook = damage->healthChanged.Connect(
        [&](int v) { log.push_back("changed " + std::to_string(v) + " (stored " + std::to_string(saved) + ")"); });
    const Connection destroyedHook = damage->destroyed.Connect([&] { log.push_back("destroyed"); });
    EXPECT_EQ(damage->Health(), 40);
    // Each call announces and stores even when the value is unchanged, but destroyed fires only on
    // the drop from 40 to 0. Values are clamped first, so -5 becomes 0 and 130 becomes 100.
    damage->SetHealth(0);
    damage->SetHealth(0);
    damage->SetHealth(-5);
    damage->SetHealth(130);
    EXPECT_EQ(log, (std::vector<std::string>{"changed 0 (stored 40)", "destroyed", "store 0", "changed 0 (stored 0)",
                                              "store 0", "changed 0 (stored 0)", "store 0", "changed 100 (stored 0)",
                                              "store 100"}));
}

TEST_F(DamageTest, HealthNeverFallsBelowZeroAndAWreckCannotDrive) {
    int destroyed = 0;
    const Connection destroyedHook = damage->destroyed.Connect([&] { ++destroyed; });
    // The next hit costs 9, and 3 - 9 would be -6; health has to stop at 0. The second hit lands
    // on a car already wrecked and must not announce its destruction again.
    damage->SetHealth(3);
    damage->OnCollisionEnter(Hit(90000.f));
    EXPECT_EQ(damage->Health(), 0);
    EXPECT_EQ(destroyed, 1);
    damage->OnCollisionEnter(Hit(90000.f));
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(car->wrecked());
    for (int i = 0; i < 100; ++i) {
        car->SetInput(VehicleInput{1.f, 0.f, 0.f, false, false});
        Step();
    }
    EXPECT_LT(car->speed(), 1.f);
}

TEST_F(DamageTest, HardHitsLeaveDentsThatAreSavedAndPressedInAgainOnLoad) {
    std::vector<DeformationForce> saved;
    damage->SetDentStore([&] { return saved; }, [&](const std::vector<DeformationForce>& d) { saved = d; });
    auto* body = car->transform().Find("Body")->gameObject().GetComponent<MeshRenderer>();
    // Kept to compare by identity: denting must switch this car to its own mesh, since changing
    // the shared one would dent whatever else uses it. Repair has to bring this same mesh back.
    const auto shared = body->mesh();
    damage->OnCollisionEnter(Hit(2000.f));  // too soft to dent
    EXPECT_TRUE(saved.empty());
    const Vec3 hitAt = car->transform().position();
    damage->OnCollisionEnter(Hit(30000.f, nullptr, {0.5f, 0.3f, -2.0f}));
    EXPECT_TRUE(saved.empty()) << "a hit writes nothing at once";
    EXPECT_TRUE(damage->unsaved());
    for (int i = 0; i < 200 && damage->unsaved(); ++i) Step();
    ASSERT_EQ(saved.size(), 1u) << "written once the car is at rest";
    EXPECT_FLOAT_EQ(saved[0].impulse, 30000.f);
    EXPECT_LT(glm::length(saved[0].carPos - hitAt), 1e-4f);
    ASSERT_EQ(saved[0].contactPoints.size(), 1u);
    // Contact points are saved in world space with the car's pose at the hit. LocalPoint uses that
    // pose to get back to the car's own space, so the dent can be pressed in wherever the car is
    // later loaded.
    EXPECT_LT(glm::length(saved[0].LocalPoint(0) - Vec3(0.5f, 0.3f, -2.f)), 1e-3f);
    // The shell is dented, the shared box is not.
    EXPECT_NE(body->mesh(), shared);
    float front = 0.f;
    // The most forward vertex, as forward is -Z.
    for (const Vertex& v : body->mesh()->vertices()) front = std::max(front, -v.position.z);
    EXPECT_NEAR(front, 0.5f, 1e-4f);  // a corner far from the hit stays put
    size_t moved = 0;
    const auto& dented = body->mesh()->vertices();
    // Counts front vertices on the side of the hit that were pushed back by less than 0.05 from
    // the face at -0.5.
    for (const Vertex& v : dented)
        if (v.position.z > -0.5f + 1e-4f && v.position.z < -0.45f && v.position.x > 0.f) ++moved;
    EXPECT_GT(moved, 0u);

    // A new copy of the car loaded with the saved dents looks the same.
    VehicleController* again = Car({10.f, 0.6f, 0.f});
    auto* d2 = again->GetComponent<VehicleDamage>();
    d2->SetDentStore([&] { return saved; }, [&](const std::vector<DeformationForce>& d) { saved = d; });
    Step();
    auto* body2 = again->transform().Find("Body")->gameObject().GetComponent<MeshRenderer>();
    ASSERT_EQ(body2->mesh()->vertices().size(), dented.size());
    for (size_t i = 0; i < dented.size(); ++i)
        ASSERT_LT(glm::length(body2->mesh()->vertices()[i].position - dented[i].position), 1e-4f);

    damage->Repair();
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(body->mesh(), shared);
}

TEST_F(DamageTest, OnTheMoveHitsAreWrittenWithinTheBound) {
    int saved = 100, writes = 0;
    damage->SetHealthStore([&] { return saved; }, [&](int v) {
        saved = v;
        ++writes;
    });
    DriveTo(*car, 50.f);
    // Two hits of 3 points each: Health() shows 94 at once while the store still holds 100.
    damage->OnCollisionEnter(Hit(21000.f));
    damage->OnCollisionEnter(Hit(21000.f));
    EXPECT_EQ(damage->Health(), 94);
    EXPECT_EQ(writes, 0);
    float waited = 0.f;
    // The throttle keeps the car from coming to rest, so only the time limit can trigger the
    // write. The 10 s cap ends the loop if it does not.
    for (; waited < 10.f && damage->unsaved(); waited += Time::fixedDeltaTime()) {
        car->SetInput(VehicleInput{1.f, 0.f, 0.f, false, false});
        Step();
    }
    EXPECT_GT(car->speed(), 20.f) << "still driving";
    EXPECT_EQ(writes, 1) << "both hits in one write";
    EXPECT_EQ(saved, 94);
    EXPECT_NEAR(waited, VehicleDamage::kMaxUnsavedSeconds, 0.1f);
}

TEST_F(DamageTest, DentRecordsRoundTripThroughJson) {
    DeformationForce d;
    d.carPos = {1.f, 2.f, 3.f};
    d.carRot = glm::normalize(QuatFromEuler({10.f, 20.f, 30.f}));
    d.impulse = 12345.f;
    d.contactPoints = {{1.f, 0.f, 0.f}, {0.f, 1.f, 0.5f}};
    const nlohmann::json j = std::vector<DeformationForce>{d};
    const auto back = j.get<std::vector<DeformationForce>>();
    ASSERT_EQ(back.size(), 1u);
    EXPECT_LT(glm::length(back[0].carPos - d.carPos), 1e-6f);
    EXPECT_GT(std::abs(glm::dot(back[0].carRot, d.carRot)), 0.99999f);
    // No text is written here: each float becomes a double and returns, which is exact, so plain
    // equality works.
    EXPECT_EQ(back[0].contactPoints, d.contactPoints);
    // A position with two numbers must raise the library's exception and not load as a partly
    // filled record.
    EXPECT_THROW((nlohmann::json::parse(R"([{"carPos": [1, 2], "carRot": [0,0,0,1], "impulse": 1, "contactPoints": []}])")
                      .get<std::vector<DeformationForce>>()),
                 nlohmann::json::exception);
}

TEST_F(DamageTest, AWheelComesOffWhenItsPartIsWornOut) {
    std::vector<int> lost;
    const Connection wheelDetachedHook = damage->wheelDetached.Connect([&](int i) { lost.push_back(i); });
    const Vec3 rr = car->wheels[3].pivot->position();
    // The damage is aimed at wheel 3's position, and the list must hold that index once: the wheel
    // falls off a single time and the others stay on.
    for (int i = 0; i < 3; ++i) damage->DamageParts(60.f, rr);
    EXPECT_EQ(lost, std::vector<int>{3});
    EXPECT_TRUE(car->wheelDetached(3));
    EXPECT_FALSE(car->wheels[3].pivot->gameObject().activeSelf());
    Seconds(1.f);
    EXPECT_FALSE(car->wheelGrounded(3));
    EXPECT_TRUE(car->wheelGrounded(0));
    EXPECT_LT(damage->RemainingDurability(), 100.f);

    damage->Repair();
    EXPECT_FLOAT_EQ(damage->RemainingDurability(), 100.f);
    EXPECT_FALSE(car->wheelDetached(3));
    Seconds(1.f);
    EXPECT_TRUE(car->wheelGrounded(3));
}

TEST_F(DamageTest, RepairRestoresStopsAndLiftsTheCar) {
    DriveTo(*car, 30.f);
    damage->SetHealth(0);
    int repaired = 0, changedTo100 = 0;
    const Connection repairedHook = damage->repaired.Connect([&] { ++repaired; });
    // Counts only announcements of full health, and is connected after the drop to 0, so it sees
    // just the repair.
    const Connection healthChangedHook = damage->healthChanged.Connect([&](int v) { changedTo100 += v == 100; });
    const Vec3 before = car->transform().position();
    damage->Repair();
    EXPECT_EQ(damage->Health(), 100);
    EXPECT_EQ(repaired, 1);
    EXPECT_EQ(changedTo100, 1);
    EXPECT_FALSE(car->wrecked());
    EXPECT_FLOAT_EQ(car->speed(), 0.f);
    EXPECT_NEAR(car->transform().position().y, before.y + 0.2f, 1e-4f);
    DriveTo(*car, 20.f);
    EXPECT_GE(car->speed(), 20.f);
}

TEST_F(DamageTest, DrivingAShownWreckAsksForTheRepairOncePerPress) {
    VehicleManager::Get().SetPlayerVehicle(car);
    car->SetInputSource(VehicleController::InputSource::Player);
    VehicleInput pad;
    VehicleManager::Get().SetPlayerInput([&] { return pad; });
    int asked = 0;
    damage->SetBrokenCarHandler([&] { ++asked; });
    damage->SetHealth(0);
    pad.throttle = 1.f;
    // Ten steps are 0.2 s, still inside the preview delay, so pressing the throttle asks for
    // nothing yet.
    Step(10);  // the wreck is still being shown
    EXPECT_EQ(asked, 0);
    pad = {};
    Seconds(damage->wreckPreviewDelay + 0.1f);
    EXPECT_TRUE(damage->wreckPreviewShown());
    pad.steer = 1.f;
    Step(20);
    EXPECT_EQ(asked, 1);
    // One step with the controls released is needed before the next input counts as a new press;
    // the 20 steps of held steering above asked only once.
    pad = {};
    Step();
    pad.handbrake = true;
    Step();
    EXPECT_EQ(asked, 2);
    // Adding 10 shows which handler ran: 2 + 10 = 12, whereas 13 would mean the first one was
    // still called too.
    damage->SetBrokenCarHandler([&] { asked += 10; });  // replaces the first handler
    pad = {};
    Step();
    pad.throttle = 1.f;
    Step();
    EXPECT_EQ(asked, 12);
}

TEST_F(DamageTest, GasHeldThroughTheWreckAsksOnceTheWreckHasBeenShown) {
    VehicleManager::Get().SetPlayerVehicle(car);
    car->SetInputSource(VehicleController::InputSource::Player);
    VehicleInput pad;
    pad.throttle = 1.f;
    VehicleManager::Get().SetPlayerInput([&] { return pad; });
    int asked = 0;
    damage->SetBrokenCarHandler([&] { ++asked; });
    // The gas is already down before the wreck, so no new press occurs afterwards. The offer has
    // to come from the held input once the preview ends, and only once during the extra 0.5 s.
    Step();
    damage->SetHealth(0);
    Seconds(damage->wreckPreviewDelay + 0.5f);
    EXPECT_EQ(asked, 1);  // a driver who never lets go still gets the offer
    pad = {};
    Step();
    pad.throttle = 1.f;
    Step();
    EXPECT_EQ(asked, 2);
}

}  // namespace vehicle_test
