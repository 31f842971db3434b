/*
 * Checks the garage's detail panels and shop cards against a small catalogue of four made-up cars.
 * The fixture puts that catalogue in place of the shared CarInforMonitor, instantiates the garage
 * screen in a fresh world and finds the car panel in it. Tests hand catalogue entries to a panel
 * or card and read back texts, colours and active flags. UserProgress is the state both sides
 * share, so ownership, steps and money are written before the call that redraws a widget.
 */
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/garage/DetailCarInfoUI.h"
#include "game/garage/DetailLazangInfoUI.h"
#include "game/garage/LazangShopItemUI.h"
#include "game/garage/PaintShopItemUI.h"
#include "game/garage/ShopItemCarUI.h"
#include "game/support/GameTestSupport.h"
#include "platform/content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace game::test {
namespace {

using nlohmann::json;

// The price of a step is what it costs to leave it for the next one, so the last step of a ladder
// carries 0. With {120, 300}, {140, 500}, {165, 0} a car at 140 pays 500 to reach 165.
json Ladder(std::initializer_list<std::pair<float, int>> steps) {
    json l = json::array();
    for (auto [value, price] : steps) l.push_back({{"value", value}, {"price", price}});
    return l;
}

// Car n of class n - 1 (C, B, A, S). Car 3's speed ladder has three steps
// (120, 140, 165 at 300 and 500); its ladders have 3, 4, 3 and 2 steps.
// Car 4 has one-step ladders.
json PanelCatalogue() {
    json cars = json::array();
    for (int id = 1; id <= 4; ++id) {
        // Car 4 has nothing to buy although its class is the highest, which separates what a panel
        // takes from the class from what it takes from the ladder.
        const bool single = id == 4;
        cars.push_back({{"id", id},
                        {"moduleName", "Car " + std::to_string(id)},
                        {"price", 1000 * id},
                        {"carType", id - 1},
                        {"rimInfos", {{{"id", 1}}, {{"id", 2}, {"price", 300}}}},
                        {"paintInfos",
                         {{{"id", 1}, {"namedColors", {{{"name", "Body"}, {"color", "#ff0000"}}}}},
                          {{"id", 2}, {"price", 200}, {"namedColors", {{{"name", "Body"}, {"color", "#00ff00"}}}}}}},
                        {"speeds", single ? Ladder({{90, 0}}) : Ladder({{120, 300}, {140, 500}, {165, 0}})},
                        {"accelerateions",
                         single ? Ladder({{0, 0}}) : Ladder({{0, 100}, {50, 100}, {90, 100}, {120, 0}})},
                        {"handlings", single ? Ladder({{30, 0}}) : Ladder({{30, 100}, {33, 100}, {36, 0}})},
                        {"nitros", single ? Ladder({{2, 0}}) : Ladder({{2.f, 100}, {2.5f, 0}})}});
    }
    return {{"type", "CarInforMonitor"}, {"carInfos", cars}};
}

// Keeps the world that the screen lives in; screen and panel are plain pointers that hold only
// until TearDown resets the world.
class GaragePanelsTest : public ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        CarInforMonitor::SetInstance(CatalogueFrom(PanelCatalogue()));
        world = std::make_unique<platform::World>();
        // The shipped screen, never run: the panels are driven directly.
        screen = platform::Content::Instantiate("ui/Garage");
        ASSERT_NE(screen, nullptr);
        panel = screen->transform().Find("SafeArea/CarPanel")->gameObject().GetComponent<DetailCarInfoUI>();
        ASSERT_NE(panel, nullptr);
    }
    void TearDown() override {
        world.reset();
        ProgressTest::TearDown();
    }
    // Dereferences the lookup at once, so id has to be one of the catalogue's 1 to 4.
    static const CarInfo& Car(int id) { return *CarInforMonitor::Instance()->FindCar(id); }
    // Looks at the object's own flag and not at its parents', so a widget counts as shown even
    // inside a hidden panel. An unset reference counts as not shown.
    static bool Shown(const platform::Ref<platform::GameObject>& go) { return go && go->activeSelf(); }
    static bool Shown(const platform::Ref<platform::Button>& b) { return b && b->gameObject().activeSelf(); }
    static int Lit(const std::vector<platform::Ref<platform::GameObject>>& bars) {
        int n = 0;
        for (const auto& b : bars) n += b->activeSelf() ? 1 : 0;
        return n;
    }
    // A bar sits inside its slot: the parent's flag tells whether the slot is there, and the bar's
    // own flag, counted by Lit, whether it is filled.
    static int Slots(const std::vector<platform::Ref<platform::GameObject>>& bars) {
        int n = 0;
        for (const auto& b : bars) n += b->transform().parent()->gameObject().activeSelf() ? 1 : 0;
        return n;
    }
    template <class Card>
    Card* MakeCard(const char* templateName) {
        platform::GameObject* go = platform::Content::Instantiate(templateName);
        return go ? go->GetComponent<Card>() : nullptr;
    }

    std::unique_ptr<platform::World> world;
    platform::GameObject* screen = nullptr;
    DetailCarInfoUI* panel = nullptr;
};

}  // namespace

