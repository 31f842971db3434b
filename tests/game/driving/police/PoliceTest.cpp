// Police chases on the test ground: two police cars from the shipped
// template on a straight two-way road, the player's car, and the commander.
#include <gtest/gtest.h>

#include "game/driving/police/AIAdapter.h"
#include "game/driving/police/PoliceCommander.h"
#include "game/progress/GameConstants.h"
#include "game/support/GameTestSupport.h"
#include "platform/bus/Bus.h"
#include "platform/content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/minimap/Minimap.h"
#include "platform/minimap/MinimapIcon.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/traffic/LaneContainer.h"
#include "platform/traffic/LaneFollower.h"
#include "platform/vehicle/AIDriver.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

using namespace game;
using platform::GameObject;
using platform::Vec3;
using State = AIAdapter::State;

namespace {

// Every step in these tests lasts this long, and Seconds uses it to turn seconds into a number of
// steps.
constexpr float kFrame = 1.f / 60.f;

// map, commander and player are plain pointers to components living in `world`, so they are good
// only until TearDown resets it. `log` starts capturing when the fixture is constructed, before
// SetUp runs.
class PoliceTest : public test::ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        world = std::make_unique<platform::World>();
        platform::PhysicsWorld::Get();
        ASSERT_NE(platform::Content::Instantiate("cars/TestGround"), nullptr);
        map = GameObject::Create("Minimap")->AddComponent<platform::Minimap>();
        commander = GameObject::Create("PoliceCommander")->AddComponent<PoliceCommander>();
        // The player's car starts at x 30, well to the side of both lanes of Road(), so a chase
        // starts when a test calls Touch and not through a chance bump.
        player = platform::VehicleManager::Get().Spawn("cars/Car01", {30.f, 0.6f, 0.f}, platform::Quat(1.f, 0.f, 0.f, 0.f),
                                                       platform::VehicleManager::SpawnMode::Player);
        ASSERT_NE(player, nullptr);
    }
    void TearDown() override {
        // The world goes first, while the base fixture is still set up. The time scale is global
        // and would otherwise carry over into the next test.
        world.reset();
        platform::Time::SetTimeScale(1.f);
        ProgressTest::TearDown();
    }

    // A road along z with a lane each way, 6 m apart.
    platform::LaneContainer* Road() {
        auto* road = GameObject::Create("Road")->AddComponent<platform::LaneContainer>();
        // Lane 0, the one Cop uses, lies at x 2 and runs from z 400 towards z -400. Lane 1 at x -2
        // runs the opposite way.
        road->AddLane({{2.f, 0.f, 400.f}, {2.f, 0.f, -400.f}}, 12.f);
        road->AddLane({{-2.f, 0.f, -400.f}, {-2.f, 0.f, 400.f}}, 12.f);
        return road;
    }
    // Makes a car from the template and hands it to the commander. With a null road the car is put
    // on no lane, and the test sets its position itself.
    AIAdapter* Cop(platform::LaneContainer* road, float along) {
        GameObject* go = platform::Content::Instantiate("police/PoliceCar");
        EXPECT_NE(go, nullptr);
        auto* cop = go->GetComponent<AIAdapter>();
        if (road) go->GetComponent<platform::LaneFollower>()->PlaceOn(*road, 0, along, 0.f);
        commander->AddCar(cop);
        return cop;
    }
    // Calls the collision callback directly with the player's object and body, so a test picks the
    // exact moment of contact and the cars need not be near each other.
    void Touch(AIAdapter& cop) {
        platform::Collision c;
        c.gameObject = &player->gameObject();
        c.rigidbody = player->rigidbody();
        cop.OnCollisionEnter(c);
    }
    void PlayerAt(const Vec3& p) { player->Transport(p, platform::Quat(1.f, 0.f, 0.f, 0.f)); }
    // Adding 0.5 rounds to the nearest frame: 0.5 s is 30 steps even if the division gives
    // 29.9999, which the cast alone would cut to 29.
    void Seconds(float s) { world->Step(static_cast<int>(s / kFrame + 0.5f), kFrame); }

    std::unique_ptr<platform::World> world;
    platform::Minimap* map = nullptr;
    PoliceCommander* commander = nullptr;
    platform::VehicleController* player = nullptr;
    platform::LogCapture log;
};

}  // namespace

