// The free-ride rewards in the shipped content: the city's gates and cash
// props with the real player's car driving through them, a handbrake turn
// of a real car, and the bonus pool and its dialog living on from the boot
// scene.
#include <string>

#include "content/ContentFixture.h"
#include "game/driving/rewards/BonusFreeRewardManager.h"
#include "game/driving/rewards/BonusFreeRewardUI.h"
#include "game/driving/rewards/Cash.h"
#include "game/driving/rewards/InteractCurrency.h"
#include "game/driving/rewards/ReceiveFreeReward.h"
#include "game/driving/rewards/RewardType.h"
#include "game/driving/rewards/SpeedCapture.h"
#include "game/progress/UserProgress.h"
#include "platform/content/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleInput.h"

using namespace content_test;
using namespace platform;
using game::UserProgress;

namespace {

// Finds an object in the active scene by path. The first part names a root and the rest is looked
// up below it: "SpeedGates/SpeedGate_01" finds the root "SpeedGates", then its "SpeedGate_01". A
// path without a slash returns the root itself. The result is null when either step finds nothing.
GameObject* At(const std::string& path) {
    const size_t slash = path.find('/');
    GameObject* root = World::Current().ActiveScene().FindRoot(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    Transform* t = root->transform().Find(path.substr(slash + 1));
    return t ? &t->gameObject() : nullptr;
}

// Each comparison yields a bool that adds 0 or 1, so the result is the number of captured lines
// with that prefix.
int LinesStartingWith(const LogCapture& log, std::string_view start) {
    int n = 0;
    for (const auto& l : log.Lines()) n += l.text.starts_with(start);
    return n;
}

// The World is a member, so it already exists when SetUp runs and during the test body.
class FreeRideContent : public ContentTest {
protected:
    void TearDown() override {
        // The World goes first, so the scene's objects are destroyed before the base class drops
        // the catalogue instance.
        world.reset();
        ContentTest::TearDown();
    }
    std::unique_ptr<World> world = std::make_unique<World>();
};

}  // namespace

TEST_F(FreeRideContent, ThePlayersCarPaysAtTheCitysGatesAndCashProps) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("GameScene"));
    for (int i = 1; i <= 8; ++i) {
        const std::string gate = "SpeedGates/SpeedGate_0" + std::to_string(i);
        auto* capture = At(gate)->GetComponent<game::SpeedCapture>();
        ASSERT_NE(capture, nullptr) << gate;
        EXPECT_EQ(capture->rewardType, game::RewardType::SPEED_EXEED) << gate;
    }
    for (int i = 1; i <= 60; ++i) {
        // Pads the number to two digits to match the names in the scene: 7 gives "Cash_07", 12
        // gives "Cash_12".
        const std::string cash = "CashProps/Cash_" + std::string(i < 10 ? "0" : "") + std::to_string(i);
        EXPECT_TRUE(At(cash)->GetComponent<game::Cash>() && At(cash)->GetComponent<game::InteractCurrency>()) << cash;
    }
    world->Step(30);
    VehicleController* car = VehicleManager::Get().playerVehicle();
    ASSERT_NE(car, nullptr);
    auto* receiver = car->GetComponent<game::ReceiveFreeReward>();
    ASSERT_NE(receiver, nullptr);
    EXPECT_EQ(receiver->Car(), car);
    EXPECT_EQ(receiver->speedMission.size(), 10u) << "the city's speed levels, there before the car";

    // Through the first gate at about 110 km/h, heading east.
    LogCapture log;
    // The car starts 14 m short of the gate, facing along +x. At 31 m/s, which is 111.6 km/h, it
    // needs about 0.45 s or 27 frames to get there, so the 60 frames below take it through.
    const Vec3 gate = At("SpeedGates/SpeedGate_01")->transform().position();
    car->Transport(gate + Vec3(-14.f, 0.6f, 0.f), LookRotation(Vec3(1.f, 0.f, 0.f)));
    world->Step(2);
    // Set after the move and two frames of settling, so the car reaches the gate with this speed
    // without having to accelerate.
    car->rigidbody()->SetVelocity(Vec3(31.f, 0.f, 0.f));
    world->Step(60);
    EXPECT_EQ(LinesStartingWith(log, "Free ride: speed capture "), 1) << "one pass, two body boxes";
    EXPECT_TRUE(log.Contains(" of 60 km/h, pays 100"));
    EXPECT_EQ(UserProgress::SpeedMissionLevel(), 2);
    GameObject* speedMessage = At("RewardMessages/SpeedMessage/Message");
    ASSERT_NE(speedMessage, nullptr);
    EXPECT_TRUE(speedMessage->activeSelf());

    // Onto a cash prop.
    GameObject* cash = At("CashProps/Cash_01");
    car->Transport(cash->transform().position() + Vec3(0.f, -0.4f, 0.f), LookRotation(Vec3(1.f, 0.f, 0.f)));
    world->Step(10);
    EXPECT_FALSE(cash->activeSelf());
    EXPECT_GE(LinesStartingWith(log, "Free ride: cash +10"), 1);
    EXPECT_TRUE(At("RewardMessages/CashMessage/Message")->activeSelf());
    // The count is taken again after this wait, so a second pickup that comes late would show up
    // as well.
    world->Step(140);  // the gate's cash flies to the money panel first
    EXPECT_EQ(LinesStartingWith(log, "Free ride: cash +10"), 1) << "traffic picks up nothing";
    // The gate's 100 and the prop's 10. The sum is checked last because the gate's share arrives
    // only once its cash has landed.
    EXPECT_EQ(UserProgress::Money(), 100 + 10);
}

