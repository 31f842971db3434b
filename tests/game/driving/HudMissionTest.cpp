// The HUD in and around a mission: the collision count, the quit-mission and
// back-to-garage questions, and the top bar's other buttons.
#include <string>
#include <vector>

#include "game/driving/HudFixture.h"
#include "game/flow/LevelLoader.h"
#include "game/missions/zones/MissionActivator.h"
#include "game/missions/MissionCollision.h"
#include "game/missions/MissionController.h"
#include "game/missions/MissionTimer.h"
#include "game/progress/GameConstants.h"
#include "game/progress/UserProgress.h"
#include "game/ui/SettingUI.h"
#include "platform/bus/Bus.h"
#include "platform/minimap/Minimap.h"
#include "platform/physics/Collision.h"
#include "platform/ui/Label.h"

using namespace game;
using game::test::HudTest;
using platform::GameObject;
using platform::Vec3;

namespace {

// A zone whose course removal can be seen.
class CourseZone : public MissionActivator {
public:
    // A count rather than a flag, so the quit test can demand exactly one removal and would notice
    // a second.
    int cleanUps = 0;
    void CleanUpEnvironment() override { ++cleanUps; }
};

// Holds what the tests share. `SetUp` makes the car and the HUD; the popup comes from the test
// itself, the zone and controller from `StartMission`, and they stay null until then.
class HudMissionTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // The car comes before the HUD because `MakeHud` runs a frame, and the HUD should find the
        // player's car in its first one.
        car = SpawnPlayer();
        hud = MakeHud();
        ASSERT_TRUE(car && hud);
    }
    // The hit the player's car reports, as its controller raises it.
    void Hit(float speed) {
        // No physics contact is needed: the wall exists just to be named in the report, and the
        // event is raised directly, so callers can read the count without stepping the world.
        GameObject* wall = GameObject::Create("Wall");
        platform::Collision c;
        c.gameObject = wall;
        c.relativeVelocity = Vec3(0.f, 0.f, speed);
        platform::VehicleManager::Get().playerCollision(*car, c);
    }
    // A parking mission running from a zone, as the zone sets it up.
    void StartMission() {
        GameObject* zoneObject = GameObject::Create("MissionZone");
        zone = zoneObject->AddComponent<CourseZone>();
        zone->mission.SetName("missions/ParkingMission");
        GameObject* exit = GameObject::Create("ExitPoint", &zoneObject->transform());
        // Position and heading both differ from the spawn pose (0, 0.6, 0, unrotated), so the quit
        // test can tell a real move from a car left standing.
        exit->transform().SetPosition({30.f, 0.6f, 40.f});
        exit->transform().SetRotation(glm::angleAxis(glm::radians(90.f), platform::kUp));
        zone->existLocation = &exit->transform();
        controller = GameObject::Create("MissionController")->AddComponent<MissionController>();
        controller->missionPool.emplace_back("missions/ParkingMission");
        controller->missionActivators.emplace_back(zone);
        // This call is what makes the mission active, as the assertion after it demands.
        controller->ResignMission(zone->mission.Get(), nullptr);
        ASSERT_NE(controller->ActiveMission(), nullptr);

        // From here on, state is set up that quitting has to undo: the mode, the hidden zones and
        // minimap, the quit button, the timer and counter, and the car's lost control.
        UserProgress::SetPlayingMode(PlayingMode::MissionMode);
        controller->HideMissionActivators();
        platform::Minimap::Active()->Hide();
        hud->SetQuitMissionButton(true);
        hud->ShowMissionTimer();
        hud->StartMissionTimer(60.f, [this] { ++expired; });
        hud->ShowMissionCollision();
        // Shares `expired` with the timer, so a single zero check covers both limits.
        hud->StartMissionCollision(5, [this] { ++expired; });
        car->SetCanControl(false);
        world->Step(1, kFrame);
    }
    // Opens the question with `button` and answers it once the dialog has slid in.
    void Answer(const platform::Ref<GameObject>& button, bool yes) {
        Tap(button);
        ASSERT_TRUE(popup->isOpen());
        // 0.3 s is 18 frames at 1/60 s. `Tap` reads the button's rect when called, so tapping
        // during the slide would aim at a place the button is about to leave.
        Seconds(0.3f);
        Tap(yes ? *popup->okButton : *popup->cancelButton);
    }

    platform::VehicleController* car = nullptr;
    TarmaqUI* hud = nullptr;
    // Must be assigned from `MakePopup` before `Answer` is called, which dereferences it
    // unchecked.
    YesNoPopup* popup = nullptr;
    CourseZone* zone = nullptr;
    MissionController* controller = nullptr;
    int expired = 0;
};

}  // namespace

TEST_F(HudMissionTest, CollisionsCountOnceEachAndOnlyInAMissionWithTheCounterShown) {
    // The counter is shown and started while still in the open world, so the zero below is down to
    // the playing mode alone.
    hud->ShowMissionCollision();
    hud->StartMissionCollision(5, nullptr);
    MissionCollision& counter = *hud->missionCollision;
    Hit(8.f);
    EXPECT_EQ(counter.collisionCount, 0) << "open world";

    UserProgress::SetPlayingMode(PlayingMode::MissionMode);
    Hit(8.f);
    EXPECT_EQ(counter.collisionCount, 1) << "one hit, one count";
    EXPECT_EQ(counter.numberTxt->text(), "1 / 5");
    // Hits at 8 count and one at 2.9 does not, so the speed threshold lies between them.
    Hit(2.9f);
    EXPECT_EQ(counter.collisionCount, 1) << "a soft touch";
    // Takes no speed, so the soft-touch filter plays no part: the count goes from 1 to 2.
    hud->CountCollison();
    EXPECT_EQ(counter.collisionCount, 2);

    hud->HideMissionCollision();
    Hit(8.f);
    hud->CountCollison();
    EXPECT_EQ(counter.collisionCount, 2) << "counter hidden";
    // Shown again so that the hidden frame is the one thing left to stop the count.
    hud->ShowMissionCollision();
    hud->ShowMissionUIFrame(false);
    hud->CountCollison();
    EXPECT_EQ(counter.collisionCount, 2) << "frame hidden";
}

