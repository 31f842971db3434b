// The props of mission courses with the player's car on the test ground:
// teleport zones and points, the lift, fences and score targets.
#include <gtest/gtest.h>

#include "MissionFixture.h"
#include "game/missions/MissionWorker.h"
#include "game/missions/props/Fence.h"
#include "game/missions/props/PlatformMoveTrigger.h"
#include "game/missions/props/QuestTargetPointCollect.h"
#include "game/missions/props/TeleportPoint.h"
#include "game/missions/props/TeleportZone.h"
#include "game/missions/props/TriggerScaleCarFlightAutoBalance.h"
#include "game/missions/zones/ParkingMissionActivator.h"
#include "game/progress/GameConstants.h"
#include "game/progress/UserProgress.h"
#include "platform/bus/Bus.h"
#include "platform/physics/Rigidbody.h"

using namespace game;
using platform::Vec3;

namespace {

// Builds a bare trigger box. Props are added to it afterwards, so their component finds the
// collider already there.
platform::GameObject* Volume(const char* name, const Vec3& at, const Vec3& size) {
    platform::GameObject* go = platform::GameObject::Create(name);
    go->transform().SetPosition(at);
    auto* box = go->AddComponent<platform::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    return go;
}

float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

// Sets up a running mission with a start point and a teleport zone parked far from the car. Order
// matters: the mission is running before TeleportZone is added, and the zone takes the mission's
// start as its first currentPoint.
class CoursePropsTest : public game::test::MissionTest {
protected:
    void SetUp() override {
        MissionTest::SetUp();
        UserProgress::SetSelectedVehicleID(car->vehicleId);
        // A running mission whose zone starts its course at `start`.
        auto* zone = MakeZone<ParkingMissionActivator>("ParkingMission", {0.f, 0.f, 200.f});
        start = platform::GameObject::Create("Start");
        start->transform().SetPosition({30.f, 0.f, 10.f});
        // Turned by 90 degrees, so that a return which moves the car without turning it can be
        // told apart.
        start->transform().SetRotation(platform::QuatFromEuler({0.f, 90.f, 0.f}));
        zone->spawnLocation = &start->transform();
        ref.SetName("missions/ParkingMission");
        controller->ResignMission(ref.Get(), car->GetComponent<MissionWorker>());
        ASSERT_EQ(controller->GetActivator(), zone);
        zoneObject = Volume("TeleportZone", {0.f, 0.f, -300.f}, Vec3(8.f));
        teleport = zoneObject->AddComponent<TeleportZone>();
        Seconds(0.1f);
    }
    // The car falls into the zone: the volume is put where the car is.
    void Fall(float wait = 0.6f) {
        // The zone touches the car for 0.05 s and goes back to its parking place, so the returned
        // car doesn't meet it again. The default wait of 0.6 s outlasts the 0.5 s before the
        // return.
        zoneObject->transform().SetPosition(car->transform().position());
        Seconds(0.05f);
        zoneObject->transform().SetPosition({0.f, 0.f, -300.f});
        Seconds(wait);
    }
    TeleportPoint* Point(const char* name, const Vec3& at) {
        // The point is linked to the zone right after it is created, before another frame runs;
        // passing it makes it the zone's currentPoint.
        auto* p = Volume(name, at, {6.f, 4.f, 2.f})->AddComponent<TeleportPoint>();
        p->zone.emplace_back(teleport);
        return p;
    }
    void DriveInto(const platform::Transform& t) {
        // Placed 0.6 above the target, the car needs the 0.2 s to settle and for its entry to be
        // noticed.
        car->Transport(t.position() + Vec3(0.f, 0.6f, 0.f), t.rotation());
        Seconds(0.2f);
    }
    int Transports() const {
        int n = 0;
        // Counts the error lines with the text Transport. The tests' own calls to car->Transport
        // add none, so the number is that of returns by the zone.
        for (const auto& l : log.Lines()) n += l.error && l.text == "Transport";
        return n;
    }
    Vec3 Above(const platform::GameObject* g) const { return g->transform().position() + Vec3(0.f, 1.f, 0.f); }

