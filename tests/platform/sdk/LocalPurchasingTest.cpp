/*
 * Runs the local store from initialisation through the purchase sheet to the listener's answer,
 * and checks what is heard and what stays unfinished. A Listener turns each notification into a
 * line of text, and Start and Buy do the usual steps for it. Purchases that are paid but not
 * finished are kept in a transactions file, so the tests call Restart to see what is delivered
 * again. Most tests let a headless sheet answer itself, while the others answer it by call or by
 * click. The last test checks the validation of the settings and needs no store.
 */
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "SdkFixture.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/sdk/LocalPurchasingSdk.h"
#include "platform/sdk/PurchaseSheet.h"

namespace {

using namespace platform;

// Writes down every notification, in order, and answers purchases as told.
struct Listener : StoreListener {
    std::vector<std::string> heard;
    // Null until initialisation succeeds, so Buy may only be used after a Start that worked.
    StoreController* controller = nullptr;
    // Complete finishes a purchase at once. Pending leaves it among the unfinished ones until
    // ConfirmPendingPurchase is called or a later delivery is answered Complete.
    PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;
    std::string lastTransaction;

    void OnInitialized(StoreController& c) override {
        controller = &c;
        heard.push_back("initialized");
    }
    // The two overloads write different text: only the one that receives a message adds a colon.
    // The recorded line thus shows which of them the store called.
    void OnInitializeFailed(InitializationFailureReason r) override {
        heard.push_back(std::string("init failed ") + InitializationFailureReasonName(r));
    }
    void OnInitializeFailed(InitializationFailureReason r, const std::optional<std::string>& m) override {
        heard.push_back(std::string("init failed ") + InitializationFailureReasonName(r) + ": " + m.value_or("-"));
    }
    // The answer returned here decides whether the store forgets the purchase or delivers it again
    // at the next start.
    PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& e) override {
        heard.push_back("purchase " + e.purchasedProduct.definition.id);
        lastTransaction = e.purchasedProduct.transactionID;
        return answer;
    }
    void OnPurchaseFailed(const Product& p, PurchaseFailureReason r) override {
        heard.push_back("failed " + p.definition.id + " " + PurchaseFailureReasonName(r));
    }
    // Adds the message after a colon, so a failure with a description can be told from one with a
    // bare reason.
    void OnPurchaseFailed(const Product& p, const PurchaseFailureDescription& d) override {
        heard.push_back("failed " + p.definition.id + " " + PurchaseFailureReasonName(d.reason) + ": " + d.message);
    }
};

class LocalPurchasing : public sdktest::SdkFixture {
protected:
    void SetUp() override {
        SdkFixture::SetUp();
        // Purchases left over from another test would be delivered at the next Start. A missing
        // file is no error for remove. Restart does not come through here, so the file survives
        // it.
        std::filesystem::remove(LocalPurchasingSdk::DefaultFile());
        settings().headless = true;
    }
    // The store keeps calling l after this returns. A test whose listener goes away before the
    // service does has to detach it.
    void Start(Listener& l) {
        ConfigurationBuilder b;
        b.AddProduct("packshop1_099", ProductType::Consumable).AddProduct("packshop3_1999", ProductType::Consumable);
        services().purchasing().Initialize(l, b);
        // Initialisation is not immediate: the listener hears of its result during this half
        // second.
        Run(0.5);
    }
    // One purchase of pack 1, answered by the headless sheet, settled.
    void Buy(Listener& l, const char* id = "packshop1_099") {
        l.controller->InitiatePurchase(id);
        Run(1.0);
    }
    static LocalPurchasingSdk& store() { return services().localPurchasing(); }
};

TEST_F(LocalPurchasing, AFailingStartSaysWhyWithTheMessageOnlyWhenThereIsOne) {
    struct Case {
        const char* reason;
        const char* message;
        const char* heard;
    } cases[] = {
        {"purchasing_unavailable", "", "init failed PurchasingUnavailable"},
        {"app_not_known", "The app is not known to the store.",
         "init failed AppNotKnown: The app is not known to the store."},
        {"no_products_available", "", "init failed NoProductsAvailable"},
    };
    for (const Case& c : cases) {
        SetUp();
        // Set after SetUp and before Start, as the reason is read when the store initialises.
        settings().storeInitFails = c.reason;
        settings().storeInitMessage = c.message;
        Listener l;
        Start(l);
        EXPECT_EQ(l.heard, std::vector<std::string>{c.heard}) << c.reason;
        EXPECT_FALSE(store().initialized());
    }
}

