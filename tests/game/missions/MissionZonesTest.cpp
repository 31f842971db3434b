// Mission zones: the offer, the accept behind the loading screen, the level
// and course choice, the start, the limits and the ways a mission fails.
#include <regex>
#include <set>
#include <string>

#include "game/flow/GameSceneControl.h"
#include "game/missions/MissionCollision.h"
#include "game/missions/MissionFixture.h"
#include "game/missions/MissionPlatform.h"
#include "game/missions/MissionTimer.h"
#include "game/missions/MissionWorker.h"
#include "game/missions/checkers/BaseMissionChecker.h"
#include "game/missions/screens/FailMissionUI.h"
#include "game/missions/zones/JumpMissionActivator.h"
#include "game/missions/zones/ParkingMissionActivator.h"
#include "game/missions/zones/RampMissionActivator.h"
#include "game/missions/zones/TrialMissionActivator.h"
#include "game/progress/GameConstants.h"
#include "platform/bus/Bus.h"
#include "platform/ui/Label.h"

using namespace game;
using game::test::MissionTest;
using platform::Vec3;

namespace {

// Returns the name of the course the zone has built, or an empty string when there is none, so a
// missing course shows up as a failed name comparison instead of a null access.
std::string CourseOf(const CourseMissionActivator& zone) {
    const MissionPlatform* p = zone.platform.Get();
    return p ? p->gameObject().name() : std::string();
}

}  // namespace

// The level is padded to two digits, so 9 gives 09 while 10 stays as it is; the name has to match
// the course content exactly.
TEST(MissionCourseName, IsThePrefixAndTheTwoDigitLevel) {
    struct Case {
        const char* prefix;
        int level;
        const char* name;
    } cases[] = {{"Level_Trial_", 1, "Level_Trial_01"},
                 {"Parking_", 9, "Parking_09"},
                 {"Parking_", 10, "Parking_10"},
                 {"Level_Trial_", 15, "Level_Trial_15"}};
    for (const Case& c : cases) EXPECT_EQ(CourseMissionActivator::CourseName(c.prefix, c.level), c.name);
}

// Up to 15 the choice is the stored level itself; 16 means all are finished and a level from 1 to
// 15 is drawn. With even draws, the chance that 600 of them miss any one level is far below one in
// a billion, so the count of 15 is a stable check.
TEST(MissionLevelChoice, PlaysTheStoredLevelUpToFifteenThenAnyLevel) {
    EXPECT_EQ(CourseMissionActivator::ChooseLevel(1), 1);
    EXPECT_EQ(CourseMissionActivator::ChooseLevel(15), 15);
    std::set<int> drawn;
    for (int i = 0; i < 600; ++i) {
        const int level = CourseMissionActivator::ChooseLevel(16);
        ASSERT_GE(level, 1);
        ASSERT_LE(level, 15);
        drawn.insert(level);
    }
    EXPECT_EQ(drawn.size(), 15u);
}

