// The checkers inside a course, with the real car standing on the test
// ground and trigger areas laid round it (or moved off it) as the test needs.
#include <vector>

#include "game/missions/MissionFixture.h"
#include "game/missions/MissionKinds.h"
#include "game/missions/MissionTimer.h"
#include "game/missions/MissionWorker.h"
#include "game/missions/checkers/PassedMissionChecker.h"
#include "game/missions/checkers/TriggerCheckingResult.h"
#include "game/missions/checkers/TriggerWaitComplete.h"
#include "game/missions/checkers/TriggerWaitGameOver.h"
#include "game/missions/checkers/TrialMissionChecker.h"
#include "game/missions/screens/FailMissionUI.h"
#include "game/missions/screens/WinMissionUI.h"
#include "game/progress/GameConstants.h"
#include "platform/bus/Bus.h"
#include "platform/core/Bounds.h"
#include "platform/ui/Label.h"

using namespace game;
using platform::Bounds;
using platform::Vec3;

namespace {

// Takes two opposite corners, so the tables and areas below can be written as minimum and maximum
// points although Bounds keeps a centre and extents.
Bounds Box(Vec3 mn, Vec3 mx) { return Bounds::FromMinMax(mn, mx); }

class CheckerTest : public game::test::MissionTest {
protected:
    void SetUp() override {
        // The base set-up has to come first: it creates the car and lets it settle for a second,
        // so the bounds measured below are those of a car at rest.
        MissionTest::SetUp();
        // The car's whole shape: the union of its colliders' bounds.
        std::vector<platform::Collider*> parts;
        car->gameObject().GetComponents<platform::Collider>(parts);
        // Starts inside out, so that the first collider replaces both corners whatever its
        // position.
        Vec3 mn(1e9f), mx(-1e9f);
        for (auto* c : parts) {
            const Bounds b = c->bounds();
            mn = glm::min(mn, b.center - b.extents);
            mx = glm::max(mx, b.center + b.extents);
        }
        carMin = mn;
        carMax = mx;
    }
    // A running mission of `mission`, as a zone starts it.
    void Run(const char* mission) {
        ref.SetName(mission);
        controller->ResignMission(ref.Get(), car->GetComponent<MissionWorker>());
        UserProgress::SetPlayingMode(PlayingMode::MissionMode);
        hud->ShowMissionTimer();
        // The callback only counts expiries. No test here steps for as long as 60 s, so timedOut
        // has to stay 0.
        hud->StartMissionTimer(60.f, [this] { ++timedOut; });
    }
    // Lays a trigger box over `b` and puts a checker of kind T on it. The collider is placed,
    // sized and made a trigger before the checker is added. `area` remembers only the latest box,
    // and that is the one MoveArea shifts.
    template <class T>
    T* Area(const Bounds& b) {
        area = platform::GameObject::Create("Area");
        area->transform().SetPosition(b.center);
        area->AddComponent<platform::BoxCollider>()->SetSize(b.size());
        area->GetComponent<platform::BoxCollider>()->SetIsTrigger(true);
        return area->AddComponent<T>();
    }
    // Moves the area and not the car, so the car stays settled and carMin and carMax stay true for
    // the whole test.
    void MoveArea(const Vec3& by) { area->transform().SetPosition(area->transform().position() + by); }
    bool WinUp() const { return Up(hud->missionWinUI.Get()); }
    bool FailUp() const { return Up(hud->missionFailUI.Get()); }

    Vec3 carMin{0.f}, carMax{0.f};
    platform::AssetRef<Mission> ref;
    platform::GameObject* area = nullptr;
    int timedOut = 0;
};

}  // namespace

// Parking compares strictly but only across the ground, while the finish accepts touching faces
// but checks height too. A car ending at z = 6 in a lot ending at z = 6 is therefore finished but
// not parked, and a roof at 3.2 under a top of 3 is parked but not finished.
TEST(MissionCheckerInside, ParkingIsStrictlyInsideOnTheGroundAndTrialInsideInAllThreeAxes) {
    const Bounds lot = Box({0, 0, 0}, {3, 3, 6});
    struct Case {
        const char* what;
        Bounds car;
        bool parked, finished;
    } cases[] = {
        {"well inside", Box({1, 0.5f, 1}, {2, 1.5f, 5}), true, true},
        {"one wheel over the side line", Box({1, 0.5f, 1}, {3.05f, 1.5f, 5}), false, false},
        {"touching the end line", Box({1, 0.5f, 1}, {2, 1.5f, 6}), false, true},
        {"the roof out of the top", Box({1, 0.5f, 1}, {2, 3.2f, 5}), true, false},
        {"below the floor", Box({1, -0.5f, 1}, {2, 1.5f, 5}), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PassedMissionChecker::InsideLot(c.car, lot), c.parked);
        EXPECT_EQ(TrialMissionChecker::InsideFinish(c.car, lot), c.finished);
    }
}