TEST_F(LocalPurchasing, ProductsAreListedInTheOrderAddedWithTheirPrices) {
    // Overrides one price only, and packshop1_099 keeps its 0.99.
    settings().storePrices = "packshop3_1999=24.5";
    settings().storeCurrency = "EUR";
    Listener l;
    Start(l);
    ASSERT_EQ(l.heard, std::vector<std::string>{"initialized"});
    const auto& all = l.controller->all();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].definition.id, "packshop1_099");
    EXPECT_EQ(all[0].definition.type, ProductType::Consumable);
    EXPECT_EQ(all[0].metadata.localizedPriceString, "€0.99");
    // Prices are written with two decimals, so 24.5 becomes 24.50.
    EXPECT_EQ(all[1].metadata.localizedPriceString, "€24.50");
    // Without a symbol to put in front, the currency code follows the amount.
    EXPECT_EQ(LocalPurchasingSdk::FormatPrice(19.99, "CHF"), "19.99 CHF");
}

TEST_F(LocalPurchasing, TheSheetsAnswerDecidesWhatTheListenerHears) {
    struct Case {
        const char* outcome;
        std::vector<std::string> heard;
        // How many purchases the store still holds afterwards. A pending payment is the one
        // outcome that leaves an entry, and the listener is told nothing about it yet.
        size_t unfinished;
    } cases[] = {
        {"complete", {"initialized", "purchase packshop1_099"}, 0},
        {"cancel", {"initialized", "failed packshop1_099 UserCancelled"}, 0},
        {"fail", {"initialized", "failed packshop1_099 PaymentDeclined: The payment was declined."}, 0},
        {"pending", {"initialized"}, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        settings().purchaseOutcome = c.outcome;
        Listener l;
        Start(l);
        Buy(l);
        EXPECT_EQ(l.heard, c.heard) << c.outcome;
        EXPECT_EQ(store().Unfinished().size(), c.unfinished) << c.outcome;
        // Whatever the outcome, the sheet must be gone, or the next purchase would be refused as
        // already pending.
        EXPECT_EQ(store().SheetProduct(), nullptr) << c.outcome;
    }
}

TEST_F(LocalPurchasing, BuyingAnUnknownProductOrOverAnOpenSheetFails) {
    Listener l;
    ConfigurationBuilder b;
    b.AddProduct("packshop1_099", ProductType::Consumable);
    services().purchasing().Initialize(l, b);
    // Changed after Initialize but before a purchase, which is early enough: it matters when the
    // sheet opens.
    settings().headless = false;  // the sheet waits for a player
    Run(0.5);
    l.controller->InitiatePurchase("nothing_here");
    l.controller->InitiatePurchase("packshop1_099");
    // The first purchase still has its sheet open, so this one is refused and the first carries on
    // undisturbed.
    l.controller->InitiatePurchase("packshop1_099");
    Run(0.1);
    ASSERT_NE(store().SheetProduct(), nullptr);
    store().AnswerSheet(true);
    Run(1.0);
    // Both failures are heard before the purchase, as that one waits for AnswerSheet.
    EXPECT_EQ(l.heard,
              (std::vector<std::string>{"initialized", "failed nothing_here ProductUnavailable",
                                        "failed packshop1_099 ExistingPurchasePending", "purchase packshop1_099"}));
}

// What was paid and never answered Complete comes again at the next start,
// whether the app died or answered Pending; a confirmed one does not.
TEST_F(LocalPurchasing, AnUnfinishedPurchaseIsDeliveredAgainUntilItIsFinished) {
    {
        Listener l;
        l.answer = PurchaseProcessingResult::Pending;
        Start(l);
        Buy(l);
        ASSERT_EQ(l.heard.back(), "purchase packshop1_099");
        // l ends with this block while the service runs on until Restart, so the service must let
        // go of it first.
        services().purchasing().Detach(l);
    }
    Restart();
    {
        Listener l;
        l.answer = PurchaseProcessingResult::Pending;
        Start(l);
        EXPECT_EQ(l.heard, (std::vector<std::string>{"initialized", "purchase packshop1_099"}));
        const Product* p = l.controller->WithID("packshop1_099");
        ASSERT_NE(p, nullptr);
        // Finishes the purchase that was answered Pending. The entry is gone at once, without a
        // Run.
        l.controller->ConfirmPendingPurchase(*p);
        EXPECT_TRUE(store().Unfinished().empty());
        services().purchasing().Detach(l);
    }
    Restart();
    // This listener would answer Complete, but the confirmed purchase must not reach it at all.
    Listener l;
    Start(l);
    EXPECT_EQ(l.heard, std::vector<std::string>{"initialized"});
}

TEST_F(LocalPurchasing, APendingPaymentClearsAndIsDeliveredAtTheNextStart) {
    settings().purchaseOutcome = "pending";
    {
        // This first run hears only that the store has initialised: the payment is recorded but
        // has not cleared.
        Listener l;
        Start(l);
        Buy(l);
        services().purchasing().Detach(l);
    }
    Restart();
    Listener l;
    Start(l);
    EXPECT_EQ(l.heard, (std::vector<std::string>{"initialized", "purchase packshop1_099"}));
    // The default answer, Complete, finishes the purchase as it is delivered.
    EXPECT_TRUE(store().Unfinished().empty());
}

TEST_F(LocalPurchasing, AnUnreadableTransactionsFileIsKeptAsideAndTheStoreStarts) {
    // The temporary stream is closed at the end of the statement, so the damaged text is on disk
    // before the store reads it.
    std::ofstream(LocalPurchasingSdk::DefaultFile()) << "{ not json";
    Listener l;
    Start(l);
    EXPECT_EQ(l.heard, std::vector<std::string>{"initialized"});
    bool aside = false;
    // The end of the name is not known in advance, so the folder is searched by prefix. The
    // closing dot in the prefix keeps a fresh store_transactions.json from counting as the one set
    // aside.
    for (const auto& e : std::filesystem::directory_iterator(Paths::DataDir()))
        if (e.path().filename().string().starts_with("store_transactions.json.")) aside = true;
    EXPECT_TRUE(aside);
}

// With a player the sheet waits: it shows the product and its price, and
// a click on Buy or Cancel, routed like any other, is the answer.
TEST_F(LocalPurchasing, ThePurchaseSheetShowsTheProductAndTakesTheClick) {
    // The clicks below use fixed pixel positions, which fit this screen size only.
    Screen::Set(1920, 1080);
    settings().headless = false;
    PurchaseSheet* sheet = PurchaseSheet::Ensure();
    Listener l;
    Start(l);
    // Queues press and release together and lets one step of the world route them, so the click
    // takes the same path as real input.
    const auto tap = [&](Vec2 at) {
        Input::Get().QueuePointer(Input::kMouseTouchId, PointerPhase::Down, at);
        Input::Get().QueuePointer(Input::kMouseTouchId, PointerPhase::Up, at);
        world_->Step(1);
    };
    // Cancels first and buys second, which also shows that the same sheet can open again after a
    // cancelled purchase.
    for (const bool buy : {false, true}) {
        l.controller->InitiatePurchase("packshop3_1999");
        world_->Step(2);
        ASSERT_TRUE(sheet->sheet()->activeSelf());
        EXPECT_EQ(sheet->productText(), "packshop3_1999");
        EXPECT_EQ(sheet->priceText(), "$19.99");
        // Buy is at x 1190 and Cancel at x 730, each 230 pixels from the middle of the screen at
        // 960.
        tap(buy ? Vec2{1190.f, 105.f} : Vec2{730.f, 105.f});
        world_->Step(60);
        EXPECT_FALSE(sheet->sheet()->activeSelf());
    }
    EXPECT_EQ(l.heard, (std::vector<std::string>{"initialized", "failed packshop3_1999 UserCancelled",
                                                 "purchase packshop3_1999"}));
    // The screen size is shared with other tests, so it is set back.
    Screen::Set(1280, 720);
}

TEST(StoreSettings, BadStoreSettingsAreRefusedWithTheirRule) {
    struct Case {
        const char* key;
        const char* value;
        bool ok;
    } cases[] = {
        {"store_prices", "packshop1_099=0.99,removeads_099=2", true},
        {"store_prices", "packshop1_099", false},
        {"store_prices", "a=-1", false},
        {"store_currency", "usd", false},
        {"purchase_outcome", "refund", false},
        {"store_init_fails", "", true},
        {"store_init_fails", "broken", false},
        {"remote_fetch", "throttled", true},
    };
    for (const Case& c : cases) {
        // A fresh object for each case, so an override accepted earlier cannot influence the next.
        ServiceSettings s;
        // ApplyOverride returns nothing when it accepts a value and something when it refuses,
        // hence the negation.
        EXPECT_EQ(!s.ApplyOverride(c.key, c.value).has_value(), c.ok) << c.key << "=" << c.value;
    }
}

}  // namespace
