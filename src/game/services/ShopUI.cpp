/*
 * Runs the shop overlay: slides its panel in and out, stops and restarts game time, starts
 * purchases and pays them out. OnCreate claims the single instance and wires the buttons, OnStart
 * registers the products, and OnInitialized delivers the store controller that buying needs. A buy
 * button only starts a purchase; the money or the ad removal is granted when the store calls
 * ProcessPurchase. Opening and closing share one tween handle, so each stops the other's slide
 * before starting its own.
 */
#include "game/services/ShopUI.h"

#include <limits>

#include "game/progress/UserProgress.h"
#include "game/services/InappItem.h"
#include "game/services/ManagerAds.h"
#include "platform/content/FieldVisitor.h"
#include "platform/content/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/sdk/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UITween.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::ShopUI);

using platform::Log;

namespace {
constexpr const char* kMoneyPanelName = "MoneyPanel";
}  // namespace

void ShopUI::Reflect(platform::FieldVisitor& v) {
    v.Field("topCanvas", topCanvas);
    v.Field("backGO", backGO);
    v.Field("garageGO", garageGO);
    v.Field("removeAdsGO", removeAdsGO);
    v.Field("panel", panel);
    v.Field("inappItem1", inappItem1);
    v.Field("inappItem2", inappItem2);
    v.Field("inappItem3", inappItem3);
    v.Field("package1", package1);
    v.Field("package2", package2);
    v.Field("package3", package3);
    v.Field("removeAds", removeAds);
    v.Field("backBttn", backBttn);
    v.Field("package1Bttn", package1Bttn);
    v.Field("package2Bttn", package2Bttn);
    v.Field("package3Bttn", package3Bttn);
    v.Field("removeAdsBttn", removeAdsBttn);
    v.Field("freeAdsBttn", freeAdsBttn);
}

void ShopUI::OnCreate() {
    if (instance_) {
        // A later scene's copy: the first shop keeps its store and its state.
        duplicate_ = true;
        platform::GameObject& go = gameObject();
        go.SetActive(false);
        platform::GameObject::Destroy(&go);
        return;
    }
    instance_ = platform::Ref<ShopUI>(this);
    gameObject().DontDestroyOnLoad();
    // The local store draws its purchase dialog in the game; a real one shows its own.
    platform::Services::Get().EnsureScreens(platform::ServiceScreens::Store);
    // A button left unset is skipped. The connections are held in buttons_ because each handler
    // captures a bare this.
    auto wire = [this](platform::Button* b, void (ShopUI::*handler)()) {
        if (b) buttons_.Add(b->onClick.Connect([this, handler] { (this->*handler)(); }));
    };
    wire(backBttn.Get(), &ShopUI::OnBackBttn);
    wire(package1Bttn.Get(), &ShopUI::BuyPackage1);
    wire(package2Bttn.Get(), &ShopUI::BuyPackage2);
    wire(package3Bttn.Get(), &ShopUI::BuyPackage3);
    wire(removeAdsBttn.Get(), &ShopUI::OnRemoveAdsBttn);
    wire(freeAdsBttn.Get(), &ShopUI::OnFreeAdsBttn);
}

void ShopUI::OnStart() {
    // A duplicate must not go on, or it would register itself with the store as a second listener.
    if (duplicate_) return;
    InitializePurchasing();
    if (removeAdsGO) removeAdsGO->SetActive(!UserProgress::IsRemovedAds());
    // Starts closed, unless it was opened before its first frame.
    if (!opened_) gameObject().SetActive(false);
}

void ShopUI::OnDestroy() {
    // Only a shop that reached InitializePurchasing has anything to detach, so a duplicate skips
    // this. The services are looked up with a null check, as they may already be gone at this
    // point.
    if (listening_)
        if (auto* services = platform::World::Current().FindService<platform::Services>())
            services->purchasing().Detach(*this);
    // A duplicate being destroyed must leave the first shop's reference in place.
    if (instance_.Get() == this) instance_.Reset();
}

// Ad removal is registered as a consumable like the packs, so what remembers it is the
// UserProgress flag that ProcessPurchase sets.
void ShopUI::InitializePurchasing() {
    platform::ConfigurationBuilder builder;
    builder.AddProduct(package1, platform::ProductType::Consumable)
        .AddProduct(package2, platform::ProductType::Consumable)
        .AddProduct(package3, platform::ProductType::Consumable)
        .AddProduct(removeAds, platform::ProductType::Consumable);
    // Set before the call, so OnDestroy detaches even when initialization fails or has not
    // finished.
    listening_ = true;
    platform::Services::Get().purchasing().Initialize(*this, builder);
}

bool ShopUI::isOpen() const { return gameObject().activeSelf(); }

void ShopUI::Show() {
    if (ShopUI* shop = Instance())
        shop->ShowShop();
    else
        Log::Error("Shop asked for, but there is no shop in this run");
}

// Searched by name on every call, because the shop outlives scenes while the panel belongs to the
// current one.
platform::Canvas* ShopUI::MoneyPanel() {
    platform::GameObject* go = platform::GameObject::Find(kMoneyPanelName);
    return go ? go->GetComponent<platform::Canvas>() : nullptr;
}

