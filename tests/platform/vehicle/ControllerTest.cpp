/*
 * Spawns cars on a test ground, feeds them driving inputs step by step and checks how they move,
 * right themselves, steer, slide, boost and filter damage layers. An input set once stays in force
 * over the following steps, so tests either set it once and step, or send a new one before each
 * step when it depends on the car's state. Speeds are read back only after stepping, except where
 * a call is meant to act at once. The last test leaves the fixture aside and builds its own world
 * twice, so that both runs begin from the same state.
 */
#include <cstring>

#include "VehicleFixture.h"
#include "platform/input/DrivingInput.h"

namespace vehicle_test {

TEST_F(VehicleTest, CarRestsOnItsWheelsAndDrivesForward) {
    VehicleController* car = Car();
    ASSERT_NE(car, nullptr);
    Seconds(1.f);
    EXPECT_TRUE(car->grounded());
    for (int i = 0; i < car->wheelCount(); ++i) EXPECT_TRUE(car->wheelGrounded(i)) << "wheel " << i;
    EXPECT_LT(car->speed(), 0.5f);
    DriveTo(*car, 50.f);
    EXPECT_GE(car->speed(), 50.f);
    // speed() is in km/h but forwardSpeed() in m/s: 50 / 3.6 is about 13.9, so 13 leaves a little
    // room for sideways motion.
    EXPECT_GT(car->forwardSpeed(), 13.f);
    EXPECT_LT(car->transform().position().z, -20.f);  // forward is -Z
    EXPECT_GT(car->transform().up().y, 0.98f);
}

// Parked for longer than a resting body takes to fall asleep, a car still
// answers the throttle.
TEST_F(VehicleTest, AParkedCarStillDrivesAway) {
    VehicleController* car = Car();
    ASSERT_NE(car, nullptr);
    Seconds(6.f);
    EXPECT_FALSE(car->rigidbody()->IsSleeping());
    DriveTo(*car, 30.f);
    EXPECT_GE(car->speed(), 30.f);
}

TEST_F(VehicleTest, TransportZeroesVelocityAndPlacesTheCar) {
    VehicleController* car = Car();
    DriveTo(*car, 60.f);
    // Throttle and steering together give the car both linear and turning velocity, so the two
    // zero checks after the move have something to prove.
    car->SetInput(VehicleInput{1.f, 0.f, 0.6f, false, false});
    Step(20);
    ASSERT_GT(car->speed(), 40.f);
    const Vec3 to{40.f, 0.6f, 80.f};
    const Quat rot = QuatFromEuler({0.f, 90.f, 0.f});
    car->Transport(to, rot);
    // Checked before any step runs, so the zeroes come from Transport itself and not from
    // friction. The input is then cleared, or the held throttle would drive the car off the
    // target.
    EXPECT_FLOAT_EQ(car->speed(), 0.f);
    EXPECT_FLOAT_EQ(glm::length(car->rigidbody()->angularVelocity()), 0.f);
    car->SetInput(VehicleInput{});
    Step();
    EXPECT_LT(glm::length(car->transform().position() - to), 0.05f);
    EXPECT_LT(car->speed(), 1.f);
    // A quaternion and its negation describe the same rotation, hence the absolute value. A dot
    // product of 0.999 allows about 5 degrees of difference.
    EXPECT_GT(glm::abs(glm::dot(car->transform().rotation(), rot)), 0.999f);
    Seconds(1.f);
    EXPECT_LT(car->speed(), 0.5f);
    EXPECT_TRUE(car->grounded());
}

TEST_F(VehicleTest, AutoBalanceRightsAnUpsideDownCar) {
    VehicleController* car = Car({0.f, 1.5f, 0.f}, QuatFromEuler({0.f, 30.f, 180.f}));
    bool wasResetting = false;
    // Runs at most 500 steps, 10 s at 50 steps a second, and ends early once the car is on its
    // wheels, upright and almost still. resetting() holds only while the righting is under way, so
    // it is collected on every step.
    for (int i = 0; i < 500 && !(car->grounded() && car->transform().up().y > 0.95f && car->speed() < 1.f); ++i) {
        Step();
        wasResetting |= car->resetting();
    }
    EXPECT_TRUE(wasResetting);
    EXPECT_GT(car->transform().up().y, 0.95f);
    Seconds(1.f);
    EXPECT_TRUE(car->grounded());
    EXPECT_FALSE(car->resetting());
}

TEST_F(VehicleTest, WithoutAutoBalanceAnUpsideDownCarStaysOnItsRoof) {
    VehicleController* car = Car({0.f, 1.5f, 0.f}, QuatFromEuler({0.f, 0.f, 180.f}));
    car->SetAutoBalance(false);
    Seconds(6.f);
    EXPECT_LT(car->transform().up().y, -0.9f);
    EXPECT_FALSE(car->resetting());
    // inContact() also reports the body touching something, which is how a car on its roof differs
    // from one in the air.
    EXPECT_TRUE(car->inContact());
}

TEST_F(VehicleTest, RampJumpKeepsTheCarInTheAirAndLandsItUpright) {
    // A 20-degree ramp 40 m ahead, rising toward -Z.
    const float len = 14.f, pitch = 20.f;
    // Half the height the ramp climbs: sin(20) x 14 / 2 is about 2.39. With the centre at 2.39 -
    // 0.35 = 2.04, the low edge of the top face ends up just under y = 0, so the wheels meet no
    // step there.
    const float rise = std::sin(glm::radians(pitch)) * len * 0.5f;
    StaticBox("Ramp", {0.f, rise - 0.35f, -60.f}, {8.f, 0.6f, len}, QuatFromEuler({pitch, 0.f, 0.f}));
    // From z = 150 the ramp's centre at z = -60 is 210 m away, which gives the car the run-up it
    // needs to reach the 105 km/h held by the loop below.
    VehicleController* car = Car({0.f, 0.6f, 150.f});
    Seconds(0.5f);
    float air = 0.f, longest = 0.f;
    bool landed = false;
    for (int i = 0; i < 1500 && !landed; ++i) {
        car->SetInput(VehicleInput{car->speed() < 105.f ? 1.f : 0.f, 0.f, 0.f, false, false});
        Step();
        // Flight counts only while neither wheels nor body touch anything. A hop of a second or
        // less, such as the drop at the spawn, just resets the counter; the first touch after a
        // longer flight ends the loop.
        if (!car->grounded() && !car->inContact()) {
            air += Time::fixedDeltaTime();
            longest = std::max(longest, air);
        } else {
            landed = air > 1.f;
            air = 0.f;
        }
    }
    EXPECT_GE(longest, 1.5f);
    Seconds(1.5f);
    EXPECT_GT(car->transform().up().y, 0.95f);
    EXPECT_TRUE(car->grounded());
}

TEST_F(VehicleTest, SteeringEasesWithSpeed) {
    VehicleController* car = Car();
    Step(10);
    car->SetInput(VehicleInput{0.f, 0.f, 1.f, false, false});
    Step(25);
    const float slow = car->steerAngleNow();
    EXPECT_NEAR(slow, car->steerAngle(), 1.f);
    Car({20.f, 0.6f, 0.f});
    VehicleController* fast = Car({-20.f, 0.6f, 0.f});
    DriveTo(*fast, 120.f);
    fast->SetInput(VehicleInput{1.f, 0.f, 1.f, false, false});
    Step(10);
    // The lower bound shows that speed reduces the steering without taking it away; the next line
    // asks for less than 60% of the angle reached at a standstill.
    EXPECT_GT(fast->steerAngleNow(), 3.f);
    EXPECT_LT(fast->steerAngleNow(), 0.6f * slow);
}

TEST_F(VehicleTest, HandbrakeBreaksTheRearLooseAndTheCarRecovers) {
    VehicleController* car = Car({0.f, 0.6f, 150.f});
    DriveTo(*car, 80.f);
    float above = 0.f, gripTurnPeak = 0.f;
    for (int i = 0; i < 25; ++i) {  // plain full-lock turn first: the tyres hold
        car->SetInput(VehicleInput{0.5f, 0.f, 1.f, false, false});
        Step();
        gripTurnPeak = std::max(gripTurnPeak, std::abs(car->rearSlip()));
    }
    EXPECT_LT(gripTurnPeak, 0.2f);
    for (int i = 0; i < 25; ++i) {
        car->SetInput(VehicleInput{0.f, 0.f, 1.f, true, false});
        Step();
        if (std::abs(car->rearSlip()) > 0.25f) above += Time::fixedDeltaTime();
    }
    // The handbrake phase lasts 25 x 0.02 = 0.5 s. Unless the tail breaks loose on its very first
    // step, the slide must carry on after the release to reach the 0.5 s asked for below.
    for (int i = 0; i < 50; ++i) {
        car->SetInput(VehicleInput{1.f, 0.f, 0.3f, false, false});
        Step();
        if (std::abs(car->rearSlip()) > 0.25f) above += Time::fixedDeltaTime();
    }
    EXPECT_GE(above, 0.5f);
    EXPECT_LT(car->rearSlip(), 0.f);  // turning right, the tail swings out to the left
    // Let go: the car straightens and drives on.
    for (int i = 0; i < 150; ++i) {
        car->SetInput(VehicleInput{0.6f, 0.f, 0.f, false, false});
        Step();
    }
    EXPECT_LT(std::abs(car->rearSlip()), 0.05f);
    EXPECT_GT(car->speed(), 20.f);
    EXPECT_GT(car->transform().up().y, 0.95f);
}

TEST_F(VehicleTest, TorqueFollowsTheAccelerationSettingWithinItsLimits) {
    VehicleController* car = Car();
    const float authored = car->tuning.maxEngineTorque;
    EXPECT_FLOAT_EQ(car->maxEngineTorque(), authored);
    car->SetAcceleration(130.f);
    EXPECT_FLOAT_EQ(car->maxEngineTorque(), authored + 130.f);
    // The setting is added to the authored torque and the sum is held at 50 or more.
    // SetMaxEngineTorque keeps to the same floor and to a ceiling of 50000.
    car->SetAcceleration(-1e6f);
    EXPECT_FLOAT_EQ(car->maxEngineTorque(), 50.f);
    car->SetMaxEngineTorque(1e7f);
    EXPECT_FLOAT_EQ(car->maxEngineTorque(), 50000.f);
    car->SetMaxEngineTorque(10.f);
    EXPECT_FLOAT_EQ(car->maxEngineTorque(), 50.f);
}

TEST_F(VehicleTest, NoControlOrNoEngineMeansNoDrive) {
    VehicleController* idle = Car({-10.f, 0.6f, 0.f});
    VehicleController* off = Car({10.f, 0.6f, 0.f});
    // Two separate gates are tested side by side: one car has a running engine but no permission
    // to drive, the other has permission but no engine.
    idle->SetCanControl(false);
    off->StopEngine();
    EXPECT_FALSE(off->engineRunning());
    for (int i = 0; i < 100; ++i) {
        idle->SetInput(VehicleInput{1.f, 0.f, 0.f, false, false});
        off->SetInput(VehicleInput{1.f, 0.f, 0.f, false, false});
        Step();
    }
    EXPECT_LT(idle->speed(), 1.f);
    EXPECT_LT(off->speed(), 1.f);
    off->StartEngine();
    DriveTo(*off, 20.f);
    EXPECT_GE(off->speed(), 20.f);
}

TEST_F(VehicleTest, NitroSpendsOneChargeAndBoostsForItsDuration) {
    VehicleController* car = Car({-10.f, 0.6f, 0.f});
    VehicleController* plain = Car({10.f, 0.6f, 0.f});
    int stored = 1;
    // The charge count lives outside the car and is reached through this pair of functions. They
    // capture a local by reference, so it has to outlast their use.
    car->SetNitroStore([&] { return stored; }, [&](int n) { stored = n; });
    std::vector<int> counts;
    std::vector<float> progress;
    const Connection nitroCountChangedHook = car->nitroCountChanged.Connect([&](int n) { counts.push_back(n); });
    const Connection nitroProgressHook = car->nitroProgress.Connect([&](float f) { progress.push_back(f); });
    car->SetNitroCapacity(2.f);
    // Burn time is capacity over burn rate: 2 / 1 = 2 s, or 100 steps. The 150 steps below
    // therefore run past the end of the boost.
    car->tuning.nitroBurnRate = 1.f;
    Step(10);

    EXPECT_TRUE(car->UseNitro());
    EXPECT_EQ(stored, 0);
    EXPECT_EQ(car->NitroCount(), 0);
    EXPECT_TRUE(car->boosting());
    EXPECT_FALSE(car->UseNitro());  // already burning, and no charge left anyway
    for (int i = 0; i < 150; ++i) {
        car->SetInput(VehicleInput{1.f, 0.f, 0.f, false, false});
        plain->SetInput(VehicleInput{1.f, 0.f, 0.f, false, false});
        Step();
    }
    EXPECT_FALSE(car->boosting());
    EXPECT_FALSE(car->UseNitro());
    // One entry only: the refused UseNitro calls neither spent a charge nor announced a count.
    ASSERT_EQ(counts, std::vector<int>{0});
    ASSERT_GE(progress.size(), 90u);
    EXPECT_FLOAT_EQ(progress.front(), 1.f);
    EXPECT_FLOAT_EQ(progress.back(), 0.f);
    // Ascending order when read backwards means the reported progress never rises from 1 down to
    // 0.
    EXPECT_TRUE(std::is_sorted(progress.rbegin(), progress.rend()));
    // About 2 s of boost at 50 steps a second.
    EXPECT_NEAR(static_cast<float>(progress.size()), 101.f, 2.f);
    EXPECT_GT(car->speed(), plain->speed() + 15.f);

    car->SetNitroCount(2);  // the HUD's refill
    EXPECT_EQ(stored, 2);
    EXPECT_EQ(counts.back(), 2);
}

TEST_F(VehicleTest, NitroButtonStartsABoostOncePerPress) {
    VehicleController* car = Car();
    car->SetNitroCount(3);
    // A car whose presses the game spends elsewhere leaves them alone.
    VehicleController* elsewhere = Car({10.f, 0.6f, 0.f});
    elsewhere->SetNitroCount(3);
    elsewhere->useNitroFromInput = false;
    DrivingInput pad;  // the controls' own record converts
    pad.throttle = 1.f;
    pad.nitro = true;
    // The button stays down for all ten steps, yet only one charge goes, 3 to 2. Starting a boost
    // on the held state instead of the press would spend more as soon as one ran out.
    for (int i = 0; i < 10; ++i) {
        car->SetInput(pad);
        elsewhere->SetInput(pad);
        Step();
    }
    EXPECT_EQ(car->NitroCount(), 2);
    EXPECT_TRUE(car->boosting());
    EXPECT_EQ(elsewhere->NitroCount(), 3);
    EXPECT_FALSE(elsewhere->boosting());
}

TEST_F(VehicleTest, ResetWheelsPutsTheWheelsBackAtRest) {
    VehicleController* car = Car();
    car->SetInput(VehicleInput{0.f, 0.f, 1.f, false, false});
    Step(30);
    ASSERT_GT(car->steerAngleNow(), 10.f);
    // No step follows, so the angle and the wheel positions must be put right within the call.
    car->ResetWheels();
    EXPECT_FLOAT_EQ(car->steerAngleNow(), 0.f);
    Transform* fl = car->wheels[0].pivot.Get();
    EXPECT_LT(glm::length(fl->localPosition() - Vec3(-0.8f, 0.f, -1.33f)), 1e-4f);
}

TEST_F(VehicleTest, DamageLayerFilter) {
    VehicleController* car = Car();
    EXPECT_TRUE(car->IsDamageLayer(0));
    EXPECT_TRUE(car->IsDamageLayer(31));
    car->SetDamageLayerMask((1u << 3) | (1u << 9));
    EXPECT_TRUE(car->IsDamageLayer(9));
    EXPECT_FALSE(car->IsDamageLayer(0));
    // Shifting a 32-bit value by -1 or 32 is undefined in C++, so layers outside 0 to 31 have to
    // be turned down before the mask is consulted.
    EXPECT_FALSE(car->IsDamageLayer(-1));
    EXPECT_FALSE(car->IsDamageLayer(32));
}

// The same inputs for 600 fixed steps in two fresh worlds end in the same pose.
uint64_t RunScripted() {
    World w;
    PhysicsWorld::Get();
    Content::Instantiate("cars/TestGround");
    GameObject* wall = GameObject::Create("Wall");
    wall->transform().SetPosition({6.f, 1.f, -70.f});
    wall->AddComponent<BoxCollider>()->SetSize({2.f, 2.f, 30.f});
    VehicleController* car =
        VehicleManager::Get().Spawn(kCar, {0.f, 0.6f, 0.f}, Quat(1.f, 0.f, 0.f, 0.f), VehicleManager::SpawnMode::Shown);
    car->SetCanControl(true);
    car->StartEngine();
    for (int i = 0; i < 600; ++i) {
        VehicleInput in;
        in.throttle = i < 400 ? 1.f : 0.3f;
        in.steer = std::sin(static_cast<float>(i) * 0.03f) * 0.8f;
        // Handbrake on for the last 60 of every 240 steps: 180 to 239 and 420 to 479. The single
        // nitro press at step 200 falls inside the first stretch. Everything here depends on the
        // step number alone, which keeps the script repeatable.
        in.handbrake = (i / 60) % 4 == 3;
        in.nitro = i == 200;
        car->SetInput(in);
        w.Frame(Time::fixedDeltaTime());
    }
    const Vec3 p = car->transform().position();
    const Quat q = car->transform().rotation();
    // Seven floats in an array have no padding, so the hash covers nothing but the pose. It works
    // on raw bytes with no tolerance: even 0 and -0 give different results.
    const float f[7] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
    uint64_t h = 1469598103934665603ull;
    const auto* bytes = reinterpret_cast<const unsigned char*>(f);
    for (size_t i = 0; i < sizeof f; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    // Guards against an empty success: two cars that stayed at the spawn would also have equal
    // hashes.
    EXPECT_GT(glm::length(p), 50.f);
    return h;
}

TEST(VehicleDeterminism, SameInputsGiveTheSameTransformHash) {
    // The world is local to RunScripted, so it is gone before the second run starts; anything that
    // leaked from one run to the next could show up as a different hash.
    const uint64_t a = RunScripted();
    const uint64_t b = RunScripted();
    EXPECT_EQ(a, b);
}

}  // namespace vehicle_test