    platform::AssetRef<Mission> ref;
    platform::GameObject* start = nullptr;
    platform::GameObject* zoneObject = nullptr;
    TeleportZone* teleport = nullptr;
};

TEST_F(CoursePropsTest, AFallBeforeAnyPointGoesBackToTheStartOnceAfterHalfASecond) {
    EXPECT_EQ(teleport->currentPoint.Get(), &start->transform());
    const Vec3 fellAt = car->transform().position();
    // This call takes 0.35 s in all, less than the delay; the second one brings the total to 0.7
    // s, by when the car is back.
    Fall(0.3f);
    EXPECT_TRUE(teleport->useTeleportPoints);
    EXPECT_LT(Distance(car->transform().position(), fellAt), 0.5f) << "not before 0.5 s";
    // A second entry during the wait starts nothing more.
    Fall(0.3f);
    EXPECT_LT(Distance(car->transform().position(), Above(start)), 0.6f);
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    const float turned = glm::dot(car->transform().rotation(), start->transform().rotation());
    EXPECT_GT(std::abs(turned), 0.99f) << "facing the start's way";
    Seconds(1.f);
    EXPECT_EQ(Transports(), 1);
    EXPECT_FALSE(teleport->useTeleportPoints);
    EXPECT_FALSE(car->invulnerable());
    EXPECT_FALSE(car->autoBalance());
}

TEST_F(CoursePropsTest, TheLastPointPassedIsWhereTheCarComesBackAndEachPointWorksOnce) {
    TeleportPoint* a = Point("PointA", {0.f, 0.f, -40.f});
    TeleportPoint* b = Point("PointB", {0.f, 0.f, -80.f});
    DriveInto(a->transform());
    EXPECT_FALSE(a->gameObject().activeSelf());
    DriveInto(b->transform());
    DriveInto(a->transform());  // A is gone
    // PointA switched itself off when passed, so driving there again can't take the place of
    // PointB.
    EXPECT_EQ(teleport->currentPoint.Get(), &b->transform());
    Fall();
    EXPECT_LT(Distance(car->transform().position(), Above(&b->gameObject())), 0.6f);

    // A wreck stays where it fell.
    UserProgress::SetHP(car->vehicleId, 0);
    car->Transport({0.f, 0.6f, 40.f}, platform::Quat(1.f, 0.f, 0.f, 0.f));
    Seconds(0.2f);
    const Vec3 wreck = car->transform().position();
    Fall();
    EXPECT_LT(Distance(car->transform().position(), wreck), 0.5f);
    // Still the single return from before: at 0 HP the fall is ignored.
    EXPECT_EQ(Transports(), 1);
}

TEST_F(CoursePropsTest, OnlyThePlayersCarIsPutBackAndTestTriggersAreIgnored) {
    // Another car of the player's model, and a probe named like the course's test volumes.
    platform::VehicleController* other = platform::VehicleManager::Get().Spawn(
        "cars/Car01", {20.f, 0.6f, -20.f}, platform::Quat(1.f, 0.f, 0.f, 0.f), platform::VehicleManager::SpawnMode::Shown);
    ASSERT_NE(other, nullptr);
    Seconds(0.5f);
    const Vec3 otherAt = other->transform().position();
    zoneObject->transform().SetPosition(otherAt);
    platform::GameObject* probe = Volume("testTrigger", {0.f, 0.f, -300.f}, Vec3(1.f));
    probe->AddComponent<platform::Rigidbody>()->SetIsKinematic(true);
    TeleportPoint* p = Point("Point", {-20.f, 0.f, -20.f});
    // Zone and probe are both in place before a full second passes, longer than the 0.5 s delay,
    // so a return started by mistake would show.
    probe->transform().SetPosition(p->transform().position());
    Seconds(1.f);
    EXPECT_LT(Distance(other->transform().position(), otherAt), 0.5f);
    EXPECT_FALSE(teleport->useTeleportPoints);
    EXPECT_TRUE(p->gameObject().activeSelf()) << "a test probe passes no point";
    EXPECT_EQ(Transports(), 0);
}

// Adds a lift that travels 8 units up. Its two ends are objects of their own and not children of
// the lift, otherwise they would move along with it.
class LiftTest : public CoursePropsTest {
protected:
    void SetUp() override {
        CoursePropsTest::SetUp();
        from = platform::GameObject::Create("LiftStart");
        from->transform().SetPosition({0.f, 0.f, -20.f});
        to = platform::GameObject::Create("LiftEnd");
        to->transform().SetPosition({0.f, 8.f, -20.f});
        // The trigger spans 0.05 to 3.05 above the lift's origin, and the deck's top lies at -0.25
        // + 0.25 = 0, level with that origin. The trigger is 0.2 smaller than the deck on each
        // side.
        lift = Volume("Lift", {0.f, 0.f, -20.f}, {6.6f, 3.f, 9.6f});
        auto* box = lift->GetComponent<platform::BoxCollider>();
        box->SetCenter({0.f, 1.55f, 0.f});
        platform::GameObject* deck = platform::GameObject::Create("Deck", &lift->transform());
        deck->transform().SetLocalPosition({0.f, -0.25f, 0.f});
        deck->AddComponent<platform::BoxCollider>()->SetSize({7.f, 0.5f, 10.f});
        mover = lift->AddComponent<PlatformMoveTrigger>();
        mover->startPosition = &from->transform();
        mover->endPosition = &to->transform();
        mover->boxCollider = box;
    }
    void StandAt(float z) {
        car->Transport({0.f, 0.6f, z}, platform::Quat(1.f, 0.f, 0.f, 0.f));
        Seconds(0.5f);
    }
    float LiftY() const { return lift->transform().position().y; }

