// The health indicator and the wrecked-car dialog from the shipped
// templates, with the player's car on the test ground; the dialog answered
// by taps.
#include <gtest/gtest.h>

#include "../HudFixture.h"
#include "game/driving/health/DamageRules.h"
#include "game/driving/health/HpUI.h"
#include "game/driving/health/SeriouslyDamagedUI.h"
#include "game/driving/police/PoliceCommander.h"
#include "game/progress/GameConstants.h"
#include "platform/bus/Bus.h"
#include "platform/content/SceneManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/vehicle/VehicleDamage.h"

using namespace game;
using platform::Color;
using platform::GameObject;

namespace {

// Compares red, green and blue only; alpha is not checked. The tolerance of 0.02 allows for a
// shade read a frame before or after its exact end.
void ExpectColor(const Color& got, const Color& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.02f) << what;
    EXPECT_NEAR(got.y, want.y, 0.02f) << what;
    EXPECT_NEAR(got.z, want.z, 0.02f) << what;
}

// Brings up the player's car, its damage component and the HUD with its health display, and stops
// the test if one is missing. Input comes from pad, but only after DrivesWithThePad has been
// called, so tests that open the dialog call it before WreckAndPressGas.
class HealthTest : public test::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        car = SpawnPlayer();
        ASSERT_NE(car, nullptr);
        damage = car->GetComponent<platform::VehicleDamage>();
        ASSERT_NE(damage, nullptr);
        ASSERT_NE(MakeHud(), nullptr);
        hp = FindHp();
        ASSERT_NE(hp, nullptr);
    }
    // Searches all scenes and keeps the first match. With no match it returns null, which SetUp
    // turns into a failure.
    static HpUI* FindHp() {
        HpUI* found = nullptr;
        platform::World::Current().ForEachScene([&](platform::Scene& s) {
            for (const auto& go : s.objects())
                if (!found) found = go->GetComponentInChildren<HpUI>(true);
        });
        return found;
    }
    SeriouslyDamagedUI* MakeDialog() {
        // A fatal gtest assertion needs a function returning void, so a missing template is
        // reported as null and the caller asserts on it.
        if (!platform::Content::Instantiate("ui/SeriouslyDamagedUI")) return nullptr;
        world->Step(1, kFrame);
        return SeriouslyDamagedUI::Instance();
    }
    // Wrecked, shown long enough, and then a touch of the gas.
    void WreckAndPressGas() {
        damage->SetHealth(0);
        // The wreck is shown for wreckPreviewDelay before input can open the dialog, so the gas
        // comes 0.1 s after that.
        Seconds(damage->wreckPreviewDelay + 0.1f);
        pad = {};
        pad.throttle = 1.f;
        world->Step(2, kFrame);
        // Lets go of the gas again. Input left on would open the dialog anew right after a test
        // closes it.
        pad = {};
        world->Step(1, kFrame);
    }
    void DrivesWithThePad() {
        // Reads pad at the time of each call, so a test steers the car simply by changing the
        // field.
        platform::VehicleManager::Get().SetPlayerInput([this] { return pad; });
    }

    platform::VehicleController* car = nullptr;
    platform::VehicleDamage* damage = nullptr;
    HpUI* hp = nullptr;
    platform::VehicleInput pad;
};

}  // namespace

TEST_F(HealthTest, TheNumberAndTheRepairButtonFollowTheCar) {
    struct Case {
        int hp;
        bool button;
    };
    // 76 and 75 stand on either side of the limit: the repair button appears at 75 and stays down
    // to 0. No frame runs between setting the health and the checks, so the display must change at
    // once.
    const Case cases[] = {{100, false}, {76, false}, {75, true}, {1, true}, {0, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.hp);
        damage->SetHealth(k.hp);
        EXPECT_EQ(hp->hpTxt->text(), std::to_string(k.hp));
        EXPECT_EQ(hp->repairBttnGO->activeSelf(), k.button);
        EXPECT_TRUE(log.Has("New HP system: " + std::to_string(k.hp)));
    }
}

TEST_F(HealthTest, TheBodyShadesToDamageThenToItsHealthColourAndResetsAtFull) {
    hp->UpdateWheel(2);
    ExpectColor(hp->wheelIcon[2]->color(), hp->damageColor, "a lost wheel");
    damage->SetHealth(50);
    // The shading has two stages, first to the damage colour by 0.4 s and then to the colour for
    // the health by 0.7 s. Steps of 0.01 s let the checks land close to the end of each stage.
    Seconds(0.4f, 0.01f);
    ExpectColor(hp->bodyIcon->color(), hp->damageColor, "after 0.4 s");
    Seconds(0.31f, 0.01f);
    // Red is the share lost and green the share left: health 50 gives (0.5, 0.5, 0), and health 20
    // below gives (0.8, 0.2, 0).
    ExpectColor(hp->bodyIcon->color(), Color(0.5f, 0.5f, 0.f, 1.f), "after 0.7 s");
    // The shading runs on real time: a paused game shades too.
    platform::Time::SetTimeScale(0.f);
    damage->SetHealth(20);
    Seconds(0.75f, 0.01f);
    ExpectColor(hp->bodyIcon->color(), Color(0.8f, 0.2f, 0.f, 1.f), "paused");
    platform::Time::SetTimeScale(1.f);
    ExpectColor(hp->wheelIcon[2]->color(), hp->damageColor, "wheels stay lost until full health");
    damage->SetHealth(100);
    // No time passes after the health is set to 100, so the reset skips the shading and also
    // brings back the lost wheel.
    for (const auto& icon : hp->wheelIcon) ExpectColor(icon->color(), hp->normalColor, "wheel at full health");
    ExpectColor(hp->bodyIcon->color(), hp->normalColor, "body at full health");
}