TEST_F(FreeRideContent, AHandbrakeTurnInARealCarIsADriftThatPaysThePlayerOnly) {
    ASSERT_NE(Content::Instantiate("cars/TestGround"), nullptr);
    // The slide by the player's car pays; the same slide by a car that is
    // not the player's (a police car in a chase) earns nothing more.
    int paid = 0;
    // The player's car goes first, so by the time the other car slides there is already money and
    // a best drift on record, and both must stay exactly as they were.
    for (const auto mode : {VehicleManager::SpawnMode::Player, VehicleManager::SpawnMode::Shown}) {
        const bool players = mode == VehicleManager::SpawnMode::Player;
        SCOPED_TRACE(players ? "the player's car" : "another car");
        // The two runs start 40 m apart, as the player's car is still in the world during the
        // second.
        VehicleController* car = VehicleManager::Get().Spawn("cars/Car01", {players ? 20.f : -20.f, 0.6f, 0.f},
                                                             Quat(1.f, 0.f, 0.f, 0.f), mode);
        ASSERT_NE(car, nullptr);
        car->SetCanControl(true);
        car->StartEngine();
        // Both cars take their input from the script, so the same calls below give them the same
        // manoeuvre.
        car->SetInputSource(VehicleController::InputSource::Script);
        LogCapture log;
        // Sets the input again before each frame, at 60 frames to the second: 1.5 seconds is 90
        // frames.
        auto drive = [&](float seconds, VehicleInput in) {
            for (int i = 0; i < static_cast<int>(seconds * 60.f); ++i) {
                car->SetInput(in);
                world->Step(1);
            }
        };
        // Six seconds of run-up at full throttle, one second of full steering with the handbrake,
        // 1.5 seconds of sliding on under part throttle, then three seconds straight and off the
        // throttle, so the drift has ended before the results are read. That is 11.5 seconds, or
        // 690 frames.
        drive(6.f, {1.f, 0.f, 0.f, false, false});
        drive(1.f, {0.f, 0.f, 1.f, true, false});
        drive(1.5f, {0.4f, 0.f, 1.f, false, false});
        drive(3.f, {0.f, 1.f, 0.f, false, false});
        if (!players) {
            // One number serves for both checks, because the player's run has shown that the money
            // equals the best drift.
            EXPECT_EQ(UserProgress::Money(), paid);
            EXPECT_EQ(UserProgress::BestDriftDistanceRecorder(), paid);
            GameObject::DestroyImmediate(&car->gameObject());
            continue;
        }
        EXPECT_TRUE(log.Has("Free ride: Car01 starts drifting"));
        const int best = UserProgress::BestDriftDistanceRecorder();
        EXPECT_GE(best, 5);
        // The same number appears twice because a drift pays one unit of money per metre: a new
        // best of 37 m pays 37.
        EXPECT_TRUE(log.Has(fmt::format("Free ride: drift {} m, new best, pays {}", best, best))) << best;
        EXPECT_EQ(UserProgress::Money(), best) << "no effects or HUD here: paid at once";
        paid = best;
    }
}

// SplashScene has to be loaded first, since the pool and dialog are expected to come from it. The
// pointers taken there are then compared after the switch to GameScene, which tells survivors from
// fresh copies.
TEST_F(FreeRideContent, TheBonusPoolAndItsDialogComeWithTheBootSceneAndStay) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("SplashScene"));
    game::BonusFreeRewardManager* pool = game::BonusFreeRewardManager::Instance();
    game::BonusFreeRewardUI* dialog = game::BonusFreeRewardUI::Instance();
    ASSERT_TRUE(pool && dialog);
    // Put in before the scene change, so finding 40 afterwards shows that the pool kept its
    // contents as well as its identity.
    pool->AddBonusReward(40);
    ASSERT_TRUE(SceneManager::LoadSceneNow("GameScene"));
    world->Step(2);
    EXPECT_EQ(game::BonusFreeRewardManager::Instance(), pool);
    EXPECT_EQ(game::BonusFreeRewardUI::Instance(), dialog);
    EXPECT_EQ(pool->GetTotalReward(), 40);
    // A waiting reward alone must not open the dialog when the city loads.
    EXPECT_FALSE(dialog->isOpen());
}