// The 8 in the stage text is the number of upgrades car 3's ladders offer, one fewer than the
// steps of each: 2 + 3 + 2 + 1. The speed bonus is the gain of the next step, 140 - 120 = 20.
TEST_F(GaragePanelsTest, ACarNotOwnedShowsItsPriceAndLocksAndOffersNoUpgrade) {
    UserProgress::SetMoney(100000);
    panel->UpdateInfo(Car(3));
    EXPECT_FALSE(Shown(panel->useBttn));
    EXPECT_TRUE(Shown(panel->unlockBttn));
    EXPECT_EQ(panel->priceTxt->text(), "3000");
    EXPECT_EQ(panel->carNameTxt->text(), "Car 3");
    EXPECT_EQ(panel->carTyeTxt->text(), "A");
    EXPECT_EQ(panel->currentStageTxt->text(), "Stage 0/8");
    for (auto* icon :
         {&panel->maxSpeedIcon, &panel->maxAccelerationIcon, &panel->maxHandlingIcon, &panel->maxNitroIcon})
        EXPECT_TRUE(Shown(*icon));
    for (auto* b : {&panel->speedUpgradeBttn, &panel->accelerationUpgradeBttn, &panel->handlingUpgradeBttn,
                    &panel->nitroUpgradeBttn})
        EXPECT_FALSE(Shown(*b));
    EXPECT_EQ(Lit(panel->speedProcessArr) + Lit(panel->nitroProcessArr), 0);
    EXPECT_EQ(panel->currentSpeedTxt->text(), "120.0");
    EXPECT_EQ(panel->bonusSpeedTxt->text(), "20.0");
    // Not owned: an upgrade bought from code changes nothing either.
    EXPECT_FALSE(panel->BuyUpgrade(UpgradeKind::Speed));
    EXPECT_EQ(UserProgress::Money(), 100000);
    EXPECT_EQ(UserProgress::GetVehicleUnlockedSpeed(3), 0);
}

// Stars are carType + 1 and slots one more than that, so class A (carType 2) has 3 stars and 4
// slots. The ladder's length plays no part: car 3's nitro has two steps and car 4's ladders one,
// yet their rows show 4 and 5 slots.
TEST_F(GaragePanelsTest, TheClassGivesTheStarsAndTheBarSlotsOfEveryRow) {
    struct Case {
        int car;
        const char* letter;
        int stars, slots;
    };
    for (const Case c : {Case{1, "C", 1, 2}, Case{2, "B", 2, 3}, Case{3, "A", 3, 4}, Case{4, "S", 4, 5}}) {
        panel->UpdateInfo(Car(c.car));
        int stars = 0;
        for (const auto& s : panel->startArr) stars += s->activeSelf() ? 1 : 0;
        EXPECT_EQ(panel->carTyeTxt->text(), c.letter);
        EXPECT_EQ(stars, c.stars) << c.letter;
        for (auto* bars : {&panel->speedProcessArr, &panel->accelerationProcessArr, &panel->handlingProcessArr,
                           &panel->nitroProcessArr})
            EXPECT_EQ(Slots(*bars), c.slots) << c.letter;
    }
}

