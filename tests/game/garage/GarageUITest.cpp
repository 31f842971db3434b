/*
 * Drives the whole garage screen through taps and keys and checks what reaches the shown car, the
 * camera, the cards and the saved progress. Garage tests call the fixture's Open, act through Tap,
 * Key or GarageUI's own methods, and let frames pass where a result needs time. Previewing, buying
 * and confirming are separate steps: a tap on a card changes the car on show, unlockBttn takes the
 * money, and useBttn stores the choice. One test skips the screen and spawns the city car straight
 * from the saved progress.
 */
#include <string>

#include "game/flow/ExtensionMethods.h"
#include "game/flow/VehicleSpawner.h"
#include "game/garage/DetailCarInfoUI.h"
#include "game/garage/DetailLazangInfoUI.h"
#include "game/garage/DetailPaintInfoUI.h"
#include "game/garage/LazangShopItemUI.h"
#include "game/garage/PaintShopItemUI.h"
#include "game/garage/ShopItemCarUI.h"
#include "game/garage/GarageFixture.h"
#include "game/services/ManagerAds.h"
#include "platform/sdk/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toggle.h"
#include "platform/vehicle/VehicleDamage.h"

namespace game::test {
namespace {

template <class Card>
Card* CardWithId(const std::vector<platform::Ref<Card>>& cards, int id) {
    // Goes by ID and not by position in the list; unset references are skipped, and null means no
    // card has that ID.
    for (const auto& c : cards)
        if (c && c->ID() == id) return c.Get();
    return nullptr;
}

// The comparison is exact, so it holds only once the scale has fully reached kFocusScale. A
// missing card counts as not focused, while Locked needs a real one.
bool Focused(const ShopItemUI* card) { return card && card->transform().localScale().x == ShopItemUI::kFocusScale; }
bool Locked(const ShopItemUI* card) { return card->lockIcon->activeSelf(); }

}  // namespace

TEST_F(GarageTest, FirstVisitOnAnEmptySaveShowsCarOneWithRimOneAndPaintOne) {
    GarageUI* g = Open();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(GarageUI::staticScript.Get(), g);
    ASSERT_EQ(g->SpawnedVehicles().size(), 8u);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->vehicleId, 1);
    EXPECT_TRUE(log.Has("active ui 1"));
    ASSERT_EQ(g->cachedCarShopItems().size(), 8u);
    for (const auto& card : g->cachedCarShopItems()) {
        EXPECT_EQ(card->toggle()->isOn(), card->ID() == 1) << card->ID();
        EXPECT_EQ(Focused(card.Get()), card->ID() == 1) << card->ID();
        EXPECT_EQ(Locked(card.Get()), card->ID() != 1) << card->ID();
    }
    // Compares addresses: the panel points at the catalogue's own entry and not at a copy.
    EXPECT_EQ(g->detailCarInfo->carInfo, &Car(1));
    EXPECT_EQ(camera->target(), Shown());
    EXPECT_EQ(camera->GetMode(), platform::VehicleCamera::Mode::ThirdPerson);
    // The money label runs to its value over time, so it is read after the run has ended.
    Seconds(0.6f);
    EXPECT_EQ(g->moneyTxt->text(), "0");

    Tap(*g->lazangToggle);
    EXPECT_EQ(g->CurrentTab(), GarageUI::Tab::Rims);
    EXPECT_EQ(g->ActiveLazangID, 1);
    EXPECT_TRUE(CardWithId(g->cachedLazangShopItems(), 1)->toggle()->isOn());
    EXPECT_TRUE(g->detailLazangInfo->gameObject().activeSelf());
    EXPECT_FALSE(g->detailCarInfo->gameObject().activeSelf());
    // The camera mode goes with the tab: third person for cars, a wheel close-up for rims, fixed
    // for paints.
    EXPECT_EQ(camera->GetMode(), platform::VehicleCamera::Mode::WheelCloseUp);