TEST_F(CheckerTest, ParkingWinsAfterFourUnbrokenSecondsWhollyInsideAndRaisesTheLevelAtOnce) {
    Run("missions/ParkingMission");
    // Starting at 5 makes the single raise visible as 6, apart from the level 1 that a fresh run
    // has.
    UserProgress::SetParkingMissionLevel(5);
    // One wheel 5 cm over the right-hand line: the hold never completes.
    auto* lot = Area<PassedMissionChecker>(Box(carMin - Vec3(0.4f, 0.5f, 0.5f), Vec3(carMax.x - 0.05f, carMax.y + 1, carMax.z + 0.5f)));
    // Twice the four-second hold, so a checker that tolerated the 5 cm overhang would have won by
    // now.
    Seconds(8.f);
    EXPECT_TRUE(lot->isWaiting);
    EXPECT_FALSE(lot->isCarOnStage);
    EXPECT_EQ(UserProgress::ParkingMissionLevel(), 5);

    // Wholly inside, leaving at 3.9 s: the count starts again on the way back in.
    MoveArea({0.3f, 0.f, 0.f});
    // The shift of 0.3 turns the side margins from 0.4 and -0.05 into 0.1 and 0.25, so the car is
    // now inside on both sides. 3.9 s stays just short of the hold.
    Seconds(3.9f);
    EXPECT_EQ(UserProgress::ParkingMissionLevel(), 5);
    MoveArea({0.f, 0.f, 50.f});
    // A short stay outside is enough to break the hold; the area then returns to exactly where it
    // was.
    Seconds(0.2f);
    MoveArea({0.f, 0.f, -50.f});
    // The car has now been inside for 3.9 + 3.8 = 7.7 s in all, so a count that merely paused
    // outside would already have won. The next 0.4 s brings the unbroken stay to 4.2 s.
    Seconds(3.8f);
    EXPECT_EQ(UserProgress::ParkingMissionLevel(), 5) << "3.8 s since it came back";
    Seconds(0.4f);
    EXPECT_EQ(UserProgress::ParkingMissionLevel(), 6) << "raised at the moment of the win";
    EXPECT_TRUE(log.Has(" Car is on the stage true"));
    EXPECT_FALSE(WinUp()) << "the win screen follows 2 s later";
    EXPECT_FALSE(hud->missionTimer->hasStarted);
    EXPECT_FALSE(car->canControl());
    // The win fell about 0.2 s before the end of the previous step, so 2.1 s more passes the
    // two-second delay of the screen.
    Seconds(2.1f);
    EXPECT_TRUE(WinUp());
    EXPECT_EQ(hud->missionWinUI->totalAmountTxt->text(), "400");
    EXPECT_EQ(timedOut, 0);
}

TEST_F(CheckerTest, AStoppedCheckerDecidesNothingEvenWithTheCarInTheLot) {
    Run("missions/ParkingMission");
    auto* lot = Area<PassedMissionChecker>(Box(carMin - Vec3(1.f), carMax + Vec3(1.f)));
    // Set before the first step, so the checker never gets a frame in which it could begin its
    // hold. The 6 s that follow would have covered the four-second hold.
    lot->stopCheck = true;  // the clock ran out
    Seconds(6.f);
    EXPECT_FALSE(WinUp());
    EXPECT_EQ(UserProgress::ParkingMissionLevel(), 1);
}

TEST_F(CheckerTest, TrialWinsAfterHalfASecondWhollyInsideHeightIncluded) {
    Run("missions/TrialMission");
    // The roof 5 cm out of the top of the finish.
    auto* finish = Area<TrialMissionChecker>(Box(carMin - Vec3(1.f, 0.5f, 1.f), Vec3(carMax.x + 1, carMax.y - 0.05f, carMax.z + 1)));
    // Six times the half second needed, so only the roof can be holding the win back.
    Seconds(3.f);
    EXPECT_FALSE(WinUp());
    EXPECT_TRUE(finish->isWaiting);
    EXPECT_EQ(UserProgress::TrialMissionLevel(), 1);
    // Lifts the top from 0.05 below the roof to 0.45 above it, and the bottom from 0.5 below the
    // car up to its lowest point. A larger lift would leave the underside outside the finish.
    MoveArea({0.f, 0.5f, 0.f});
    // 0.45 s is just short of the half second, and the next 0.2 s takes the stay to 0.65 s.
    Seconds(0.45f);
    EXPECT_EQ(UserProgress::TrialMissionLevel(), 1);
    Seconds(0.2f);
    EXPECT_EQ(UserProgress::TrialMissionLevel(), 2);
    Seconds(2.1f);
    EXPECT_TRUE(WinUp());
}