    platform::GameObject* from = nullptr;
    platform::GameObject* to = nullptr;
    platform::GameObject* lift = nullptr;
    PlatformMoveTrigger* mover = nullptr;
};

TEST_F(LiftTest, ItWaitsForTheCarWhollyOnThenCarriesItUpAndReturnsAfterItLeaves) {
    // The deck runs from z -25 to -15, so at -13 the car's centre is past its end, and 2 s later
    // nothing has moved.
    StandAt(-13.f);  // half off the platform's end
    Seconds(1.5f);
    EXPECT_FALSE(mover->isCarOnStage);
    EXPECT_EQ(LiftY(), 0.f);

    StandAt(-20.f);
    EXPECT_TRUE(mover->isCarOnStage);
    EXPECT_EQ(LiftY(), 0.f) << "not before 0.5 s wholly on";
    // Time for the rest of the wait and the 8 units of travel.
    Seconds(4.f);
    EXPECT_FLOAT_EQ(LiftY(), 8.f);
    EXPECT_GT(car->transform().position().y, 8.f) << "carried up with it";
    EXPECT_EQ(mover->carried(), car);

    // Off it (lifted away): 0.5 s later it goes back down.
    car->Transport({0.f, 0.6f, 20.f}, platform::Quat(1.f, 0.f, 0.f, 0.f));
    // 0.3 s is within the 0.5 s wait, so the lift still stands at the top; the 3 s that follow
    // cover the rest of the wait and the way down.
    Seconds(0.3f);
    EXPECT_TRUE(mover->isCarExitStage);
    EXPECT_TRUE(log.Contains("Object name : "));
    EXPECT_FLOAT_EQ(LiftY(), 8.f);
    Seconds(3.f);
    EXPECT_FLOAT_EQ(LiftY(), 0.f);
    EXPECT_EQ(mover->carried(), nullptr);
}

TEST_F(LiftTest, DestroyingTheLiftUnderARidingCarLeavesTheCar) {
    StandAt(-20.f);
    // Long enough for the lift to be off the ground with the car on it. The car must then outlive
    // the lift, stay the player's vehicle and drop to the ground.
    Seconds(1.2f);
    ASSERT_GT(LiftY(), 0.f);
    ASSERT_EQ(mover->carried(), car);
    platform::GameObject::Destroy(lift);
    Seconds(2.f);
    ASSERT_EQ(platform::VehicleManager::Get().playerVehicle(), car);
    EXPECT_TRUE(car->gameObject().activeInHierarchy());
    EXPECT_LT(car->transform().position().y, 1.5f) << "back down on the ground";
}

TEST_F(CoursePropsTest, AFenceFreesEachPlankOnTheFirstCarContactOnly) {
    platform::GameObject* fence = Volume("Fence", {0.f, 0.f, -40.f}, {14.f, 3.f, 3.f});
    // Planks stand at x -4, 0 and 4, each 3.9 wide. They start as kinematic triggers, so they hang
    // in place and block nothing until the fence frees them.
    for (int i = 0; i < 3; ++i) {
        platform::GameObject* plank = platform::GameObject::Create("Plank", &fence->transform());
        plank->transform().SetLocalPosition({-4.f + 4.f * i, 0.7f, 0.f});
        auto* c = plank->AddComponent<platform::BoxCollider>();
        c->SetSize({3.9f, 1.2f, 0.15f});
        c->SetIsTrigger(true);
        plank->AddComponent<platform::Rigidbody>()->SetIsKinematic(true);
    }
    auto* f = fence->AddComponent<Fence>();
    // A crate (no car) goes through first: nothing happens.
    platform::GameObject* crate = Volume("Crate", {0.f, 0.f, -40.f}, Vec3(1.f));
    crate->AddComponent<platform::Rigidbody>()->SetIsKinematic(true);
    Seconds(0.3f);
    // Four colliders, the fence's own and one per plank, but three bodies, since the fence itself
    // has none.
    ASSERT_EQ(f->childColliders.size(), 4u);
    ASSERT_EQ(f->rigidbodies.size(), 3u);
    EXPECT_EQ(f->childColliders[0].Get(), fence->GetComponent<platform::Collider>()) << "the fence's own first";
    for (auto& b : f->rigidbodies) EXPECT_TRUE(b->isKinematic());

    car->Transport({0.f, 0.6f, -40.f}, platform::Quat(1.f, 0.f, 0.f, 0.f));
    Seconds(0.1f);
    for (auto& b : f->rigidbodies) EXPECT_FALSE(b->isKinematic());
    // Starts at 1 because index 0 is the fence's own volume, which stays a trigger while the
    // planks turn solid.
    for (size_t i = 1; i < 4; ++i) EXPECT_FALSE(f->childColliders[i]->isTrigger());
    EXPECT_TRUE(f->childColliders[0]->isTrigger());
    Seconds(1.f);
    EXPECT_LT(f->rigidbodies[1]->transform().position().y, 0.7f) << "the planks fall";
}

TEST_F(CoursePropsTest, ScoreTargetsAnnounceEachEntryAndTheFlightVolumeMakesTheCarInvulnerable) {
    std::vector<int> heard;
    auto listen = platform::Bus::Listen(GameConstants::JUMP_MISSION_UPDATE_SCORE, [&](int s) { heard.push_back(s); });
    platform::GameObject* target = Volume("Target", {0.f, 0.f, -40.f}, Vec3(6.f));
    target->AddComponent<QuestTargetPointCollect>()->score = 30;
    platform::GameObject* flight = Volume("Flight", {0.f, 0.f, -80.f}, Vec3(6.f));
    flight->AddComponent<TriggerScaleCarFlightAutoBalance>();
    // Something that is not the mission's car: no score.
    platform::GameObject* crate = Volume("Crate", {0.f, 0.f, -40.f}, Vec3(1.f));
    crate->AddComponent<platform::Rigidbody>()->SetIsKinematic(true);
    Seconds(0.2f);
    EXPECT_TRUE(heard.empty());
    // Every entry announces (each of the car's colliders that enters is one).
    size_t before = 0;
    for (int i = 0; i < 2; ++i) {
        DriveInto(target->transform());
        // Taking the car back to the origin makes the next DriveInto a new entry; the check asks
        // for growth and not for an exact number.
        car->Transport({0.f, 0.6f, 0.f}, platform::Quat(1.f, 0.f, 0.f, 0.f));
        Seconds(0.2f);
        EXPECT_GT(heard.size(), before);
        before = heard.size();
    }
    // The payload is the target's score, so nothing but 30 may have been heard.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), 30), static_cast<long>(heard.size()));
    // Cleared first, so that the flag read below can only come from the flight volume.
    car->SetInvulnerable(false);
    DriveInto(flight->transform());
    EXPECT_TRUE(car->invulnerable());
}

}  // namespace
