// Props of the driving scene with the player's car on the test ground: props
// that turn physical near it, the off-map guard, the colour block and the
// speed lines.
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "game/driving/props/CollisionMaker.h"
#include "game/driving/props/ColorBlock.h"
#include "game/driving/props/HyperSpeedLookAt.h"
#include "game/driving/props/ObjectCollisionable.h"
#include "game/driving/props/OffMapKeepr.h"
#include "game/driving/props/TriggerCollision.h"
#include "game/progress/UserProgress.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

using namespace game;
using platform::Vec3;

namespace {

// Puts the player's car on the test ground for every test and adds helpers that build a cone and
// count its bodies. The counts come in two kinds, enabled bodies and all bodies, because a prop at
// rest keeps its body switched off instead of losing it.
class WorldPropsTest : public game::test::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        car = SpawnPlayer();
        ASSERT_NE(car, nullptr);
        UserProgress::SetSelectedVehicleID(car->vehicleId);
        Seconds(0.5f);
    }
    // A cone: its collider and switch on the object, its detection volume below it.
    CollisionMaker* Prop(const Vec3& at) {
        platform::GameObject* go = platform::GameObject::Create("Cone");
        go->transform().SetPosition(at);
        go->AddComponent<platform::BoxCollider>()->SetSize({0.5f, 0.8f, 0.5f});
        // The switch sits on the cone and the detection on its child, whose box is 0.05 larger on
        // each side. The child's box is a separate collider, so it can still sense a volume while
        // the cone's own collider is off.
        auto* maker = go->AddComponent<CollisionMaker>();
        platform::GameObject* sense = platform::GameObject::Create("Sense", &go->transform());
        auto* box = sense->AddComponent<platform::BoxCollider>();
        box->SetSize({0.6f, 0.9f, 0.6f});
        box->SetIsTrigger(true);
        sense->AddComponent<TriggerCollision>();
        return maker;
    }
    // Bodies in the simulation.
    static int Bodies(const platform::Component& c) {
        std::vector<platform::Rigidbody*> bodies;
        c.gameObject().GetComponents(bodies);
        return static_cast<int>(std::count_if(bodies.begin(), bodies.end(), [](auto* b) { return b->enabled(); }));
    }
    // Counts switched-off bodies as well. Compared with Bodies, this shows whether waking a prop
    // again reuses its body or adds another one.
    static int Components(const platform::Component& c) {
        std::vector<platform::Rigidbody*> bodies;
        c.gameObject().GetComponents(bodies);
        return static_cast<int>(bodies.size());
    }
    // A maker that holds no collider counts as off.
    static bool ColliderOn(const CollisionMaker& m) { return m.collider.Get() && m.collider->enabled(); }

    platform::VehicleController* car = nullptr;
};

TEST_F(WorldPropsTest, APropWakesInsideAnActivationVolumeAndSettlesWhenItLeaves) {
    CollisionMaker* near = Prop({40.f, 0.4f, 0.f});
    CollisionMaker* far = Prop({-200.f, 0.4f, 0.f});
    // A volume of its own (the car's is tested below), moved onto the prop and off twice.
    platform::GameObject* volume = platform::GameObject::Create("Volume");
    // Starts 60 units from the near prop, far outside its radius of 3, so the first checks see the
    // prop untouched.
    volume->transform().SetPosition({40.f, 0.4f, 60.f});
    volume->AddComponent<ObjectCollisionable>()->radius = 3.f;
    Seconds(0.1f);
    EXPECT_TRUE(ColliderOn(*near)) << "as the scene gave it";
    EXPECT_EQ(Bodies(*near), 0);
    // The second round matters because the prop now starts with its collider off, unlike in the
    // first, and must still wake.
    for (int round = 0; round < 2; ++round) {
        volume->transform().SetPosition({40.f, 0.4f, 0.f});
        Seconds(0.1f);
        EXPECT_TRUE(ColliderOn(*near));
        EXPECT_EQ(Bodies(*near), 1) << round;
        volume->transform().SetPosition({40.f, 0.4f, 60.f});
        Seconds(0.1f);
        EXPECT_FALSE(ColliderOn(*near));
        EXPECT_EQ(Bodies(*near), 0) << round;
    }
    // Made once and switched after: in and out again and again, one body.
    near->AcceptCollision();
    near->DenyCollision();
    near->AcceptCollision();
    Seconds(0.05f);
    // The prop has been woken four times by now, twice by the volume and twice by direct calls,
    // and still has a single Rigidbody.
    EXPECT_EQ(Components(*near), 1);
    EXPECT_TRUE(near->physical());
    EXPECT_TRUE(ColliderOn(*far));
    EXPECT_EQ(Bodies(*far), 0) << "never reached: as the scene gave it";
}