    Tap(*g->paintToggle);
    EXPECT_EQ(g->ActivePaintID, 1);
    EXPECT_TRUE(CardWithId(g->cachedPaintShopItems(), 1)->toggle()->isOn());
    for (const auto& rim : g->cachedLazangShopItems()) EXPECT_FALSE(rim->gameObject().activeSelf());
    EXPECT_EQ(camera->GetMode(), platform::VehicleCamera::Mode::Fixed);
    Tap(*g->carToggle);
    EXPECT_EQ(camera->GetMode(), platform::VehicleCamera::Mode::ThirdPerson);
}

TEST_F(GarageTest, ACarIsBoughtWithExactlyItsPriceAndNotWithOneLess) {
    const int price = Car(2).price;
    for (int money : {price, price - 1}) {
        // The fixture is taken down and set up by hand so that the second price starts from a
        // fresh save; otherwise car 2 would still be owned from the first pass. The framework's
        // own SetUp and TearDown pair up with the first and last of these calls.
        TearDown();
        SetUp();
        UserProgress::SetMoney(money);
        GarageUI* g = Open();
        ASSERT_NE(g, nullptr);
        ShopItemCarUI* card = CardWithId(g->cachedCarShopItems(), 2);
        Tap(*card);
        EXPECT_EQ(g->ActiveCarID, 2);
        EXPECT_EQ(Shown()->vehicleId, 2);
        Tap(*g->detailCarInfo->unlockBttn);
        const bool bought = money == price;
        EXPECT_EQ(UserProgress::Money(), bought ? 0 : money) << money;
        EXPECT_EQ(UserProgress::GetVehicleUnlocked(2), bought) << money;
        EXPECT_EQ(Locked(card), !bought) << money;
        EXPECT_EQ(card->previewIcon->color(), bought ? platform::Color(1.f) : platform::Color(0.f, 0.f, 0.f, 1.f));
        EXPECT_EQ(g->detailCarInfo->useBttn->gameObject().activeSelf(), bought) << money;
        EXPECT_EQ(g->detailCarInfo->speedUpgradeBttn->gameObject().activeSelf(), bought) << money;
    }
}

TEST_F(GarageTest, ConfirmedRimAndPaintAreStoredAndPreselectedWhenTheTabsOpenAgain) {
    UserProgress::SetMoney(5000);
    GarageUI* g = Open();
    ASSERT_NE(g, nullptr);
    const int rimPrice = Car(1).FindRim(3)->price, paintPrice = Car(1).FindPaint(2)->price;

    Tap(*g->lazangToggle);
    Tap(*CardWithId(g->cachedLazangShopItems(), 3));
    EXPECT_TRUE(log.Has("Selected lazang 3"));
    // wheelModel is the rim's ID minus one, so rim 3 is model 2, and it is on the car before the
    // rim is paid for.
    EXPECT_EQ(Shown()->wheelModel, 2);
    Tap(*g->detailLazangInfo->unlockBttn);
    EXPECT_TRUE(UserProgress::GetRimUnlocked(1, 3));
    EXPECT_FALSE(Locked(CardWithId(g->cachedLazangShopItems(), 3)));
    // Confirming stores the rim for the active car and leads back to the cars tab.
    Tap(*g->detailLazangInfo->useBttn);
    EXPECT_EQ(UserProgress::GetLastUsedRim(1), 3);
    EXPECT_EQ(g->CurrentTab(), GarageUI::Tab::Cars);
    EXPECT_TRUE(g->carToggle->isOn());

    Tap(*g->paintToggle);
    Tap(*CardWithId(g->cachedPaintShopItems(), 2));
    EXPECT_EQ(BodyColor(1), Car(1).FindPaint(2)->namedColors.front().color);
    Tap(*g->detailPaintInfo->unlockBttn);
    Tap(*g->detailPaintInfo->useBttn);
    EXPECT_EQ(UserProgress::GetLastUsedRim(1), 3);
    EXPECT_EQ(UserProgress::GetLastUsedPaint(1), 2);
    // The two unlocks are the only payments; confirming costs nothing.
    EXPECT_EQ(UserProgress::Money(), 5000 - rimPrice - paintPrice);

    Tap(*g->lazangToggle);
    EXPECT_EQ(g->ActiveLazangID, 3);
    EXPECT_TRUE(Focused(CardWithId(g->cachedLazangShopItems(), 3)));
    EXPECT_FALSE(Focused(CardWithId(g->cachedLazangShopItems(), 1)));
    Tap(*g->paintToggle);
    EXPECT_EQ(g->ActivePaintID, 2);
    EXPECT_TRUE(Focused(CardWithId(g->cachedPaintShopItems(), 2)));
}