TEST_F(PoliceTest, ATouchStartsOneChaseOfEveryPoliceCar) {
    platform::LaneContainer* road = Road();
    AIAdapter* a = Cop(road, 400.f);
    AIAdapter* b = Cop(road, 300.f);
    world->Step(2, kFrame);
    EXPECT_EQ(a->state(), State::Traffic);
    EXPECT_FALSE(a->minimapEntity->IsShown());

    int broadcasts = 0;
    // Only a broadcast of true is counted, so the end of the chase further down would not add to
    // the number.
    const platform::Connection heard =
        platform::Bus::Listen(GameConstants::CHASE_PLAYER_EVENT, [&](bool on) { broadcasts += on ? 1 : 0; });
    Touch(*a);
    EXPECT_TRUE(log.Has("chase its...."));
    EXPECT_TRUE(commander->IsAlert());
    // Only a was touched, yet b must change over too: AI driver and car controller on, lane
    // following off, icon on the minimap.
    for (AIAdapter* cop : {a, b}) {
        EXPECT_EQ(cop->state(), State::Chase);
        EXPECT_TRUE(cop->rrcAI->enabled());
        EXPECT_EQ(cop->rrcAI->GetMode(), platform::AIDriver::Mode::ChaseTarget);
        EXPECT_TRUE(cop->carControllerV3->enabled());
        EXPECT_FALSE(cop->trafficCar->following());
        EXPECT_TRUE(cop->minimapEntity->IsShown());
    }
    EXPECT_TRUE(map->alarmOn());

    Touch(*a);
    Touch(*b);
    // One touch of a before the loop, then one of a and one of b, makes three broadcasts. The
    // commander was already on alert for the last two, so it still counts one chase.
    EXPECT_EQ(broadcasts, 3) << "every touch says so";
    EXPECT_EQ(commander->chasesStarted(), 1) << "only the first starts anything";

    // Something that is not the player's car starts nothing.
    commander->SetIsAlert(false);
    // Waits out the five quiet seconds after a chase. Without this the crate would be ignored for
    // the wrong reason and the check would prove nothing.
    Seconds(5.1f);
    platform::Collision c;
    c.gameObject = GameObject::Create("Crate");
    a->OnCollisionEnter(c);
    EXPECT_FALSE(commander->IsAlert());
}

TEST_F(PoliceTest, LosingOneOfTwoChasersPaysNothingLosingBothPaysOnce) {
    AIAdapter* a = Cop(nullptr, 0.f);
    AIAdapter* b = Cop(nullptr, 0.f);
    a->transform().SetPosition({0.f, 0.5f, 0.f});
    b->transform().SetPosition({0.f, 0.5f, -60.f});
    // The cars stand at z 0 and z -60 with a 50 m radius. The player at z -30 is about 30 m from
    // each, so neither has lost him at first.
    for (AIAdapter* cop : {a, b}) cop->rrcAI->detectionRadius = 50.f;
    PlayerAt({4.f, 0.6f, -30.f});
    UserProgress::SetMoney(0);
    Touch(*a);
    Seconds(0.5f);
    ASSERT_FALSE(a->IsPlayerEscaped());
    ASSERT_FALSE(b->IsPlayerEscaped());

    PlayerAt({4.f, 0.6f, -100.f});  // 100 m from a, 40 m from b
    Seconds(0.1f);
    EXPECT_TRUE(a->IsPlayerEscaped());
    EXPECT_FALSE(b->IsPlayerEscaped());
    EXPECT_TRUE(commander->IsAlert());
    EXPECT_EQ(UserProgress::Money(), 0);

    // Now b is some 340 m behind as well. The alert ends only when the last chaser has lost the
    // player, which is why it still held in the step before.
    PlayerAt({4.f, 0.6f, -400.f});
    Seconds(0.1f);
    EXPECT_FALSE(commander->IsAlert());
    EXPECT_TRUE(log.Has("Police: the player escaped; 1000 on the way"));
    // The reward is announced first and credited later, so the money is read after a wait. The
    // wait also gives a second payment time to show up, and escapesPaid rules it out.
    Seconds(3.f);
    EXPECT_EQ(UserProgress::Money(), PoliceCommander::kEscapeReward);
    EXPECT_EQ(commander->escapesPaid(), 1);
    EXPECT_FALSE(map->alarmOn());
    for (AIAdapter* cop : {a, b}) EXPECT_FALSE(cop->minimapEntity->IsShown());
}

