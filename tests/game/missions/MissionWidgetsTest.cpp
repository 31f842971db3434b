/*
 * Checks the on-screen mission widgets (countdown timer, collision counter, road guideline) and
 * the content loaded for speed levels and course roots. Each fixture test gets a fresh world. The
 * timer and guideline are driven by stepping fixed frames, the counter by direct calls, raised
 * collision notifications or a driven car. Results are read from the widgets' own fields, their
 * label text or the line's points. Time scale, the active navigation mesh and the vehicle manager
 * are shared global state, so the fixtures set them up in order and restore the first two
 * afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/missions/MissionCollision.h"
#include "game/missions/MissionPlatform.h"
#include "game/missions/MissionTimer.h"
#include "game/missions/RoadGuideline.h"
#include "game/missions/SpeedMission.h"
#include "platform/content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

#include <nlohmann/json.hpp>

using namespace game;
using platform::Content;
using platform::GameObject;
using platform::Label;
using platform::Quat;
using platform::Time;
using platform::Vec3;
using platform::VehicleController;
using platform::VehicleManager;
using platform::World;

namespace {

// Sixty of these frames make one second of game time at scale 1, so frame counts below read as
// durations: 30 is half a second, 120 is two.
constexpr float kFrame = 1.f / 60.f;

// Gives each test its own world and a clean clock, and builds label-backed widgets in that world
// without loading any content.
class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is global and outlives a test, so it is reset before the world that runs on it
        // is made.
        Time::Reset();
        world = std::make_unique<World>();
    }
    void TearDown() override {
        world.reset();
        // Some tests leave the scale at 0; without this the next one could start with time
        // standing still.
        Time::SetTimeScale(1.f);
    }
    // Builds a parent object carrying the widget and a child named "Number" carrying the label,
    // then joins the two by hand. The label comes back through the reference parameter so a test
    // can read the displayed text. Callers use both pointers without owning them and must not keep
    // them past TearDown.
    template <class W>
    W* Widget(const char* name, Label*& label) {
        GameObject* go = platform::CreateUIObject(name);
        label = platform::CreateUIObject("Number", go)->AddComponent<Label>();
        W* w = go->AddComponent<W>();
        // Set only after AddComponent has returned, so the widget has no label while it is being
        // added; it must be in place before a start call writes text.
        w->numberTxt = label;
        return w;
    }
    void Frames(int n) { world->Step(n, kFrame); }

    std::unique_ptr<World> world;
};

// Copies the text out of the local buffer before it goes out of scope. The longest form expected
// here, such as "12:34.5000", takes 10 characters and a terminator, which fits in 16.
std::string Format(float seconds) {
    char text[16];
    MissionTimer::FormatTime(seconds, text);
    return text;
}

}  // namespace

TEST(MissionTimerText, IsMinutesSecondsAndTenThousandthsRoundedToTheMillisecond) {
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {
        {60.f, "01:00.0000"},    {59.98331f, "00:59.9830"}, {0.f, "00:00.0000"},   {0.0004f, "00:00.0000"},
        {0.0006f, "00:00.0010"}, {9.9996f, "00:10.0000"},   {61.25f, "01:01.2500"}, {754.5f, "12:34.5000"},
        {-0.5f, "00:00.5000"},   {3661.f, "01:01.0000"},
    };
    for (const Case& c : cases) EXPECT_EQ(Format(c.seconds), c.text) << c.seconds;
}

TEST_F(WidgetTest, TheTimerCountsDownOnGameTimeAndCallsBackOnceAtZero) {
    Label* label = nullptr;
    auto* timer = Widget<MissionTimer>("Timer", label);
    int calls = 0;
    timer->StartTimer(60.f, [&] { ++calls; });
    // The text is right before any frame has run, so StartTimer itself must write it.
    EXPECT_EQ(label->text(), "01:00.0000");
    EXPECT_TRUE(timer->hasStarted);

    Frames(60);
    // Despite its name, elapsedTime holds the time left: 60 frames take 1 s off 60. The tolerance
    // absorbs the error of summing many float frame times.
    EXPECT_NEAR(timer->elapsedTime, 59.f, 1e-3f);
    EXPECT_EQ(label->text(), "00:59.0000");

    // Paused, the clock stands; at half speed it runs half as fast.
    Time::SetTimeScale(0.f);
    Frames(30);
    EXPECT_NEAR(timer->elapsedTime, 59.f, 1e-3f);
    Time::SetTimeScale(0.5f);
    // 120 frames are 2 s of frame time, which at half speed is 1 s of game time: 59 becomes 58.
    Frames(120);
    EXPECT_NEAR(timer->elapsedTime, 58.f, 1e-3f);
    Time::SetTimeScale(1.f);

    // With 58 s left, 3479 frames leave about one frame on the clock. Two more frames then pass
    // zero even if rounding has left a sliver of time.
    Frames(58 * 60 - 1);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(timer->hasStarted);
    Frames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(timer->hasStarted);
    // Compared exactly: the value is set to 0 at expiry and does not keep the small negative
    // overshoot of the last frame.
    EXPECT_EQ(timer->elapsedTime, 0.f);
    EXPECT_EQ(label->text(), "00:00.0000");
    // Two more seconds at zero show that the callback does not repeat every frame, although it is
    // still stored.
    Frames(120);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(timer->onCompleted) << "expiry keeps the callback; cancelling clears it";
}

TEST_F(WidgetTest, CancellingTheTimerDropsTheCallbackAndFreezesTheText) {
    Label* label = nullptr;
    auto* timer = Widget<MissionTimer>("Timer", label);
    int calls = 0;
    timer->StartTimer(1.f, [&] { ++calls; });
    Frames(30);
    // A copy, so later changes to the label cannot alter the value it is compared with.
    const std::string shown = label->text();
    timer->CancelTimer();
    Frames(120);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(label->text(), shown);
    EXPECT_FALSE(timer->onCompleted);

    // Stop runs the callback and keeps it; a new start replaces it.
    int other = 0;
    timer->StartTimer(5.f, [&] { ++calls; });
    // Each stop runs the kept callback, even when the timer is already stopped, so two stops bring
    // calls from 0 to 2.
    timer->StopTimer();
    timer->StopTimer();
    EXPECT_EQ(calls, 2);
    timer->StartTimer(0.1f, [&] { ++other; });
    // 0.1 s is 6 frames, so 10 are enough to expire. Only the new callback may run: calls stays at
    // 2.
    Frames(10);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(other, 1);
}

TEST_F(WidgetTest, AHiddenTimerStandsStill) {
    Label* label = nullptr;
    auto* timer = Widget<MissionTimer>("Timer", label);
    // A timer may be started without a callback.
    timer->StartTimer(10.f, nullptr);
    timer->Hide();
    // The second spent hidden is not made up later: the 60 frames after Show take the clock from
    // 10 to 9, not to 8.
    Frames(60);
    EXPECT_FLOAT_EQ(timer->elapsedTime, 10.f);
    timer->Show();
    Frames(60);
    EXPECT_NEAR(timer->elapsedTime, 9.f, 1e-3f);
}

// The callback fires when the count is at or above the limit, not only when it equals it. Reaching
// the limit clears hasStarted but keeps the callback, so a caller that wants a single call has to
// cancel the counter.
TEST_F(WidgetTest, TheCounterShowsCountAndLimitAndCallsBackFromTheLimitOn) {
    Label* label = nullptr;
    auto* counter = Widget<MissionCollision>("Collisions", label);
    int calls = 0;
    counter->StartMissionCollision(5, [&] { ++calls; });
    EXPECT_EQ(label->text(), "0 / 5");
    EXPECT_TRUE(counter->hasStarted);
    for (int i = 1; i <= 4; ++i) counter->UpdateCollisionCounter();
    EXPECT_EQ(label->text(), "4 / 5");
    EXPECT_EQ(calls, 0);
    counter->UpdateCollisionCounter();
    EXPECT_EQ(label->text(), "5 / 5");
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(counter->hasStarted);
    // Not cancelled: a hit past the limit calls again.
    counter->UpdateCollisionCounter();
    EXPECT_EQ(label->text(), "6 / 5");
    EXPECT_EQ(calls, 2);
    counter->CancelCollisionCounter();
    // Cancelling has dropped the callback, so this hit, though past the limit, leaves calls at 2.
    counter->UpdateCollisionCounter();
    EXPECT_EQ(calls, 2);

    // A new start counts from 0 again.
    counter->StartMissionCollision(2, [&] { calls += 10; });
    EXPECT_EQ(label->text(), "0 / 2");
    counter->UpdateCollisionCounter();
    counter->UpdateCollisionCounter();
    // The earlier 2 plus a single 10: of the two hits only the second reaches the new limit, and
    // the old callback is gone.
    EXPECT_EQ(calls, 12);
}

namespace {

// Puts a real player car on the ground and a started counter beside it, to test which collisions
// reach the count. Hits come either from Hit, with an exact speed, or from driving the car through
// the physics.
class CollisionFilterTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        platform::PhysicsWorld::Get();
        ASSERT_NE(Content::Instantiate("cars/TestGround"), nullptr);
        car = VehicleManager::Get().Spawn("cars/Car01", {0.f, 0.6f, 0.f}, Quat(1.f, 0.f, 0.f, 0.f),
                                          VehicleManager::SpawnMode::Player);
        // A fatal failure in SetUp keeps the test body from running, which is why the tests use
        // car without a null check.
        ASSERT_NE(car, nullptr);
        // Sets bits 9 and 0, a mask of 513. Layer 12 is left out, so hits on it must be ignored at
        // any speed.
        car->SetDamageLayerMask((1u << kDamaging) | (1u << 0));
        counter = Widget<MissionCollision>("Collisions", label);
        counter->StartMissionCollision(50, nullptr);
    }
    // The player car's collision notification, as the controller raises it.
    void Hit(int layer, const Vec3& relativeVelocity) {
        // Each hit gets a new object, so one case cannot affect the next through the thing it
        // struck. Only the object and the relative velocity are filled in; the other collision
        // fields keep their defaults.
        GameObject* other = GameObject::Create("Other");
        other->SetLayer(layer);
        platform::Collision c;
        c.gameObject = other;
        c.relativeVelocity = relativeVelocity;
        // Raised directly, without a physics step, so the impact speed is exactly the one given
        // and the limit can be tested to a tenth.
        VehicleManager::Get().playerCollision(*car, c);
    }
    static constexpr int kDamaging = 9;
    static constexpr int kHarmless = 12;
    VehicleController* car = nullptr;
    MissionCollision* counter = nullptr;
    Label* label = nullptr;
};

}  // namespace

// The speed is the length of the whole vector, whatever its direction: (2, 2, 1) gives the root of
// 9, exactly 3, and counts; (1.7, 1.7, 1.6) gives the root of 8.34, about 2.89, and does not.
// Layer and speed must both pass.
TEST_F(CollisionFilterTest, OnlyHitsOnDamageLayersAtThreeMetresASecondOrMoreCount) {
    struct Case {
        int layer;
        Vec3 velocity;
        bool counts;
    } cases[] = {
        {kDamaging, {2.9f, 0.f, 0.f}, false},
        {kDamaging, {3.f, 0.f, 0.f}, true},
        {kDamaging, {0.f, 0.f, -3.f}, true},
        {kDamaging, {2.f, 2.f, 1.f}, true},          // |v| = 3 across axes
        {kDamaging, {1.7f, 1.7f, 1.6f}, false},      // |v| < 3
        {kHarmless, {300.f, 0.f, 0.f}, false},
        {0, {12.f, 0.f, 0.f}, true},
    };
    int expected = 0;
    for (const Case& c : cases) {
        Hit(c.layer, c.velocity);
        // The count is not reset between cases, so expected accumulates too, adding 1 for true and
        // 0 for false, and ends at 4.
        expected += c.counts;
        EXPECT_EQ(counter->collisionCount, expected)
            << "layer " << c.layer << " speed " << glm::length(c.velocity);
    }
}

// A hit taken while hidden is lost, not queued: after Show the next one makes the count 1, not 2.
TEST_F(CollisionFilterTest, AHiddenCounterHearsNothing) {
    counter->Hide();
    Hit(kDamaging, {10.f, 0.f, 0.f});
    EXPECT_EQ(counter->collisionCount, 0);
    counter->Show();
    Hit(kDamaging, {10.f, 0.f, 0.f});
    EXPECT_EQ(counter->collisionCount, 1);
    EXPECT_EQ(label->text(), "1 / 50");
}

TEST_F(CollisionFilterTest, DrivingIntoAWallCountsAndCreepingIntoItDoesNot) {
    auto wall = [](float z) {
        GameObject* go = GameObject::Create("Wall");
        go->SetLayer(kDamaging);
        go->transform().SetPosition({0.f, 1.f, z});
        // 12 wide, 2 high and 1 deep, centred at y = 1, so it stands on y = 0 and its near face is
        // half a unit before z, at -13.5.
        go->AddComponent<platform::BoxCollider>()->SetSize({12.f, 2.f, 1.f});
    };
    wall(-14.f);  // the car faces -Z
    car->SetInputSource(VehicleController::InputSource::Script);
    car->SetCanControl(true);
    car->StartEngine();
    // Stops at the first counted hit; the bound of 600 steps turns a car that never arrives into a
    // failed check instead of a hang.
    for (int i = 0; i < 600 && counter->collisionCount == 0; ++i) {
        car->SetInput(platform::VehicleInput{1.f, 0.f, 0.f, false, false});
        world->Frame(Time::fixedDeltaTime());
    }
    EXPECT_GE(counter->collisionCount, 1) << "a hit at " << car->speed() << " km/h";

    // Back off, then roll against it at walking pace.
    car->Transport({0.f, 0.6f, -11.5f}, Quat(1.f, 0.f, 0.f, 0.f));
    // Read after the car has been moved, so that only hits from the slow approach can change the
    // result.
    const int before = counter->collisionCount;
    for (int i = 0; i < 300; ++i) {
        // The throttle is cut at 4 km/h, about 1.1 m/s, well under the 3 m/s a hit needs to count.
        const float throttle = car->speed() < 4.f ? 0.15f : 0.f;
        car->SetInput(platform::VehicleInput{throttle, 0.f, 0.f, false, false});
        world->Frame(Time::fixedDeltaTime());
    }
    EXPECT_EQ(counter->collisionCount, before);
}

namespace {

// A flat square of road, 100 m a side, and a separate island 40 m past it.
class GuidelineTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // The first four corners are the road, x and z from -50 to 50; the last four are the
        // island, x from 90 to 110. They share no corner, so no path can join them.
        std::vector<Vec3> v = {{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50},
                               {90, 0, -10},  {110, 0, -10}, {110, 0, 10}, {90, 0, 10}};
        // Wound so that each triangle's normal points up: for 0, 2, 1 the cross product of the two
        // edges from corner 0 lies along +Y.
        std::vector<uint32_t> idx = {0, 2, 1, 0, 3, 2, 4, 6, 5, 4, 7, 6};
        ASSERT_TRUE(mesh.Build(v, idx)) << mesh.error();
        platform::NavMesh::SetActive(&mesh);

        GameObject* carGo = GameObject::CreateDormant("PlayerCar");
        car = carGo->AddComponent<VehicleController>();  // stays dormant: only its place matters
        VehicleManager::Get().SetPlayerVehicle(car);

        GameObject* target = Content::Instantiate("missions/RoadGuideline", Vec3(30.f, 0.f, 30.f),
                                                  Quat(1.f, 0.f, 0.f, 0.f));
        ASSERT_NE(target, nullptr);
        guide = target->GetComponent<RoadGuideline>();
        line = target->GetComponent<platform::LineRenderer>();
        ASSERT_NE(guide, nullptr);
        ASSERT_NE(line, nullptr);
        // With no lift the line lies at the height of the path, so its ends can be compared with
        // positions at y = 0.
        guide->lift = 0.f;
    }
    void TearDown() override {
        // The active mesh is a pointer to this fixture's member, so it is cleared before the
        // member is destroyed, and before the world goes.
        platform::NavMesh::SetActive(nullptr);
        WidgetTest::TearDown();
    }
    platform::NavMesh mesh;
    VehicleController* car = nullptr;
    RoadGuideline* guide = nullptr;
    platform::LineRenderer* line = nullptr;
};

}  // namespace

// No frame has been stepped at this point, so the agent must exist with these values as soon as
// the prefab has been instantiated.
TEST_F(GuidelineTest, ItsAgentIsSetUpToPlanOnly) {
    const platform::NavAgent* agent = guide->navigator.Get();
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->Radius(), 1.f);
    EXPECT_EQ(agent->Height(), 1.f);
    EXPECT_EQ(agent->Speed(), 1.f);
    EXPECT_EQ(agent->AngularSpeed(), 100000.f);
    EXPECT_EQ(agent->Acceleration(), 100000.f);
    EXPECT_EQ(agent->AvoidancePriority(), 0);
}

TEST_F(GuidelineTest, TheLineRunsFromTheCarToTheTargetAndKeepsItsShapeWithoutAWay) {
    car->transform().SetPosition({-30.f, 0.f, -20.f});
    Frames(1);
    // Also guards the unsigned positionCount() - 1 below, which would wrap round on an empty line.
    ASSERT_GE(line->positionCount(), 2u);
    EXPECT_LT(glm::distance(line->GetPosition(0), Vec3(-30.f, 0.f, -20.f)), 0.5f);
    EXPECT_LT(glm::distance(line->GetPosition(line->positionCount() - 1), Vec3(30.f, 0.f, 30.f)), 0.5f);

    // The car moves: the line follows.
    car->transform().SetPosition({20.f, 0.f, -40.f});
    Frames(1);
    EXPECT_LT(glm::distance(line->GetPosition(0), Vec3(20.f, 0.f, -40.f)), 0.5f);
    const std::vector<Vec3> before = line->positions();

    // Off the mesh, or on the island with no way across: no path, no change.
    for (Vec3 p : {Vec3(0.f, 0.f, 400.f), Vec3(100.f, 0.f, 0.f)}) {
        car->transform().SetPosition(p);
        // Several frames, so a later attempt at a path cannot clear or shorten the line either.
        // The points are compared exactly with the copy taken above.
        Frames(3);
        EXPECT_EQ(line->positions(), before) << p.x << ", " << p.z;
    }

    // Without a player car the line stays as well.
    VehicleManager::Get().SetPlayerVehicle(nullptr);
    Frames(2);
    EXPECT_EQ(line->positions(), before);
}

TEST_F(GuidelineTest, TheArrowsScrollAlongTheLineAtOneTextureLengthASecond) {
    car->transform().SetPosition({-30.f, 0.f, -20.f});
    const platform::Vec2 start = line->material.TextureOffset();
    Frames(15);
    const platform::Vec2 after = line->material.TextureOffset();
    EXPECT_FLOAT_EQ(after.x, start.x);
    // 15 frames are 0.25 s, and the offset falls by 1 a second along y. It follows game time, so
    // at scale 0 it stands still.
    EXPECT_NEAR(after.y, start.y - 0.25f, 1e-4f);
    Time::SetTimeScale(0.f);
    Frames(15);
    EXPECT_NEAR(line->material.TextureOffset().y, after.y, 1e-6f);
}

TEST_F(WidgetTest, TheSpeedLevelsComeInOrderWithRisingTargets) {
    // Capturing starts before the prefab is loaded, so errors logged while loading are counted as
    // well.
    platform::LogCapture log;
    GameObject* go = Content::Instantiate("missions/SpeedMission");
    ASSERT_NE(go, nullptr);
    SpeedMission* speed = go->GetComponent<SpeedMission>();
    ASSERT_EQ(SpeedMission::Instance.Get(), speed);
    const auto& levels = speed->SpeedLevels();
    ASSERT_GE(levels.size(), 5u);
    // Starting from 0 also requires the first target to be above 0; each later one must exceed the
    // one before it.
    float lastTarget = 0.f;
    for (size_t i = 0; i < levels.size(); ++i) {
        const SpeedCaptureMission* l = levels[i].Get();
        ASSERT_NE(l, nullptr) << i;
        // Levels count from 1 while the list counts from 0, so the order of the list is part of
        // the data.
        EXPECT_EQ(l->level, static_cast<int>(i) + 1);
        EXPECT_GT(l->targetSpeed, lastTarget);
        EXPECT_GT(l->rewardedCash, 0);
        lastTarget = l->targetSpeed;
    }
    EXPECT_EQ(log.CountErrors(), 0);

    SpeedCaptureMission blank;
    EXPECT_EQ(blank.level, 0);
    EXPECT_EQ(blank.targetSpeed, 0.f);
    EXPECT_EQ(blank.rewardedCash, 0);
}

TEST_F(WidgetTest, ACourseRootNamesItsStartPositions) {
    platform::LogCapture log;
    // The component names "Course/A" and "Course/B" before the children appear in the document, so
    // the paths can only be resolved once the whole tree has been built.
    const nlohmann::json doc = nlohmann::json::parse(R"({"objects": [
        {"name": "Course", "components": [{"type": "MissionPlatform", "StartPositions": ["Course/A", "Course/B"]}],
         "children": [{"name": "A", "position": [1, 0, 2]}, {"name": "B", "position": [3, 0, 4]}]}]})");
    ASSERT_TRUE(Content::BuildScene(doc, "course.json"));
    auto* course = GameObject::Find("Course")->GetComponent<MissionPlatform>();
    ASSERT_EQ(course->StartPositions.size(), 2u);
    // Index 1 must be B at (3, 0, 4): the list keeps the order in which the paths are written.
    EXPECT_EQ(course->StartPositions[1]->position(), Vec3(3.f, 0.f, 4.f));
    EXPECT_EQ(log.CountErrors(), 0);
}
