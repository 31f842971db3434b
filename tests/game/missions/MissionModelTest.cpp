/*
 * Checks the mission records on their own, the shipped mission assets, and the controller that
 * ties missions, zones and the worker together. The record tests need no world, while the
 * controller tests write three small missions to a content folder of their own and build zones
 * round them. Lookups go by mission id through the controller's lists, in list order. The running
 * mission and its worker are kept by the controller, and the worker reads and changes them through
 * its live instance, so most of these tests act on one object and check the other.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/missions/zones/MissionActivator.h"
#include "game/missions/MissionController.h"
#include "game/missions/MissionKinds.h"
#include "game/missions/MissionWorker.h"
#include "game/support/GameTestSupport.h"
#include "platform/content/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/minimap/MinimapIcon.h"

using namespace game;
using platform::AssetRef;
using platform::GameObject;
using platform::World;

namespace {

// Checks a default-built record of kind M. The totals follow from the defaults: 100 + 40 = 140,
// and 140 x 2 = 280. The trace names the kind, since the same lines run for each of them.
template <class M>
void ExpectDefaults(const char* kind) {
    M m;
    SCOPED_TRACE(kind);
    EXPECT_STREQ(m.TypeName(), kind);
    EXPECT_EQ(m.id, 1);
    EXPECT_EQ(m.missionName, "mission name");
    EXPECT_EQ(m.missionDescription, "mission description");
    EXPECT_EQ(m.Description(), "mission description");
    EXPECT_EQ(m.reward, 100);
    EXPECT_EQ(m.bonus, 40);
    EXPECT_EQ(m.multiply, 2);
    EXPECT_EQ(m.Total(), 140);
    EXPECT_EQ(m.AfterTotal(), 280);
    // The four hooks throw on a plain record, so code that holds a mission must not call them
    // expecting a harmless default.
    EXPECT_THROW(m.Active(), NotImplementedError);
    EXPECT_THROW(m.Deactive(), NotImplementedError);
    EXPECT_THROW(m.Execute(), NotImplementedError);
    EXPECT_THROW(m.IsMissionCompleted(), NotImplementedError);
}

}  // namespace

TEST(MissionRecords, EveryKindStartsWithTheDefaultsAndRefusesTheHooks) {
    ExpectDefaults<JumpMission>("JumpMission");
    ExpectDefaults<Parking>("Parking");
    ExpectDefaults<Ramping>("Ramping");
    ExpectDefaults<TrialMission>("TrialMission");
    ExpectDefaults<RacingMission>("RacingMission");
    EXPECT_EQ(Ramping().prefixRampingPlatformName, "Level_MegaRamp_01");
}

TEST(MissionRecords, TotalsFollowTheFieldsAndWrapLikeThirtyTwoBitIntegers) {
    // The multiplier applies to the sum, not to the reward alone: (-50 + 20) x 2 = -60. 2147483647
    // + 1 wraps to the lowest int, written as -2147483647 - 1 because 2147483648 does not fit an
    // int literal. 2^30 x 4 is 2^32, whose low 32 bits are 0.
    struct Case {
        int reward, bonus, multiply, total, afterTotal;
    } cases[] = {
        {500, 200, 2, 700, 1400},
        {0, 0, 3, 0, 0},
        {-50, 20, 2, -30, -60},
        {2147483647, 1, 1, -2147483647 - 1, -2147483647 - 1},
        {1 << 30, 0, 4, 1 << 30, 0},
    };
    for (const Case& c : cases) {
        TrialMission m;
        m.reward = c.reward, m.bonus = c.bonus, m.multiply = c.multiply;
        EXPECT_EQ(m.Total(), c.total) << c.reward << " + " << c.bonus;
        EXPECT_EQ(m.AfterTotal(), c.afterTotal) << c.multiply << " x " << c.total;
    }
}

TEST(MissionRecords, TheCityHasOneMissionPerZoneWithDistinctIdsAndTheRampAsMissionOne) {
    // Captures the log before the first asset is loaded, so that the error count at the end covers
    // every load in this test.
    platform::LogCapture log;
    const std::vector<std::pair<std::string, std::string>> assets = {
        {"missions/MegaRampMission", "Ramping"},  {"missions/ParkingMission", "Parking"},
        {"missions/TrialMission", "TrialMission"}, {"missions/JumpMission_1", "JumpMission"},
        {"missions/JumpMission_2", "JumpMission"}, {"missions/JumpMission_3", "JumpMission"},
    };
    // insert reports false in `second` when the id is already there, which catches two assets
    // sharing an id. Lookups by id return only the first match, so a repeated id would hide the
    // later mission.
    std::set<int> ids;
    for (const auto& [name, kind] : assets) {
        auto m = platform::Assets::Get<Mission>(name);
        ASSERT_NE(m, nullptr) << name;
        EXPECT_STREQ(m->TypeName(), kind.c_str()) << name;
        EXPECT_TRUE(ids.insert(m->id).second) << name << " repeats id " << m->id;
        EXPECT_FALSE(m->missionName.empty()) << name;
        EXPECT_FALSE(m->Description().empty()) << name;
        EXPECT_GT(m->Total(), 0) << name;
        // With a multiplier of at least 2 and a total above 0, the multiplied payment is worth
        // more than the plain one.
        EXPECT_GE(m->multiply, 2) << name;
    }
    auto ramp = platform::Assets::Get<Ramping>("missions/MegaRampMission");
    ASSERT_NE(ramp, nullptr);
    EXPECT_EQ(ramp->id, 1);
    EXPECT_EQ(ramp->prefixRampingPlatformName, "Level_MegaRamp_01");
    EXPECT_EQ(log.CountErrors(), 0);
}

namespace {

// Zones and missions of the test's own content folder.
class ControllerTest : public ::testing::Test {
protected:
    // "a" and "b" share id 7 on purpose, so that a lookup has two candidates and the list order
    // decides. The files are written in the constructor, before SetUp names them in the pool.
    ControllerTest() : content_("mission-controller") {
        WriteMission("a", 7, "first seven");
        WriteMission("b", 7, "second seven");
        WriteMission("c", 9, "nine");
    }
    // Writes only the type, id and title. The fields left out keep the record's defaults, which is
    // why a loaded mission still answers "mission description".
    void WriteMission(const std::string& name, int id, const std::string& title) const {
        content_.Write("missions/" + name + ".json", R"({"type": "JumpMission", "id": )" + std::to_string(id) +
                                                         R"(, "missionName": ")" + title + R"("})");
    }
    void SetUp() override {
        GameObject* go = GameObject::Create("MissionController");
        controller = go->AddComponent<MissionController>();
        // The order a, b, c is part of the fixture: GetMission(7) has to meet "a" first.
        for (const char* name : {"a", "b", "c"}) controller->missionPool.emplace_back(std::string("missions/") + name);
    }
    // Adds a zone to the end of the controller's list, so the order of calls is the order of
    // lookup. The icon goes on before the activator, whose miniMapEntity then refers to it;
    // without an icon that reference stays empty.
    MissionActivator* Zone(const std::string& name, const std::string& mission, bool withIcon = true) {
        GameObject* go = GameObject::Create(name);
        if (withIcon) go->AddComponent<platform::MinimapIcon>();
        auto* zone = go->AddComponent<MissionActivator>();
        zone->mission.SetName("missions/" + mission);
        controller->missionActivators.emplace_back(zone);
        return zone;
    }
    MissionWorker* Worker() { return GameObject::Create("PlayerCar")->AddComponent<MissionWorker>(); }

    // Members are built in this order and destroyed in reverse, so the content folder exists
    // before the world and outlives it.
    test::ContentDir content_;
    World world;
    MissionController* controller = nullptr;
};

}  // namespace

TEST_F(ControllerTest, IsTheLiveInstanceOnceCreated) {
    EXPECT_EQ(MissionController::staticScript.Get(), controller);
    EXPECT_EQ(controller->ActiveMission(), nullptr);
    EXPECT_EQ(controller->MissionWorker(), nullptr);
}

TEST_F(ControllerTest, LookupsTakeTheFirstMatchInListOrder) {
    MissionActivator* first = Zone("ZoneA", "a");
    Zone("ZoneB", "b");
    MissionActivator* nine = Zone("ZoneC", "c");

    ASSERT_NE(controller->GetMission(7), nullptr);
    EXPECT_EQ(controller->GetMission(7)->missionName, "first seven");
    EXPECT_EQ(controller->GetMission(9)->missionName, "nine");
    // 1 is the default id of a record, but no mission in the pool has it, so the answer is null
    // and not the first entry.
    EXPECT_EQ(controller->GetMission(1), nullptr);

    EXPECT_EQ(controller->GetActivator(7), first);
    EXPECT_EQ(controller->GetActivator(9), nine);
    EXPECT_EQ(controller->GetActivator(3), nullptr);
}

TEST_F(ControllerTest, TheRunningMissionsZoneIsFoundOnlyWhileOneRuns) {
    Zone("ZoneA", "a");
    MissionActivator* nine = Zone("ZoneC", "c");
    EXPECT_EQ(controller->GetActivator(), nullptr);

    MissionWorker* worker = Worker();
    // Despite its name, ResignMission makes the given mission the running one and records its
    // worker. GetActivator without an id then looks for the zone of that mission.
    controller->ResignMission(controller->GetMission(9), worker);
    EXPECT_EQ(controller->GetActivator(), nine);
    // Clears the mission and the worker together, so neither can be left pointing at a finished
    // run.
    controller->CleanMission();
    EXPECT_EQ(controller->GetActivator(), nullptr);
    EXPECT_EQ(controller->MissionWorker(), nullptr);
}

TEST_F(ControllerTest, TheWorkerAcceptsAndRejectsThroughTheController) {
    MissionWorker* worker = Worker();
    game::Mission* nine = controller->GetMission(9);
    EXPECT_EQ(worker->CurrentMission(), nullptr);

    // The worker hands the mission to the controller, and its CurrentMission reads it back from
    // there.
    worker->Accept(nine);
    EXPECT_EQ(controller->ActiveMission(), nine);
    EXPECT_EQ(controller->MissionWorker(), worker);
    EXPECT_EQ(worker->CurrentMission(), nine);
    EXPECT_EQ(worker->CurrentMission()->Description(), "mission description");

    // Mission 9 is running but 7 is passed: Reject ends whatever runs and does not compare its
    // argument.
    worker->Reject(controller->GetMission(7));  // whatever it is given
    EXPECT_EQ(controller->ActiveMission(), nullptr);
    EXPECT_EQ(controller->MissionWorker(), nullptr);
    EXPECT_EQ(worker->CurrentMission(), nullptr);
}

TEST_F(ControllerTest, TheWorkerIsFoundOnTheCarsColliderObjectThroughItsInterface) {
    MissionWorker* worker = Worker();
    // The lookup names the interface, so callers can find the worker without knowing its concrete
    // class.
    EXPECT_EQ(worker->gameObject().GetComponent<IMissionWorker>(), worker);
}

TEST_F(ControllerTest, WithoutAControllerTheWorkerHasNoMissionAndIgnoresCalls) {
    MissionWorker* worker = Worker();
    // Fetched while the controller still exists, since there is nobody to ask for it afterwards.
    game::Mission* nine = controller->GetMission(9);
    // The immediate form makes staticScript empty before the next line, with no frame in between.
    GameObject::DestroyImmediate(&controller->gameObject());
    EXPECT_FALSE(MissionController::staticScript);
    worker->Accept(nine);
    EXPECT_EQ(worker->CurrentMission(), nullptr);
    worker->Reject(nullptr);
}

TEST_F(ControllerTest, HidingThenShowingLeavesEveryZoneActiveWithItsIconShown) {
    MissionActivator* open = Zone("Open", "a");
    MissionActivator* off = Zone("Off", "b");
    MissionActivator* hiddenIcon = Zone("HiddenIcon", "c");
    MissionActivator* noIcon = Zone("NoIcon", "c", false);
    // The zones start in four different states: active, inactive, icon already hidden, and no
    // icon. Hiding does not remember these, so showing brings back even the zone and the icon that
    // were off before.
    off->gameObject().SetActive(false);
    hiddenIcon->miniMapEntity->Hide();
    ASSERT_TRUE(open->miniMapEntity);
    ASSERT_FALSE(noIcon->miniMapEntity);

    controller->HideMissionActivators();
    for (MissionActivator* z : {open, off, hiddenIcon, noIcon}) {
        EXPECT_FALSE(z->gameObject().activeSelf()) << z->gameObject().name();
        if (z->miniMapEntity) {
            EXPECT_FALSE(z->miniMapEntity->IsShown()) << z->gameObject().name();
        }
    }

    controller->ShowMissionActivators();
    for (MissionActivator* z : {open, off, hiddenIcon, noIcon}) {
        EXPECT_TRUE(z->gameObject().activeSelf()) << z->gameObject().name();
        if (z->miniMapEntity) {
            EXPECT_TRUE(z->miniMapEntity->IsShown()) << z->gameObject().name();
        }
    }
}

TEST_F(ControllerTest, ZonesThatAreGoneAreSkipped) {
    MissionActivator* gone = Zone("Gone", "a");
    MissionActivator* kept = Zone("Kept", "a");
    // `gone` dangles from here on and must not be used. Its entry stays in the controller's list,
    // ahead of `kept` with the same mission, so the lookup has to step over a dead entry to reach
    // the live one.
    GameObject::DestroyImmediate(&gone->gameObject());
    EXPECT_EQ(controller->GetActivator(7), kept);
    controller->HideMissionActivators();
    EXPECT_FALSE(kept->gameObject().activeSelf());
    controller->ShowMissionActivators();
    EXPECT_TRUE(kept->gameObject().activeSelf());
}