// Follows one mission from trigger to failure on the real screens. Each wait moves the sequence
// into its next phase, so the waits depend on one another and on the lengths of the loading screen
// and the banner.
TEST_F(MissionTest, AcceptingBuildsTheStoredLevelBehindTheLoadingScreenThenTheBannerThenTheClock) {
    ASSERT_NE(platform::Content::Instantiate("ui/LevelLoader"), nullptr);
    UserProgress::SetParkingMissionLevel(3);
    auto* zone = MakeZone<ParkingMissionActivator>("ParkingMission");
    auto* other = MakeZone<TrialMissionActivator>("TrialMission", {50.f, 0.f, 0.f});
    zone->OnTriggerEnter(CarCollider());
    ASSERT_TRUE(MissionInvitationUI::IsShowing());
    EXPECT_EQ(invitation->textLabel->text(), zone->mission->missionDescription);
    Seconds(0.5f);
    Tap(*invitation->okButton);
    EXPECT_EQ(UserProgress::PlayingMode(), PlayingMode::MissionMode);
    EXPECT_EQ(controller->ActiveMission(), zone->mission.Get());
    EXPECT_EQ(controller->MissionWorker(), car->GetComponent<MissionWorker>());

    // The course is already built 0.2 s after the tap, while the loading screen is still up.
    Seconds(0.2f);
    EXPECT_EQ(CourseOf(*zone), "Parking_03");
    ASSERT_TRUE(zone->checker);
    EXPECT_TRUE(zone->checker->increaseLevel) << "the newest level is played";
    EXPECT_FALSE(zone->checker->stopCheck);
    // Accepting closes the other zones too, not only the one entered, so no second offer can
    // appear during a mission.
    EXPECT_FALSE(zone->gameObject().activeSelf());
    EXPECT_FALSE(other->gameObject().activeSelf());
    EXPECT_TRUE(hud->quitMissionGO->activeSelf());
    EXPECT_TRUE(hud->missionCollision->gameObject().activeInHierarchy());

    Seconds(2.2f);  // the loading screen has gone: the banner
    // The car is held and the clock waits until the banner has finished, so reading it costs the
    // player no time.
    EXPECT_FALSE(car->canControl());
    EXPECT_FALSE(hud->missionTimer->hasStarted);
    Seconds(4.f);
    EXPECT_TRUE(car->canControl());
    ASSERT_TRUE(hud->missionTimer->hasStarted);
    // More than 59 s left shows that the clock started less than a second ago, after the banner
    // and not at the tap.
    EXPECT_GT(hud->missionTimer->elapsedTime, 59.f);
    EXPECT_EQ(hud->missionCollision->numberTxt->text(), "0 / 5");

    // The fifth knock fails the mission with time on the clock.
    for (int i = 0; i < 4; ++i) hud->CountCollison();
    // Four knocks make 4 of 5, one short of the limit.
    EXPECT_FALSE(Up(hud->missionFailUI.Get()));
    hud->CountCollison();
    EXPECT_TRUE(Up(hud->missionFailUI.Get()));
    // The failure also stops the win checker and the clock, so the mission cannot be won, or
    // failed again by time, behind the fail screen.
    EXPECT_TRUE(zone->checker->stopCheck);
    EXPECT_FALSE(hud->missionTimer->hasStarted);
    EXPECT_TRUE(car->invulnerable());
    EXPECT_TRUE(car->autoBalance());
    EXPECT_FALSE(car->canControl());
}

// Skips the trigger, the offer and the loading screen and calls the steps directly. The order
// matters: the level is chosen before the course is built from it, and the message that leads to
// the clock comes last.
TEST_F(MissionTest, TheClockRunningOutFailsTheMission) {
    UserProgress::SetTrialMissionLevel(15);
    auto* zone = MakeZone<TrialMissionActivator>("TrialMission");
    controller->ResignMission(zone->mission.Get(), car->GetComponent<MissionWorker>());
    zone->GetMissionLevel();
    zone->PrepairMission();
    EXPECT_EQ(CourseOf(*zone), "Level_Trial_15");
    zone->ShowMissionMessage();
    Seconds(4.f);
    ASSERT_TRUE(hud->missionTimer->hasStarted);
    // The two waits bracket the expiry: the mission is still running 59 s after the check above
    // and has failed by 60.5 s.
    Seconds(59.f);
    EXPECT_FALSE(Up(hud->missionFailUI.Get()));
    Seconds(1.5f);
    EXPECT_TRUE(Up(hud->missionFailUI.Get()));
    // A failed mission shows half of the mission's total as its reward.
    EXPECT_EQ(hud->missionFailUI->rewardAmount, zone->mission->Total() / 2);
}

TEST_F(MissionTest, PastTheLastLevelAnyLevelIsBuiltAndNoWinRaisesTheStoredLevel) {
    UserProgress::SetParkingMissionLevel(16);
    auto* zone = MakeZone<ParkingMissionActivator>("ParkingMission");
    std::set<std::string> built;
    for (int i = 0; i < 12; ++i) {
        // Removes the course of the previous round before the next is chosen and built.
        zone->CleanUpEnvironment();
        zone->GetMissionLevel();
        zone->PrepairMission();
        world->Step(1, kFrame);
        const std::string name = CourseOf(*zone);
        // Accepts 01 to 15 only; 00 or the stored 16 would fail the match.
        ASSERT_TRUE(std::regex_match(name, std::regex("Parking_(0[1-9]|1[0-5])"))) << name;
        built.insert(name);
        ASSERT_TRUE(zone->checker);
        EXPECT_FALSE(zone->checker->increaseLevel);
    }
    // With even draws, twelve rounds yield three or fewer different courses only about twice in a
    // million runs, so this shows that the level is drawn anew each time.
    EXPECT_GT(built.size(), 3u);
}