TEST_F(PoliceTest, TouchesStartNothingForFiveSecondsAfterAChase) {
    platform::LaneContainer* road = Road();
    AIAdapter* a = Cop(road, 400.f);
    world->Step(2, kFrame);
    struct Case {
        float after;
        bool starts;
    };
    // 4.9 and 5.1 sit just either side of the five-second limit, and 0 is a touch in the very
    // moment the chase ends.
    const Case cases[] = {{0.f, false}, {4.9f, false}, {5.1f, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.after);
        // Switching the alert on and off opens a new quiet period without any touch, and
        // IsHarmfulness reports true while that period runs.
        commander->SetIsAlert(true);
        commander->SetIsAlert(false);
        EXPECT_TRUE(a->IsHarmfulness());
        Seconds(k.after);
        Touch(*a);
        EXPECT_EQ(commander->IsAlert(), k.starts);
        // Ends the chase that the last case starts, and lets more than five seconds pass so that
        // no case inherits the quiet time of the one before.
        commander->SetIsAlert(false);
        Seconds(5.2f);
    }
}

TEST_F(PoliceTest, AfterTheChaseACarRejoinsTheNearestLaneOnArrival) {
    platform::LaneContainer* road = Road();
    AIAdapter* a = Cop(road, 400.f);
    world->Step(2, kFrame);
    Touch(*a);
    Seconds(0.5f);
    // Off the road a little, as a chase leaves it.
    a->transform().SetPosition({12.f, 0.5f, 0.f});
    PlayerAt({4.f, 0.6f, -500.f});
    // The chase is ended by hand with no frame in between, so the car is still 10 m to the side of
    // lane 0 when it picks its way back.
    commander->SetIsAlert(false);
    ASSERT_EQ(a->state(), State::Returning);
    EXPECT_EQ(a->testPath.Get(), road);
    EXPECT_EQ(a->rrcAI->GetMode(), platform::AIDriver::Mode::MoveToPosition);
    EXPECT_TRUE(a->rrcAI->enabled()) << "it drives back by itself";
    // Gives the car at most 1800 frames, or 30 s, to arrive. If it never does, the loop ends and
    // the state check below fails instead of the test hanging.
    for (int i = 0; i < 60 * 30 && a->state() == State::Returning; ++i) world->Step(1, kFrame);
    EXPECT_EQ(a->state(), State::Traffic);
    EXPECT_TRUE(a->trafficCar->following());
    EXPECT_FALSE(a->rrcAI->enabled());
    EXPECT_FALSE(a->carControllerV3->enabled());
    EXPECT_EQ(a->trafficCar->lane().container, road);
}

TEST_F(PoliceTest, WithNoLaneAnywhereACarStopsAndTheGameGoesOn) {
    AIAdapter* a = Cop(nullptr, 0.f);
    a->transform().SetPosition({0.f, 0.5f, 0.f});
    Touch(*a);
    Seconds(0.2f);
    // The way back is looked for when the chase ends. This test never calls Road(), so the car
    // goes straight to Stopped, with no frame needed.
    commander->SetIsAlert(false);
    EXPECT_EQ(a->state(), State::Stopped);
    EXPECT_TRUE(log.Has("Police car \"PoliceCar\": no lane to go back to; it stops"));
    EXPECT_FALSE(a->rrcAI->enabled());
    // Six seconds outlast the quiet period, which must run out for a stopped car too.
    Seconds(6.f);
    EXPECT_FALSE(a->IsHarmfulness());
    EXPECT_EQ(log.CountErrors(), 0);
}

TEST_F(PoliceTest, AChaseEndedFromTheGarageButtonPaysNothing) {
    AIAdapter* a = Cop(nullptr, 0.f);
    a->transform().SetPosition({0.f, 0.5f, 0.f});
    UserProgress::SetMoney(0);
    Touch(*a);
    Seconds(0.3f);
    // The alert must drop within the broadcast itself, since it is checked before the next step.
    platform::Bus::Broadcast(GameConstants::CHASE_PLAYER_EVENT, false);  // the garage button's way
    EXPECT_FALSE(commander->IsAlert());
    // The player is now far out of reach, which during an alert would count as an escape. With the
    // alert already off, three seconds bring no money.
    PlayerAt({4.f, 0.6f, -500.f});
    Seconds(3.f);
    EXPECT_EQ(UserProgress::Money(), 0);
    EXPECT_EQ(commander->escapesPaid(), 0);
}