TEST_F(GarageTest, APreviewThatIsNotConfirmedStaysOnTheShownCarOnly) {
    UserProgress::SetMoney(5000);
    GarageUI* g = Open();
    ASSERT_NE(g, nullptr);
    Tap(*g->lazangToggle);
    Tap(*CardWithId(g->cachedLazangShopItems(), 2));
    Tap(*g->detailLazangInfo->unlockBttn);  // owned now, but never confirmed
    Tap(*g->paintToggle);
    Tap(*g->carToggle);
    // Buying alone doesn't store the rim: the last used one is still 1, while rim 2 (model 1)
    // stays on the car through the other tabs.
    EXPECT_EQ(UserProgress::GetLastUsedRim(1), 1);
    EXPECT_EQ(Shown()->wheelModel, 1);
    Tap(*g->lazangToggle);  // the list preselects the stored rim and puts it back on
    EXPECT_EQ(g->ActiveLazangID, 1);
    EXPECT_EQ(Shown()->wheelModel, 0);
}

TEST_F(GarageTest, ArrowsWrapAroundTheCarsWithoutChangingTheChosenOne) {
    GarageUI* g = Open();
    ASSERT_NE(g, nullptr);
    Tap(*g->previousBttn);
    // selectedIndex counts from 1, so stepping back from 1 gives 8 and forward from 8 gives 1.
    EXPECT_EQ(g->selectedIndex, 8);
    EXPECT_EQ(Shown()->vehicleId, 8);
    Tap(*g->nextBttn);
    EXPECT_EQ(g->selectedIndex, 1);
    EXPECT_EQ(Shown()->vehicleId, 1);
    g->PreviousVehicle();
    g->PreviousVehicle();
    EXPECT_EQ(Shown()->vehicleId, 7);
    // The arrows move only what the turntable shows. ActiveCarID and the detail panel stay with
    // the car chosen by card, so here car 7 is on show while car 1 is active.
    EXPECT_EQ(g->ActiveCarID, 1);
    EXPECT_EQ(g->detailCarInfo->carInfo, &Car(1));
    int shown = 0;
    for (const auto& car : g->SpawnedVehicles()) shown += car->gameObject().activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);
}

TEST_F(GarageTest, TheRepairButtonShowsWhileTheShownCarIsBelowFullHealth) {
    GarageUI* g = Open();
    ASSERT_NE(g, nullptr);
    auto* damage = Shown()->GetComponent<platform::VehicleDamage>();
    ASSERT_NE(damage, nullptr);
    // The values cross 100 in both directions, so the button has to come and go more than once. It
    // follows a change of health only after a frame has run.
    for (int hp : {99, 100, 0, 100}) {
        damage->SetHealth(hp);
        world->Step(1, kFrame);
        EXPECT_EQ(g->repairBttnGO->activeSelf(), hp < 100) << hp;
    }
    damage->SetHealth(99);
    world->Step(1, kFrame);
    g->OnSelectedCarChanging(2);  // a car at full health
    world->Step(1, kFrame);
    EXPECT_FALSE(g->repairBttnGO->activeSelf());
}