TEST_F(HudMissionTest, QuittingPutsTheCarAtTheExitPointAndTheGameBackInTheOpenWorld) {
    popup = MakePopup();
    ASSERT_NE(popup, nullptr);
    StartMission();

    Answer(hud->quitMissionGO, false);
    EXPECT_EQ(popup->textLabel->text(), "DO YOU WANT TO QUIT MISSION !!!");
    EXPECT_TRUE(log.Has("Cancel ..."));
    EXPECT_NE(controller->ActiveMission(), nullptr);
    EXPECT_EQ(UserProgress::PlayingMode(), PlayingMode::MissionMode);
    EXPECT_TRUE(Shown(hud->quitMissionGO));

    // Gives the answered dialog time to leave before the quit button is tapped again.
    Seconds(0.3f);
    Answer(hud->quitMissionGO, true);
    EXPECT_TRUE(log.Has("Quit misson..."));
    EXPECT_EQ(UserProgress::PlayingMode(), PlayingMode::OpenWorldMode);
    EXPECT_LT(glm::distance(car->transform().position(), Vec3(30.f, 0.6f, 40.f)), 0.05f);
    // A dot product above 0.99 allows the heading to be about 8 degrees off.
    EXPECT_GT(glm::dot(car->transform().rotation() * platform::kForward,
                       glm::angleAxis(glm::radians(90.f), platform::kUp) * platform::kForward),
              0.99f);
    EXPECT_EQ(zone->cleanUps, 1);
    EXPECT_EQ(controller->ActiveMission(), nullptr);
    EXPECT_TRUE(zone->gameObject().activeSelf()) << "the zones are back";
    EXPECT_TRUE(platform::Minimap::Active()->IsShown());
    EXPECT_FALSE(Shown(hud->quitMissionGO));
    EXPECT_FALSE(Shown(hud->missionUIFrame));
    EXPECT_FALSE(hud->missionTimer->gameObject().activeSelf());
    EXPECT_FALSE(hud->missionCollision->gameObject().activeSelf());
    EXPECT_TRUE(car->canControl());
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.f);

    Seconds(1.f);
    UserProgress::SetPlayingMode(PlayingMode::MissionMode);
    hud->ShowMissionCollision();
    // Five is the limit `StartMission` set. The mode and counter are restored first because hits
    // are ignored without them.
    for (int i = 0; i < 5; ++i) hud->CountCollison();
    hud->missionTimer->Show();
    Seconds(1.f);
    EXPECT_EQ(expired, 0) << "the limits were cancelled with the mission";
}

TEST_F(HudMissionTest, BackToGarageEndsTheChaseAndLoadsTheGarage) {
    popup = MakePopup();
    ASSERT_NE(platform::Content::Instantiate("ui/LevelLoader"), nullptr);
    // Declared before the connection, so it outlives the handler that writes to it by reference.
    std::vector<bool> chase;
    const platform::Connection listening =
        platform::Bus::Listen(GameConstants::CHASE_PLAYER_EVENT, [&](bool on) { chase.push_back(on); });
    // A known starting scene, so that "no" can be seen to keep it and "yes" to change it.
    LevelLoader::SetCurrentScene(LevelLoader::GAME_SCENE);

    Answer(hud->garageGO, false);
    EXPECT_TRUE(popup->headerObject->activeSelf());
    EXPECT_EQ(popup->headerLabel->text(), "BACK TO GARAGE");
    EXPECT_EQ(popup->textLabel->text(), "DO YOU WANT BACK TO GARAGE?");
    EXPECT_TRUE(log.Has("..."));
    EXPECT_TRUE(chase.empty());
    EXPECT_EQ(LevelLoader::CurrentScene(), LevelLoader::GAME_SCENE);

    Seconds(0.3f);
    Answer(hud->garageGO, true);
    // Comparing the whole list also rules out a repeated event or a `true` sent before the
    // `false`.
    EXPECT_EQ(chase, std::vector<bool>{false});
    EXPECT_EQ(LevelLoader::CurrentScene(), LevelLoader::SHOP_SCENE);
}

TEST_F(HudMissionTest, SettingsAndShopOpenTheirScreens) {
    struct Case {
        const char* button;
        const char* line;
    } cases[] = {
        {"Settings", "Settings opened"},
        {"Shop", "Shop opened"},
    };
    ASSERT_NE(platform::Content::Instantiate("ui/ShopUI"), nullptr);
    ASSERT_NE(platform::Content::Instantiate("ui/SettingUI"), nullptr);
    Seconds(0.1f);  // their first runs close them
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The `std::string` makes this compare the characters; two `const char*` would compare
        // addresses.
        platform::Button* button = c.button == std::string("Settings") ? hud->settingBttn.Get() : hud->shopBttn.Get();
        ASSERT_NE(button, nullptr);
        Tap(*button);
        EXPECT_TRUE(log.Has(c.line));
        // The settings screen covers the HUD until it is closed.
        if (game::SettingUI* s = game::SettingUI::Instance(); s && s->isOpen()) {
            // Settings runs first, so it has to be gone before the next pass taps the shop button
            // beneath it.
            s->OnCloseButtn();
            Seconds(0.3f);
        }
    }
}