TEST_F(WorldPropsTest, ThePlayersCarCarriesAVolumeThatScattersThePropsItDrivesThrough) {
    CollisionMaker* cone = Prop({0.f, 0.4f, -30.f});
    // The script takes over the input, so the throttle set here keeps driving the car through the
    // steps below.
    car->SetInputSource(platform::VehicleController::InputSource::Script);
    car->SetInput(platform::VehicleInput{.throttle = 1.f});
    Seconds(1.f);
    platform::GameObject* reach = platform::GameObject::Find(ObjectCollisionable::kReachName);
    ASSERT_NE(reach, nullptr);
    // The volume is a top-level object that follows the car, so it has to be found by name and not
    // among the car's children.
    EXPECT_EQ(reach->transform().parent(), nullptr) << "not part of the car";
    EXPECT_LT(glm::length(reach->transform().position() - car->transform().position()), 1.f);
    // Through the cone: awake while the car is near and knocked on, static
    // again (no body, no collider) where it lies once the car has gone.
    int awake = 0;
    // 600 frames are ten seconds at most. The assertion after the loop tells a car that got
    // through from a loop that merely ran out.
    for (int i = 0; i < 600 && car->transform().position().z > -90.f; ++i) {
        Seconds(1.f / 60.f);
        awake = std::max(awake, Bodies(*cone));
    }
    ASSERT_LT(car->transform().position().z, -88.f);
    EXPECT_EQ(awake, 1);
    EXPECT_EQ(Bodies(*cone), 1) << "pushed on ahead of the car";
    // Takes the car far from the cone in one move. The volume must follow within 0.1 s, which puts
    // the cone back to rest where it was pushed.
    car->Transport({60.f, 0.6f, 0.f}, platform::Quat(1.f, 0.f, 0.f, 0.f));
    Seconds(0.1f);
    EXPECT_EQ(Bodies(*cone), 0);
    EXPECT_FALSE(ColliderOn(*cone));
    EXPECT_GT(glm::length(cone->transform().position() - Vec3(0.f, 0.4f, -30.f)), 1.f) << "pushed away by the car";
}

TEST_F(WorldPropsTest, TheOffMapGuardPutsOnlyThePlayersCarBack) {
    platform::GameObject* respawn = platform::GameObject::Create("RespawnPoint");
    respawn->transform().SetPosition({50.f, 0.6f, 50.f});
    respawn->transform().SetRotation(platform::QuatFromEuler({0.f, -90.f, 0.f}));
    platform::GameObject* guard = platform::GameObject::Create("Below");
    // The guard waits far below the ground and is moved onto one car after the other, so each
    // entry happens at a known moment.
    guard->transform().SetPosition({0.f, -200.f, 0.f});
    auto* box = guard->AddComponent<platform::BoxCollider>();
    box->SetSize({30.f, 10.f, 30.f});
    box->SetIsTrigger(true);
    guard->AddComponent<OffMapKeepr>()->respawnTransform = &respawn->transform();
    // A car of the same model that is not the player's falls in: left alone.
    platform::VehicleController* other = platform::VehicleManager::Get().Spawn(
        "cars/Car01", {-20.f, 0.6f, 0.f}, platform::Quat(1.f, 0.f, 0.f, 0.f), platform::VehicleManager::SpawnMode::Shown);
    ASSERT_NE(other, nullptr);
    Seconds(0.3f);
    // The box is 30 wide, so around a car at x -20 it reaches from about -35 to -5. That car is
    // inside it and must still stay where it is.
    guard->transform().SetPosition(other->transform().position());
    Seconds(0.2f);
    EXPECT_LT(glm::length(other->transform().position() - Vec3(-20.f, 0.6f, 0.f)), 1.f);
    guard->transform().SetPosition(car->transform().position());
    Seconds(0.1f);
    EXPECT_LT(glm::length(car->transform().position() - respawn->transform().position()), 0.3f);
    // The sign of a quaternion does not matter, hence the absolute value. Above 0.99 the two
    // rotations differ by less than about 16 degrees, so the car must take the respawn point's
    // heading as well as its place.
    EXPECT_GT(std::abs(glm::dot(car->transform().rotation(), respawn->transform().rotation())), 0.99f);
}

// The limit of 210 itself still gives no lines. Just above it the rate jumps instead of growing
// from zero: 210.5 of 250 gives 30 * 210.5 / 250 = 25.26. Speeds over the top are held at 30, and
// a top speed of 0 gives 0 instead of a division by zero.
TEST(HyperSpeedLines, NoneUpTo210AndUpTo30ASecondAtTopSpeed) {
    struct Case {
        float kmh, top, rate;
    } cases[] = {{0.f, 250.f, 0.f}, {210.f, 250.f, 0.f}, {210.5f, 250.f, 30.f * 210.5f / 250.f},
                 {250.f, 250.f, 30.f}, {300.f, 250.f, 30.f}, {220.f, 0.f, 0.f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(HyperSpeedLookAt::Rate(c.kmh, c.top), c.rate) << c.kmh << " of " << c.top;
}

TEST_F(WorldPropsTest, EachColourBlockColoursOnlyItsOwnRenderer) {
    // Both renderers are given the same material, so a colour written into shared data would show
    // up on B as well.
    platform::Material shared{.name = "Block"};
    platform::GameObject* a = platform::GameObject::Create("A");
    a->AddComponent<platform::MeshRenderer>(nullptr, shared);
    a->AddComponent<ColorBlock>()->blockColor = platform::Color(1.f, 0.f, 0.f, 1.f);
    platform::GameObject* b = platform::GameObject::Create("B");
    auto* plain = b->AddComponent<platform::MeshRenderer>(nullptr, shared);
    Seconds(0.05f);
    EXPECT_EQ(a->GetComponent<platform::MeshRenderer>()->sharedMaterial().color, platform::Color(1.f, 0.f, 0.f, 1.f));
    EXPECT_EQ(plain->sharedMaterial().color, platform::Color(1.f));
}

}  // namespace