TEST_F(HealthTest, AWreckOpensThePausingDialogAtTheCataloguePrice) {
    SeriouslyDamagedUI* ui = MakeDialog();
    ASSERT_NE(ui, nullptr);
    EXPECT_FALSE(ui->IsTransition());
    DrivesWithThePad();
    WreckAndPressGas();
    ASSERT_TRUE(ui->IsTransition());
    EXPECT_EQ(platform::Time::timeScale(), 0.f);
    EXPECT_EQ(ui->cost, CarInforMonitor::Instance()->GetRepairCost(1, 0.f));
    EXPECT_GT(ui->cost, 0);
    EXPECT_EQ(ui->priceTxt->text(), std::to_string(ui->cost));
    EXPECT_FALSE(ui->canvasGroup->interactable()) << "still sliding in";
    // The dialog has set the time scale to 0, so the slide must run on real time. Its buttons work
    // only once it has arrived.
    Seconds(0.25f);
    EXPECT_TRUE(ui->canvasGroup->interactable());
    EXPECT_NEAR(ui->panel->anchoredPosition().y, SeriouslyDamagedUI::kShownY, 0.5f);
}

TEST_F(HealthTest, RepairForMoneyNeedsThePriceAndLeavesTheRest) {
    SeriouslyDamagedUI* ui = MakeDialog();
    ASSERT_NE(ui, nullptr);
    DrivesWithThePad();
    WreckAndPressGas();
    Seconds(0.25f);
    const int price = ui->cost;
    // One below the price and then exactly the price test the limit from both sides. The exact
    // amount is enough and leaves 0.
    UserProgress::SetMoney(price - 1);
    Tap(*ui->moneyButton);
    EXPECT_TRUE(ui->IsTransition()) << "one short: nothing happens";
    EXPECT_EQ(damage->Health(), 0);
    EXPECT_EQ(UserProgress::Money(), price - 1);

    UserProgress::SetMoney(price);
    Tap(*ui->moneyButton);
    EXPECT_EQ(UserProgress::Money(), 0);
    EXPECT_EQ(damage->Health(), 100);
    // The repair must reach the saved health as well as the car, or the two would disagree.
    EXPECT_EQ(UserProgress::GetHP(1), 100);
    EXPECT_EQ(platform::Time::timeScale(), 1.f);
    EXPECT_TRUE(car->canControl());
    // Game speed and control come back right at the tap, but the dialog counts as open until it
    // has slid out.
    Seconds(0.25f);
    EXPECT_FALSE(ui->IsTransition());
}

TEST_F(HealthTest, ClosingLeavesTheWreckAndTheNextInputOpensItAgain) {
    SeriouslyDamagedUI* ui = MakeDialog();
    ASSERT_NE(ui, nullptr);
    DrivesWithThePad();
    WreckAndPressGas();
    Seconds(0.25f);
    Tap(*ui->closeButton);
    EXPECT_EQ(platform::Time::timeScale(), 1.f);
    Seconds(0.25f);
    EXPECT_FALSE(ui->IsTransition());
    EXPECT_EQ(damage->Health(), 0);
    // Steering instead of gas shows that the throttle is not the only input that opens the dialog.
    pad.steer = 1.f;
    world->Step(2, kFrame);
    EXPECT_TRUE(ui->IsTransition());
    Seconds(0.25f);
    Tap(*ui->freeButton);
    EXPECT_EQ(damage->Health(), 100);
}

TEST_F(HealthTest, ARepairDuringAChaseEndsItWithoutPay) {
    SeriouslyDamagedUI* ui = MakeDialog();
    ASSERT_NE(ui, nullptr);
    auto* police = GameObject::Create("PoliceCommander")->AddComponent<PoliceCommander>();
    // Gives the commander a frame to start before the chase event is broadcast.
    world->Step(1, kFrame);
    // From a balance of zero, a reward for the escape would show up straight away.
    UserProgress::SetMoney(0);
    platform::Bus::Broadcast(GameConstants::CHASE_PLAYER_EVENT, true);
    ASSERT_TRUE(police->IsAlert());
    DrivesWithThePad();
    WreckAndPressGas();
    Seconds(0.25f);
    Tap(*ui->freeButton);
    EXPECT_FALSE(police->IsAlert());
    // Leaves three seconds for a late reward to arrive before the balance and the count of paid
    // escapes are checked.
    Seconds(3.f);
    EXPECT_EQ(UserProgress::Money(), 0);
    EXPECT_EQ(police->escapesPaid(), 0);
}

TEST_F(HealthTest, HitsCostNothingInTheGarage) {
    EXPECT_TRUE(DamageRules::CanTakeDamage());
    EXPECT_TRUE(damage->canTakeDamage) << "the game's rule is on every catalogue car";
    test::ContentDir content("garage-hits");
    // The scene holds no objects, so the changed answer can come only from which scene is loaded.
    // The car and its damage component are not used after the load, since they may go with the old
    // scene.
    content.Write("scenes/GarageScene.json", R"({"objects": []})");
    ASSERT_TRUE(platform::SceneManager::LoadSceneNow("GarageScene"));
    EXPECT_FALSE(DamageRules::CanTakeDamage());
}
