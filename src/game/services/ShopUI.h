#pragma once
// The in-app shop: three money packs and the removal of ads bought through
// the store, and free money for watching a rewarded ad. It is an overlay
// opened from the HUD and the garage (the static Show); while it is open the
// game is paused and the money panel of the screen underneath (the object
// named "MoneyPanel" with a canvas) is drawn above it. One instance lives
// for the whole run: a copy in a later scene removes itself. The game keeps
// no record of purchases: packs go into UserProgress money, ad removal into
// UserProgress::IsRemovedAds.
#include <optional>
#include <string>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Signal.h"
#include "platform/sdk/PurchasingSdk.h"
#include "platform/tween/Tween.h"

namespace platform {
class Button;
class Canvas;
class GameObject;
class RectTransform;
}  // namespace platform

namespace game {

class InappItem;

class ShopUI : public platform::Behaviour, public platform::StoreListener {
    TARMAQ_COMPONENT(ShopUI)
public:
    static constexpr int kPackage1Money = 10000;
    static constexpr int kPackage2Money = 24000;
    static constexpr int kPackage3Money = 300000;
    static constexpr int kFreeMoney = 700;
    static constexpr float kShownY = 0.f;
    static constexpr float kHiddenY = 2000.f;
    static constexpr float kSlideInDuration = 0.2f;
    static constexpr float kSlideOutDuration = 0.1f;
    // The money panel above the shop; the shop's own canvas sorts at 1.
    static constexpr int kRaisedMoneyPanelOrder = 2;

    static ShopUI* Instance() { return instance_.Get(); }
    // Opens the shop, when there is one.
    static void Show();

    platform::Ref<platform::Canvas> topCanvas;
    platform::Ref<platform::GameObject> backGO;
    platform::Ref<platform::GameObject> garageGO;
    platform::Ref<platform::GameObject> removeAdsGO;
    platform::Ref<platform::RectTransform> panel;
    platform::Ref<InappItem> inappItem1;
    platform::Ref<InappItem> inappItem2;
    platform::Ref<InappItem> inappItem3;
    std::string package1 = "packshop1_099";
    std::string package2 = "packshop2_199";
    std::string package3 = "packshop3_1999";
    std::string removeAds = "removeads_099";
    platform::StoreController* m_StoreController = nullptr;

    // The shop's buttons (wired to the handlers below when it is made).
    platform::Ref<platform::Button> backBttn;
    platform::Ref<platform::Button> package1Bttn;
    platform::Ref<platform::Button> package2Bttn;
    platform::Ref<platform::Button> package3Bttn;
    platform::Ref<platform::Button> removeAdsBttn;
    platform::Ref<platform::Button> freeAdsBttn;

    void Reflect(platform::FieldVisitor& v) override;
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    // The instance side of Show.
    void ShowShop();
    void OnBackBttn();
    void BuyPackage1();
    void BuyPackage2();
    void BuyPackage3();
    void OnRemoveAdsBttn();
    void OnFreeAdsBttn();

    bool isOpen() const;

    // The store's notifications.
    void OnInitialized(platform::StoreController& controller) override;
    void OnInitializeFailed(platform::InitializationFailureReason reason) override;
    void OnInitializeFailed(platform::InitializationFailureReason reason,
                            const std::optional<std::string>& message) override;
    platform::PurchaseProcessingResult ProcessPurchase(const platform::PurchaseEventArgs& e) override;
    void OnPurchaseFailed(const platform::Product& product, platform::PurchaseFailureReason reason) override;
    void OnPurchaseFailed(const platform::Product& product,
                          const platform::PurchaseFailureDescription& description) override;

private:
    void InitializePurchasing();
    void BuyProductID(const std::string& productId);
    static void AddMoney(int amount);
    // The money panel of the scene underneath, if it has one.
    static platform::Canvas* MoneyPanel();

    static inline platform::Ref<ShopUI> instance_;
    bool duplicate_ = false;
    bool listening_ = false;
    bool opened_ = false;
    platform::TweenHandle slide_;
    platform::Connections buttons_;
};

}  // namespace game