TEST_F(CheckerTest, AFailAreaStopsTheClockAtOnceAndShowsTheFailScreenFourSecondsLater) {
    Run("missions/TrialMission");
    Area<TriggerWaitGameOver>(Box(carMin - Vec3(1.f), carMax + Vec3(1.f)));
    Seconds(0.1f);
    EXPECT_FALSE(hud->missionTimer->hasStarted);
    EXPECT_FALSE(car->canControl());
    EXPECT_TRUE(car->invulnerable());
    // 0.1 + 3.7 = 3.8 s since the area was laid, just under the four seconds; the next step
    // reaches 4.2 s.
    Seconds(3.7f);
    EXPECT_FALSE(FailUp());
    Seconds(0.4f);
    EXPECT_TRUE(FailUp());
    EXPECT_EQ(timedOut, 0);
}

TEST_F(CheckerTest, TheRampFinishWinsIfTheCarIsStillInsideAfterItsWait) {
    Run("missions/MegaRampMission");
    auto* finish = Area<TriggerWaitComplete>(Box(carMin - Vec3(1.f), carMax + Vec3(1.f)));
    finish->increaseLevel = true;
    Seconds(0.1f);
    EXPECT_FALSE(hud->missionTimer->hasStarted);
    EXPECT_FALSE(car->canControl());
    Seconds(3.7f);
    EXPECT_FALSE(WinUp());
    Seconds(0.4f);
    EXPECT_TRUE(WinUp()) << "at once, no 2-s delay";
    EXPECT_EQ(UserProgress::RampingMissionLevel(), 2) << "mission 1";

    // Rolled out within the wait: nothing at all.
    hud->missionWinUI->gameObject().SetActive(false);
    // Taking the area away for 0.2 s first makes its return a fresh entry. The car is then inside
    // for 1 s of the four, and the last 5 s outlast the rest of that wait, so a late verdict would
    // show.
    MoveArea({0.f, 0.f, 60.f});
    Seconds(0.2f);
    MoveArea({0.f, 0.f, -60.f});
    Seconds(1.f);
    MoveArea({0.f, 0.f, 60.f});
    Seconds(5.f);
    EXPECT_FALSE(WinUp());
    EXPECT_FALSE(FailUp());
    EXPECT_EQ(UserProgress::RampingMissionLevel(), 2);
}

TEST_F(CheckerTest, AJumpFinishStoresOnlyABetterScore) {
    Run("missions/JumpMission_1");
    // The area starts 40 units ahead of the car, so that the first score is broadcast before the
    // car enters.
    auto* result = Area<TriggerCheckingResult>(Box(carMin + Vec3(0.f, 0.f, 40.f), carMax + Vec3(0.f, 0.f, 40.f)));
    result->levelId = 2;
    Seconds(0.1f);
    // The score has to arrive before the entry, because the finish judges the last score it heard
    // at the moment the car comes in.
    platform::Bus::Broadcast(GameConstants::JUMP_MISSION_UPDATE_SCORE, 30);
    MoveArea({0.f, 0.f, -40.f});
    Seconds(0.1f);
    EXPECT_EQ(UserProgress::GetJumpMissionHighScore(2), 30);
    EXPECT_TRUE(log.Has("Show win panel"));
    // Leaving and coming back gives a second entry, this time with 20 against the stored 30. The
    // lower score is reported as a fail and the record stays.
    MoveArea({0.f, 0.f, 40.f});
    Seconds(0.1f);
    platform::Bus::Broadcast(GameConstants::JUMP_MISSION_UPDATE_SCORE, 20);
    MoveArea({0.f, 0.f, -40.f});
    Seconds(0.1f);
    EXPECT_EQ(UserProgress::GetJumpMissionHighScore(2), 30);
    EXPECT_TRUE(log.Has("Show fail panel"));
    // The verdict of a jump shows only in the log and the stored score; neither result screen
    // opens.
    EXPECT_FALSE(WinUp());
    EXPECT_FALSE(FailUp());
}