TEST_F(GaragePanelsTest, AnUpgradeIsBoughtStepByStepUpToTheLastOne) {
    UserProgress::SetVehicleUnlocked(3, true);
    // The speed step is written directly, without a purchase, so the stored stage stays 0. Index 1
    // is the 140 step: the gain is 165 - 140 = 25 and the price 500.
    UserProgress::SetVehicleUnlockedSpeed(3, 1);
    UserProgress::SetMoney(499);
    panel->UpdateInfo(Car(3));
    EXPECT_FALSE(Shown(panel->maxSpeedIcon));
    EXPECT_EQ(panel->currentSpeedTxt->text(), "140.0");
    EXPECT_EQ(panel->bonusSpeedTxt->text(), "25.0");
    EXPECT_EQ(panel->upgradeSpeedPriceTxt->text(), "500");
    EXPECT_EQ(Lit(panel->speedProcessArr), 1);
    EXPECT_TRUE(panel->speedProcessArr[0]->activeSelf());
    ASSERT_TRUE(Shown(panel->speedUpgradeBttn));

    panel->speedUpgradeBttn->Press();  // one money short
    EXPECT_EQ(UserProgress::Money(), 499);
    EXPECT_EQ(UserProgress::GetVehicleUnlockedSpeed(3), 1);
    EXPECT_EQ(UserProgress::GetVehicleStage(3), 0);

    UserProgress::SetMoney(500);
    panel->speedUpgradeBttn->Press();
    EXPECT_EQ(UserProgress::Money(), 0);
    EXPECT_EQ(UserProgress::GetVehicleUnlockedSpeed(3), 2);
    // The stage counts the purchase and not the steps: speed is now at 2, one of them set by hand,
    // and the stage is 1.
    EXPECT_EQ(UserProgress::GetVehicleStage(3), 1);
    EXPECT_EQ(panel->currentStageTxt->text(), "Stage 1/8");
    EXPECT_EQ(panel->currentSpeedTxt->text(), "165.0");
    // At index 2 there is no next step, so the max label takes over from the gain and the button
    // goes away.
    EXPECT_TRUE(Shown(panel->maxSpeedTxtGO));
    EXPECT_EQ(panel->bonusSpeedTxt->text(), "");
    EXPECT_FALSE(Shown(panel->speedUpgradeBttn));
    EXPECT_EQ(Lit(panel->speedProcessArr), 2);
    // The last step is never passed, whoever asks.
    UserProgress::SetMoney(100000);
    EXPECT_FALSE(panel->BuyUpgrade(UpgradeKind::Speed));
    EXPECT_EQ(UserProgress::GetVehicleUnlockedSpeed(3), 2);
    EXPECT_EQ(UserProgress::Money(), 100000);
}

TEST_F(GaragePanelsTest, AOneStepLadderShowsTheMaxLabelAndNoUpgrade) {
    // One step per ladder leaves 0 upgrades in total, hence 0/0, and owning the car makes no
    // difference to it.
    for (bool owned : {false, true}) {
        UserProgress::SetVehicleUnlocked(4, owned);
        panel->UpdateInfo(Car(4));
        EXPECT_TRUE(Shown(panel->maxSpeedTxtGO)) << owned;
        EXPECT_FALSE(Shown(panel->speedUpgradeBttn)) << owned;
        EXPECT_EQ(panel->currentStageTxt->text(), "Stage 0/0");
    }
}