TEST_F(MissionTest, TheCarStartsOneUnitAboveTheStartFacingItsWay) {
    auto* zone = MakeZone<TrialMissionActivator>("TrialMission");
    zone->GetMissionLevel();
    zone->PrepairMission();
    platform::Transform& start = *zone->spawnLocation;
    // Switched on beforehand so that the check below proves SetPlayerLocation switches it off.
    car->SetInvulnerable(true);
    zone->SetPlayerLocation();
    EXPECT_LT(glm::length(car->transform().position() - (start.position() + Vec3(0.f, 1.f, 0.f))), 1e-3f);
    // A quaternion and its negative describe the same rotation, hence the absolute value; close to
    // 1 means the same facing.
    EXPECT_GT(std::abs(glm::dot(car->transform().rotation(), start.rotation())), 0.9999f);
    EXPECT_FALSE(car->invulnerable());
    EXPECT_FALSE(car->autoBalance());

    // The driving scene's restart button, in mission mode, puts it back there.
    UserProgress::SetPlayingMode(PlayingMode::MissionMode);
    controller->ResignMission(zone->mission.Get(), car->GetComponent<MissionWorker>());
    // Gives the car, placed one unit above the start, time to drop, so the final check cannot pass
    // merely because it never moved.
    Seconds(2.f);
    GameSceneControl control;
    control.RestartScene();
    EXPECT_LT(glm::length(car->transform().position() - (start.position() + Vec3(0.f, 1.f, 0.f))), 1e-3f);
}

// The same collider enters the same zone twice, so only the broadcast flag can explain the
// different result. The offer comes back without the zone being rebuilt.
TEST_F(MissionTest, AChaseAlertClosesTheZoneUntilItEnds) {
    auto* zone = MakeZone<ParkingMissionActivator>("ParkingMission");
    platform::Bus::Broadcast(GameConstants::CHASE_PLAYER_EVENT, true);
    zone->OnTriggerEnter(CarCollider());
    EXPECT_FALSE(MissionInvitationUI::IsShowing());
    platform::Bus::Broadcast(GameConstants::CHASE_PLAYER_EVENT, false);
    zone->OnTriggerEnter(CarCollider());
    EXPECT_TRUE(MissionInvitationUI::IsShowing());
}

TEST_F(MissionTest, DecliningChangesNothing) {
    auto* zone = MakeZone<ParkingMissionActivator>("ParkingMission");
    zone->OnTriggerEnter(CarCollider());
    Seconds(0.5f);
    Tap(*invitation->cancelButton);
    // Longer than the 2.4 s in which an accepted mission builds its course and clears the loading
    // screen, so a late start would be noticed.
    Seconds(3.f);
    EXPECT_EQ(UserProgress::PlayingMode(), PlayingMode::OpenWorldMode);
    EXPECT_EQ(controller->ActiveMission(), nullptr);
    EXPECT_TRUE(zone->gameObject().activeSelf());
    EXPECT_FALSE(zone->platform);
}

TEST_F(MissionTest, TheRampAlwaysBuildsItsOneCourseAndAJumpZoneItsOwnLevel) {
    UserProgress::SetRampingMissionLevel(4);
    auto* ramp = MakeZone<RampMissionActivator>("MegaRampMission");
    ramp->GetMissionLevel();
    ramp->PrepairMission();
    // Stored level 4 does not alter the course: the ramp has a single one, and it starts from the
    // first position.
    EXPECT_EQ(CourseOf(*ramp), "Level_MegaRamp_01");
    EXPECT_EQ(ramp->spawnLocation.Get(), ramp->platform->StartPositions[0].Get());
    ASSERT_TRUE(ramp->checker);
    EXPECT_FALSE(ramp->checker->increaseLevel) << "only the first win raises it";
    ramp->CleanUpEnvironment();
    UserProgress::SetRampingMissionLevel(1);
    // GetMissionLevel is not called again, so PrepairMission itself must read the stored level to
    // decide whether a win raises it.
    ramp->PrepairMission();
    EXPECT_TRUE(ramp->checker->increaseLevel);

    auto* jump = MakeZone<JumpMissionActivator>("JumpMission_3");
    // A jump zone carries its level in its own field, and GetMissionLevel must leave it alone.
    // Level 3 then uses the start position at index 2.
    jump->currentLevel = 3;
    jump->GetMissionLevel();
    jump->PrepairMission();
    EXPECT_EQ(CourseOf(*jump), "Level_Jump_03");
    EXPECT_EQ(jump->currentLevel, 3);
    EXPECT_EQ(jump->spawnLocation.Get(), jump->platform->StartPositions[2].Get());
}
