/*
 * Drives the shop from button press or store answer through ShopUI to the money and removed-ads
 * flag in UserProgress, then reads the result back there, in the log and on screen. Open() comes
 * before any use of the shop, since it starts the ads manager, builds the shop and gives the store
 * time to start. Settings that shape the start are made before Open(), while those for a later
 * purchase or ad may change between steps. Run() lets time pass, so delayed answers and slides are
 * checked after it. The item card test at the end needs none of this and uses a bare world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsFixture.h"
#include "game/progress/UserProgress.h"
#include "game/services/InappItem.h"
#include "game/services/ShopUI.h"
#include "platform/content/Content.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "support/FreshSave.h"

namespace {

using game::ShopUI;
using game::UserProgress;
using platform::Time;

// The shop from its content template, beside the ads manager, on a fresh save.
class ShopTest : public adstest::AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        testing_support::OpenFreshSave();
        // The local store's file outlives a test, so it goes before the store starts again.
        // Removing a file that is not there is no error for std::filesystem::remove.
        std::filesystem::remove(platform::LocalPurchasingSdk::DefaultFile());
        settings().headless = true;
        // Short enough that the Run(1.0) after a button press outlasts it and sees the outcome.
        settings().purchaseDelay = 0.1;
        Time::SetTimeScale(1.f);
    }
    // The time scale is shared by the whole program, and a test may end with the shop open and the
    // game paused, so it goes back to 1 here.
    void TearDown() override {
        AdsFixture::TearDown();
        Time::SetTimeScale(1.f);
    }
    // The ads manager starts before the shop exists, and ads_ is set on the way. The checks are
    // EXPECT and not ASSERT because ASSERT can only be used in a function that returns void.
    ShopUI& Open() {
        ads_ = &Start();
        EXPECT_NE(platform::Content::Instantiate("ui/ShopUI"), nullptr);
        Run(0.5);  // its first run starts the store and closes the shop
        EXPECT_NE(ShopUI::Instance(), nullptr);
        return *ShopUI::Instance();
    }
    static bool OfferShown(const ShopUI& shop) { return shop.removeAdsGO->activeSelf(); }
    // The panel rests at 0 when the shop is open and at 2000 once it has slid out.
    float PanelY(const ShopUI& shop) const { return shop.panel->anchoredPosition().y; }

    // Built with the fixture, before SetUp(), so it also catches what the store logs while Open()
    // runs.
    platform::LogCapture log_;
    // Null until Open() has run.
    game::ManagerAds* ads_ = nullptr;
};

// The ids are compared as a whole list, so a missing, extra or reordered product fails the test.
// The remove-ads offer is a consumable for the store too; that it was bought is kept in
// UserProgress.
TEST_F(ShopTest, StartsClosedWithTheFourProductsAsConsumablesInOrder) {
    ShopUI& shop = Open();
    EXPECT_FALSE(shop.isOpen());
    EXPECT_TRUE(log_.Has("In-App Purchasing successfully initialized"));
    ASSERT_NE(shop.m_StoreController, nullptr);
    std::vector<std::string> ids;
    for (const platform::Product& p : shop.m_StoreController->all()) {
        ids.push_back(p.definition.id);
        EXPECT_EQ(p.definition.type, platform::ProductType::Consumable) << p.definition.id;
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"packshop1_099", "packshop2_199", "packshop3_1999", "removeads_099"}));
    EXPECT_TRUE(OfferShown(shop));
}

// A later scene's shop removes itself; the first keeps its store.
TEST_F(ShopTest, ASecondShopRemovesItself) {
    ShopUI& shop = Open();
    platform::GameObject* copy = platform::Content::Instantiate("ui/ShopUI");
    ASSERT_NE(copy, nullptr);
    // A Ref turns false once its object is destroyed, which the raw pointer cannot tell, so the
    // copy's removal is checked through it.
    const platform::Ref<platform::GameObject> second(copy);
    Run(0.5);
    EXPECT_FALSE(second);
    EXPECT_EQ(ShopUI::Instance(), &shop);
    EXPECT_NE(shop.m_StoreController, nullptr);
    // The second copy must go before it tries to start the store again.
    EXPECT_FALSE(log_.Contains("already started"));
}

// The reason's snake case name is logged in Pascal case, so app_not_known reads AppNotKnown. The
// "More details" part is added when there is a message and left out when it is empty.
TEST_F(ShopTest, AFailedStartIsLoggedWithItsReasonAndMessageAndTheButtonsDoNothing) {
    struct Case {
        const char* reason;
        const char* message;
        const char* line;
    } cases[] = {
        {"purchasing_unavailable", "", "Purchasing failed to initialize. Reason: PurchasingUnavailable."},
        {"app_not_known", "No such app in the store.",
         "Purchasing failed to initialize. Reason: AppNotKnown. More details: No such app in the store."},
    };
    for (const Case& c : cases) {
        // Run again by hand so that both cases begin on a fresh save with the usual settings.
        SetUp();
        // Without this the lines logged in the previous case would still be there to match.
        log_.Clear();
        // Set before Open(), because the store starts during it and reads the failure then.
        settings().storeInitFails = c.reason;
        settings().storeInitMessage = c.message;
        ShopUI& shop = Open();
        EXPECT_TRUE(log_.HasError(c.line)) << c.reason;
        EXPECT_EQ(shop.m_StoreController, nullptr);
        shop.BuyPackage1();
        Run(0.5);
        // No purchase sheet came up, so the press ended in the shop and never became an order.
        EXPECT_EQ(services().localPurchasing().SheetProduct(), nullptr);
        EXPECT_EQ(UserProgress::Money(), 0);
    }
}

// Each id grants its own, an unknown one nothing; every one is logged and finished.
TEST_F(ShopTest, APurchaseGrantsByItsIdAndIsAnsweredComplete) {
    ShopUI& shop = Open();
    // The money column is a running total, as the cases share one save: 10000, then 10000 + 24000
    // = 34000, then 34000 + 300000 = 334000. The last two ids add nothing, and the removed flag
    // stays set once removeads_099 has set it.
    struct Case {
        const char* id;
        int money;
        bool removed;
    } cases[] = {
        {"packshop1_099", 10000, false}, {"packshop2_199", 34000, false},     {"packshop3_1999", 334000, false},
        {"removeads_099", 334000, true}, {"someone_elses_099", 334000, true},
    };
    for (const Case& c : cases) {
        platform::Product p;
        p.definition.id = c.id;
        // Called directly, as the store would, so the id alone decides the grant. Complete is
        // expected for the unknown id as well, which ends that purchase without a grant.
        EXPECT_EQ(shop.ProcessPurchase(platform::PurchaseEventArgs{p}), platform::PurchaseProcessingResult::Complete);
        EXPECT_TRUE(log_.Has(std::string("Purchase Complete - Product: ") + c.id));
        EXPECT_EQ(UserProgress::Money(), c.money) << c.id;
        EXPECT_EQ(UserProgress::IsRemovedAds(), c.removed) << c.id;
        EXPECT_EQ(OfferShown(shop), !c.removed) << c.id;
    }
}

TEST_F(ShopTest, APackBoughtThroughItsButtonPaysOnceAndAFailurePaysNothing) {
    ShopUI& shop = Open();
    shop.ShowShop();
    shop.package2Bttn->Press();
    // Much longer than the 0.1 purchase delay, so a second payment for the same press would show
    // in the total too.
    Run(1.0);
    EXPECT_EQ(UserProgress::Money(), 24000);
    EXPECT_TRUE(log_.Has("Buy item pack 2"));

    // Changed after the first purchase has finished, so just the second one is declined and the
    // 24000 must stay as it was.
    settings().purchaseOutcome = "fail";
    shop.package3Bttn->Press();
    Run(1.0);
    EXPECT_TRUE(log_.HasError("Purchase failed - Product: 'packshop3_1999', PurchaseFailureReason: PaymentDeclined"));
    EXPECT_EQ(UserProgress::Money(), 24000);
}

TEST_F(ShopTest, AdsRemovedAtAnEarlierStartKeepTheOfferHiddenAndTheBannerDown) {
    // Set before Open(), so the shop and the ads manager both find the flag at their start.
    UserProgress::SetIsRemovedAds(true);
    ShopUI& shop = Open();
    EXPECT_FALSE(OfferShown(shop));
    ads_->ShowBanner();
    Run(1.0);
    EXPECT_FALSE(house().BannerVisible());
    ads_->ShowInterstitial();
    Run(0.1);
    EXPECT_FALSE(house().FullScreen());
    // No event may be sent for an interstitial that was held back, or the counts would include ads
    // nobody saw.
    EXPECT_TRUE(AnalyticsEvents("SHOW_INTER").empty());
}

// The slide in runs on the unscaled clock while the game is paused; the
// back button resumes at 1 and the shop goes once its slide out lands.
TEST_F(ShopTest, OpeningPausesAndSlidesInUnscaledAndBackResumes) {
    ShopUI& shop = Open();
    ShopUI::Show();
    EXPECT_TRUE(shop.isOpen());
    EXPECT_EQ(Time::timeScale(), 0.f);
    Run(0.3);
    EXPECT_FLOAT_EQ(PanelY(shop), 0.f);
    shop.backBttn->Press();
    // Checked before any time passes: the game resumes on the press itself, not when the slide out
    // ends.
    EXPECT_EQ(Time::timeScale(), 1.f);
    Run(0.2);
    EXPECT_FALSE(shop.isOpen());
    EXPECT_FLOAT_EQ(PanelY(shop), 2000.f);
    // Opened again at once, a close still under way does not shut it.
    ShopUI::Show();
    shop.OnBackBttn();
    ShopUI::Show();
    // Long enough for the abandoned close to have landed, so an open shop here means it was really
    // dropped.
    Run(0.3);
    EXPECT_TRUE(shop.isOpen());
}

// The reward is paid when the ad closes, even though it was closed before its own reward point.
// Without a loaded ad the button pays nothing.
TEST_F(ShopTest, FreeMoneyPays700ForAnAdClosedEarlyAndNothingWithoutAnAd) {
    settings().headless = false;  // the ad stays up until it is closed
    ShopUI& shop = Open();
    Run(0.5);  // the first rewarded video has loaded
    shop.ShowShop();
    shop.freeAdsBttn->Press();
    Run(1.0);
    ASSERT_TRUE(house().FullScreen());
    // Set before Close(), since closing starts the next load and a filled one would give the
    // second press an ad to show.
    settings().fillRate = 0.0;  // the reload after the close comes back empty
    house().Close();            // before the reward
    Run(0.5);
    EXPECT_EQ(UserProgress::Money(), 700);

    shop.OnFreeAdsBttn();
    // A long wait, so that a late ad or a late payment would still be caught.
    Run(6.0);
    EXPECT_EQ(UserProgress::Money(), 700);
}

// The labels are listed as sale, reward, price, while Init takes reward, sale, price. Init(300000,
// 50, 19.99f) therefore gives "-50%", "300000" and "19.99".
TEST(InappItemCard, LabelsShowTheSaleTheRewardAndThePrice) {
    platform::World world;
    auto* go = platform::GameObject::Create("Card");
    auto* card = go->AddComponent<game::InappItem>();
    platform::Label* labels[3];
    for (auto*& l : labels) l = platform::GameObject::Create("Label")->AddComponent<platform::Label>();
    card->saleTxt = labels[0];
    card->rewardedTxt = labels[1];
    card->priceTxt = labels[2];
    // The card's first run writes its default values, so Init must come after it or its labels
    // could be overwritten.
    world.Step(1);  // its first run shows the defaults
    EXPECT_EQ(labels[0]->text(), "-20%");
    EXPECT_EQ(labels[1]->text(), "99");
    EXPECT_EQ(labels[2]->text(), "0.99");
    card->Init(300000, 50, 19.99f);
    EXPECT_EQ(labels[0]->text(), "-50%");
    EXPECT_EQ(labels[1]->text(), "300000");
    EXPECT_EQ(labels[2]->text(), "19.99");
}

}  // namespace