void ShopUI::ShowShop() {
    const std::string& scene = platform::SceneManager::ActiveSceneName();
    if (scene == "GameScene" || scene == "GarageScene")
        if (platform::Canvas* money = MoneyPanel()) money->SetSortingOrder(kRaisedMoneyPanelOrder);
    // Must come before the activation: if OnStart has not run yet, it reads this flag and would
    // otherwise close the shop again.
    opened_ = true;
    gameObject().SetActive(true);
    // A close still sliding out would shut the shop again when it lands.
    slide_.Kill();
    // Unscaled, because the time scale drops to 0 just below and a slide on game time would never
    // move.
    if (panel) slide_ = platform::UITween::AnchorPosY(*panel, kShownY, kSlideInDuration).SetUnscaled();
    platform::Time::SetTimeScale(0.f);
    Log::Info("Shop opened");
}

void ShopUI::OnBackBttn() {
    // Game time restarts before the slide out, which unlike the slide in is not set to unscaled.
    platform::Time::SetTimeScale(1.f);
    if (platform::Canvas* money = MoneyPanel()) money->SetSortingOrder(0);
    slide_.Kill();
    Log::Info("Shop closed");
    // With no panel there is no slide whose end could deactivate the shop, so it happens at once.
    if (!panel) {
        gameObject().SetActive(false);
        return;
    }
    // The tween may land after the shop is destroyed, so it holds a checked reference instead of
    // this.
    platform::Ref<ShopUI> self(this);
    slide_ = platform::UITween::AnchorPosY(*panel, kHiddenY, kSlideOutDuration).OnComplete([self] {
        if (self) self->gameObject().SetActive(false);
    });
}

void ShopUI::BuyProductID(const std::string& productId) {
    // Until the store has started (or when it failed to) the buttons do nothing.
    if (!m_StoreController) return;
    // The outcome arrives later, through ProcessPurchase or OnPurchaseFailed.
    m_StoreController->InitiatePurchase(productId);
}

void ShopUI::BuyPackage1() { BuyProductID(package1); }
void ShopUI::BuyPackage2() { BuyProductID(package2); }
void ShopUI::BuyPackage3() { BuyProductID(package3); }
void ShopUI::OnRemoveAdsBttn() { BuyProductID(removeAds); }

void ShopUI::AddMoney(int amount) {
    // Expects a balance of zero or more. Comparing with the room left avoids overflowing the sum:
    // at 2147483000 the room is 647, so a pack of 10000 sets the balance to 2147483647.
    const int money = UserProgress::Money();
    // The balance stops at the largest amount it can hold.
    const int room = std::numeric_limits<int>::max() - money;
    UserProgress::SetMoney(amount > room ? std::numeric_limits<int>::max() : money + amount);
}

void ShopUI::OnFreeAdsBttn() {
    ManagerAds* ads = ManagerAds::ins.Get();
    if (!ads) return;
    // Whatever the ad's answer, a closed ad pays; no ad, no call, no money.
    ads->ShowRewarded([](bool) {
        // AddMoney is static and the lambda captures nothing, so a late answer does not depend on
        // this shop still existing.
        AddMoney(kFreeMoney);
        Log::Info("Shop: free money +{}", kFreeMoney);
    });
}

void ShopUI::OnInitialized(platform::StoreController& controller) {
    Log::Info("In-App Purchasing successfully initialized");
    m_StoreController = &controller;
}

void ShopUI::OnInitializeFailed(platform::InitializationFailureReason reason) {
    // Forwards without a message, so both overloads log through the same code.
    OnInitializeFailed(reason, std::nullopt);
}

void ShopUI::OnInitializeFailed(platform::InitializationFailureReason reason,
                                const std::optional<std::string>& message) {
    std::string text =
        fmt::format("Purchasing failed to initialize. Reason: {}.", platform::InitializationFailureReasonName(reason));
    if (message) text += " More details: " + *message;
    Log::Error("{}", text);
}

// Matches the bought id against the same fields the products were registered with, so the two stay
// in step. An id that matches none of them grants nothing but is still logged and answered with
// Complete.
platform::PurchaseProcessingResult ShopUI::ProcessPurchase(const platform::PurchaseEventArgs& e) {
    const std::string& id = e.purchasedProduct.definition.id;
    if (id == package1) {
        AddMoney(kPackage1Money);
    } else if (id == package2) {
        AddMoney(kPackage2Money);
    } else if (id == package3) {
        AddMoney(kPackage3Money);
    } else if (id == removeAds) {
        UserProgress::SetIsRemovedAds(true);
        // Takes the offer away at once; in a later run OnStart does the same from the flag.
        if (removeAdsGO) removeAdsGO->SetActive(false);
        // The banner may be up right now.
        if (ManagerAds* ads = ManagerAds::ins.Get()) ads->HideBanner();
    }
    Log::Info("Purchase Complete - Product: {}", id);
    return platform::PurchaseProcessingResult::Complete;
}

void ShopUI::OnPurchaseFailed(const platform::Product& product, platform::PurchaseFailureReason reason) {
    Log::Error("Purchase failed - Product: '{}', PurchaseFailureReason: {}", product.definition.id,
               platform::PurchaseFailureReasonName(reason));
}

// Keeps only the reason; any further detail in the description is not logged.
void ShopUI::OnPurchaseFailed(const platform::Product& product,
                              const platform::PurchaseFailureDescription& description) {
    OnPurchaseFailed(product, description.reason);
}

}  // namespace game