TEST_F(GarageTest, KeysMoveBetweenCardsBuyAndGoBackToTheCars) {
    // Exactly the price of car 8: buying it leaves 0, so the rim purchase later on fails for want
    // of money.
    UserProgress::SetMoney(Car(8).price);
    GarageUI* g = Open();
    ASSERT_NE(g, nullptr);
    Key(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(g->ActiveCarID, 2);
    Key(SDL_SCANCODE_LEFT);
    Key(SDL_SCANCODE_LEFT);  // wraps to the last card
    EXPECT_EQ(g->ActiveCarID, 8);
    EXPECT_EQ(Shown()->vehicleId, 8);
    Key(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(UserProgress::GetVehicleUnlocked(8));
    EXPECT_EQ(UserProgress::Money(), 0);

    Tap(*g->lazangToggle);
    Key(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(g->ActiveLazangID, 2);
    Key(SDL_SCANCODE_RETURN);  // too dear: nothing happens
    EXPECT_FALSE(UserProgress::GetRimUnlocked(8, 2));
    Key(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(g->CurrentTab(), GarageUI::Tab::Cars);
    EXPECT_TRUE(g->carToggle->isOn());
    Tap(*g->lazangToggle);
    Key(SDL_SCANCODE_AC_BACK);  // the phone's back button, as Esc
    EXPECT_EQ(g->CurrentTab(), GarageUI::Tab::Cars);
}

TEST_F(GarageTest, TheMoneyLabelCountsOnRealTimeWhileTheGameIsPaused) {
    GarageUI* g = Open();
    ASSERT_NE(g, nullptr);
    platform::Time::SetTimeScale(0.f);
    UserProgress::SetMoney(48250);
    // With the time scale at 0 the label can move only on real time. After 0.25 s it has to be
    // between the two amounts, and after 0.6 s in all at the end.
    Seconds(0.25f);
    const std::string midway = g->moneyTxt->text();
    EXPECT_NE(midway, "0");
    EXPECT_NE(midway, ExtensionMethods::ToKMB(48250));
    Seconds(0.35f);
    EXPECT_EQ(g->moneyTxt->text(), ExtensionMethods::ToKMB(48250));
}

TEST_F(GarageTest, FreeMoneyPaysSevenHundredEvenForAnAdClosedEarly) {
    // Settings start from their defaults and then get a short load delay, so the 0.3 s wait below
    // is enough for the 0.1 s load of the rewarded video.
    platform::ServiceSettings::Current() = platform::ServiceSettings{};
    platform::ServiceSettings::Current().platform = platform::RuntimePlatform::Desktop;
    platform::ServiceSettings::Current().loadDelay = 0.1;
    platform::GameObject::Create("ManagerAds")->AddComponent<ManagerAds>();
    GarageUI* g = Open();
    ASSERT_NE(g, nullptr);
    Seconds(0.3f);
    ASSERT_TRUE(platform::Services::Get().localMediation().IsRewardedVideoAvailable());
    UserProgress::SetMoney(100);
    Tap(*g->freeMoneyBttn);
    Seconds(1.f);
    // The ad is closed from code one second after the tap, and the reward still comes on top of
    // the 100.
    platform::Services::Get().localMediation().Close();
    Seconds(0.5f);
    EXPECT_EQ(UserProgress::Money(), 100 + GarageUI::kFreeAdsMoney);
}

TEST_F(GarageTest, TheCityCarWearsTheRimAndPaintLastConfirmedForIt) {
    struct Case {
        int rim, paint;
    };
    for (const Case c : {Case{2, 3}, Case{1, 1}}) {
        TearDown();
        SetUp();
        // Values of 1 are not written, so the second case checks that a car with nothing confirmed
        // falls back to rim 1 and paint 1.
        if (c.rim != 1) UserProgress::SetLastUsedRim(2, c.rim);
        if (c.paint != 1) UserProgress::SetLastUsedPaint(2, c.paint);
        UserProgress::SetVehicleUnlocked(2, true);
        UserProgress::SetSelectedVehicleID(2);
        // A garage preview in another colour must not follow the car into the city.
        VehicleColorSetter::ForgetSharedColors();
        // The garage was not opened in this pass, so rim and paint can reach the car only from the
        // saved progress. Rim 2 shows as wheelModel 1.
        platform::VehicleController* car =
            VehicleSpawner::SpawnPlayer({0.f, 0.6f, 0.f}, platform::Quat(1.f, 0.f, 0.f, 0.f));
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->vehicleId, 2);
        EXPECT_EQ(car->wheelModel, c.rim - 1) << c.rim;
        EXPECT_EQ(BodyColor(2), Car(2).FindPaint(c.paint)->namedColors.front().color) << c.paint;
    }
}

}  // namespace game::test

namespace game::test {

// The acceleration row shows the engine torque the car drives with: its own
// (content/cars) plus the added torque of its bought step (the catalogue),
// and the next step's gain; like the other rows, after each purchase too.
TEST_F(GarageTest, TheAccelerationRowShowsTheCarsTorqueAtItsBoughtStep) {
    struct Case {
        int car, step;
        const char* value;
        const char* gain;
    };
    // For car 1, 480 plus a gain of 60 gives 540 at step 1, 70 more gives 610 at step 2, and the
    // next gain is 80. Step 3 is the last for car 8, so its gain is empty.
    const Case cases[] = {
        {1, 0, "480.0", "60.0"},  {1, 2, "610.0", "80.0"},   {4, 1, "820.0", "110.0"},
        {8, 0, "1200.0", "180.0"}, {8, 3, "1780.0", ""},
    };
    GarageUI* g = Open();
    ASSERT_NE(g, nullptr);
    for (const Case& c : cases) {
        // The step is written straight to the save, so the car has to be selected again to redraw
        // the row. Cars 4 and 8 aren't bought here, and the row reads their stored step all the
        // same.
        UserProgress::SetVehicleUnlockedAcceleration(c.car, c.step);
        g->OnSelectedCarChanging(c.car);
        EXPECT_EQ(g->detailCarInfo->currentAccelerationTxt->text(), c.value) << c.car << " step " << c.step;
        EXPECT_EQ(g->detailCarInfo->bonusAccelerationTxt->text(), c.gain) << c.car << " step " << c.step;
    }
    // Back to step 0, so the purchase itself has to move the row from 480.0 to 540.0, without
    // another selection.
    UserProgress::SetVehicleUnlockedAcceleration(1, 0);
    UserProgress::SetMoney(600);
    g->OnSelectedCarChanging(1);
    Tap(*g->detailCarInfo->accelerationUpgradeBttn);
    EXPECT_EQ(UserProgress::GetVehicleUnlockedAcceleration(1), 1);
    EXPECT_EQ(g->detailCarInfo->currentAccelerationTxt->text(), "540.0");
    EXPECT_EQ(g->detailCarInfo->bonusAccelerationTxt->text(), "70.0");
}

}  // namespace game::test

namespace game::test {

// The camera looks at whichever car the turntable shows: after the arrows
// too, not at the car a card chose before, now hidden.
TEST_F(GarageTest, TheCameraTurnsToTheCarTheArrowsShow) {
    GarageUI* g = Open();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(camera->target(), Shown());
    Tap(*g->nextBttn);
    ASSERT_EQ(Shown()->vehicleId, 2);
    EXPECT_EQ(camera->target(), Shown());
    // From car 2, two steps back pass car 1 and wrap to 8.
    Tap(*g->previousBttn);
    Tap(*g->previousBttn);
    ASSERT_EQ(Shown()->vehicleId, 8);
    EXPECT_EQ(camera->target(), Shown());
    EXPECT_EQ(camera->GetMode(), platform::VehicleCamera::Mode::ThirdPerson);
}

}  // namespace game::test