TEST_F(GaragePanelsTest, TheRimPanelShowsOwnershipForItsCar) {
    auto* rims = screen->transform().Find("SafeArea/RimPanel")->gameObject().GetComponent<DetailLazangInfoUI>();
    ASSERT_NE(rims, nullptr);
    UserProgress::SetRimUnlocked(3, 2, true);
    // Ownership of a rim is stored per car, so CarId has to be set before UpdateInfo reads it. Rim
    // 2 is unlocked for car 3 only, and the price text stays 300 in both cases.
    for (int car : {2, 3}) {
        rims->CarId = car;
        rims->UpdateInfo(*Car(car).FindRim(2));
        EXPECT_EQ(Shown(rims->useBttn), car == 3) << car;
        EXPECT_EQ(Shown(rims->unlockBttn), car != 3) << car;
        EXPECT_EQ(rims->priceTxt->text(), "300");
    }
    // Refresh redraws what the panel last showed, here rim 2 of car 3, without being handed the
    // entry again.
    rims->Refresh();
    EXPECT_TRUE(Shown(rims->useBttn));
    EXPECT_FALSE(Shown(rims->unlockBttn));
}

TEST_F(GaragePanelsTest, CardsShowOwnershipPerCarAsColourOrSilhouette) {
    const platform::Color black(0.f, 0.f, 0.f, 1.f);
    auto* paint1 = MakeCard<PaintShopItemUI>("ui/GaragePaintCard");
    auto* paint2 = MakeCard<PaintShopItemUI>("ui/GaragePaintCard");
    ASSERT_TRUE(paint1 && paint2);
    // Init looks up ownership for CarId, so the ID goes in first. Paint 1 is unlocked though
    // nothing was bought, while paint 2 starts locked.
    paint1->CarId = paint2->CarId = 2;
    paint1->Init(*Car(2).FindPaint(1));
    paint2->Init(*Car(2).FindPaint(2));
    EXPECT_FALSE(paint1->lockIcon->activeSelf());
    EXPECT_EQ(paint1->previewIcon->color(), platform::Color(1.f, 0.f, 0.f, 1.f));  // the paint's swatch
    EXPECT_TRUE(paint2->lockIcon->activeSelf());
    EXPECT_EQ(paint2->previewIcon->color(), black);

    UserProgress::SetRimUnlocked(3, 2, true);
    for (int car : {2, 3}) {
        auto* rim = MakeCard<LazangShopItemUI>("ui/GarageRimCard");
        rim->CarId = car;
        rim->Init(*Car(car).FindRim(2));
        EXPECT_EQ(rim->lockIcon->activeSelf(), car == 2) << car;
    }

    auto* car = MakeCard<ShopItemCarUI>("ui/GarageCarCard");
    car->Init(Car(4));
    EXPECT_EQ(car->carTypeTxt->text(), "S");
    EXPECT_EQ(car->previewIcon->color(), black);
    // The argument means owned, not locked: true hides the lock icon and lifts the black
    // silhouette. Car 4 is still not unlocked in UserProgress here, so the call goes by its
    // argument alone.
    car->SetLock(true);  // after a purchase, without a new Init
    EXPECT_FALSE(car->lockIcon->activeSelf());
    EXPECT_EQ(car->previewIcon->color(), platform::Color(1.f));
}

TEST_F(GaragePanelsTest, SelectingACardGrowsItShrinksThePreviousOneAndReportsItsId) {
    platform::GameObject* list = platform::GameObject::Create("List");
    auto* group = list->AddComponent<platform::ToggleGroup>();
    std::vector<ShopItemCarUI*> cards;
    std::vector<int> heard;
    for (int id : {1, 2}) {
        auto* card = MakeCard<ShopItemCarUI>("ui/GarageCarCard");
        card->transform().SetParent(&list->transform());
        card->toggle()->SetGroup(group);
        card->Init(Car(id));
        card->AddListener([&heard](int i) { heard.push_back(i); });
        cards.push_back(card);
    }
    cards[0]->Select();
    cards[1]->Select();
    // One report per selection: the first card losing its selection adds no entry, otherwise there
    // would be three.
    EXPECT_EQ(heard, (std::vector<int>{1, 2}));
    EXPECT_FLOAT_EQ(cards[1]->transform().localScale().x, 1.2f);
    EXPECT_FLOAT_EQ(cards[0]->transform().localScale().x, 1.f);
    EXPECT_FALSE(cards[0]->toggle()->isOn());
    cards[1]->ClearListener();  // a reused card hears nothing of its old owner
    cards[0]->Select();
    cards[1]->Select();
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 1}));
}

}  // namespace game::test
