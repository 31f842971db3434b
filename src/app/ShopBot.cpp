/*
 * Plays one visit to the shop as a small state machine that looks at a single step per frame.
 * Update adds frame time to one shared clock, and a step moves on once that clock has run long
 * enough and the thing it waits for is there. Press finds a button, queues a touch on it and sets
 * the clock back to zero, so each wait counts from the last press. The state of the shop is logged
 * while it is open and again after it has closed.
 */
#include "ShopBot.h"

#include "game/services/ShopUI.h"
#include "platform/content/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/sdk/PurchaseSheet.h"
#include "platform/sdk/ServiceOverlay.h"
#include "platform/sdk/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

using namespace platform;

namespace app {
namespace {

// Seconds in the city before the bot reaches for the shop (the boot's ads are done by then).
constexpr float kCityWait = 3.f;
// The least time, in seconds, between one press and the next look or press, so the screen can
// react first.
constexpr float kLook = 0.5f;

// Null stands for an item without a button here. Update takes that as a wish to leave the shop
// open, so an unknown name ends the same way as look.
const char* ItemButton(const std::string& item) {
    if (item == "pack1") return "Pack1";
    if (item == "pack2") return "Pack2";
    if (item == "pack3") return "Pack3";
    if (item == "removeads") return "RemoveAds";
    if (item == "free") return "FreeMoney";
    return nullptr;
}

// Gives -1 when the panel or its canvas is not found, so the log lines still print.
int MoneyPanelOrder() {
    GameObject* go = GameObject::Find("MoneyPanel");
    const Canvas* c = go ? go->GetComponent<Canvas>() : nullptr;
    return c ? c->sortingOrder() : -1;
}

}  // namespace

// Returns false with the clock untouched when the button is not found. The caller then stays in
// its step and tries again next frame, as its wait is already over.
bool ShopBot::Press(const char* objectName) {
    Button* b = finder_.FindButton("", objectName);
    if (!b) return false;
    const Vec2 at = RectTransform::Of(b->gameObject())->screenRect().center();
    Log::Info("ShopBot: pressing \"{}\" at ({:.0f}, {:.0f})", objectName, at.x, at.y);
    Input& input = Input::Get();
    input.QueuePointer(Input::kMouseTouchId, PointerPhase::Down, at);
    input.QueuePointer(Input::kMouseTouchId, PointerPhase::Up, at);
    clock_ = 0.f;
    return true;
}

void ShopBot::LookAtShop() {
    const game::ShopUI* shop = game::ShopUI::Instance();
    const GameObject* offer = shop && shop->removeAdsGO ? shop->removeAdsGO.Get() : nullptr;
    Log::Info("ShopBot: shop open, time scale {}, money panel sort order {}, remove-ads offer {}", Time::timeScale(),
              MoneyPanelOrder(), offer && offer->activeSelf() ? "shown" : "hidden");
}

void ShopBot::Update() {
    // Unscaled time keeps the clock running whatever the game does to the time scale.
    clock_ += Time::unscaledDeltaTime();
    const game::ShopUI* shop = game::ShopUI::Instance();
    switch (step_) {
        case Step::WaitCity: {
            // With stand-ins that wait for a player, the consent form and the boot's ad are answered first.
            if (finder_.Update(Time::unscaledDeltaTime())) clock_ = 0.f;
            // The city's HUD or the garage: both have the shop button.
            const std::string& scene = SceneManager::ActiveSceneName();
            const bool shopHere = scene == "GameScene" || scene == "GarageScene";
            if (shopHere && !Services::Get().OverlayActive() && clock_ >= kCityWait) {
                clock_ = 0.f;
                step_ = Step::OpenShop;
            } else if (!shopHere) {
                // Holding the clock at zero in other scenes makes the city wait count from
                // arrival, not from the start of the program.
                clock_ = 0.f;
            }
            break;
        }
        case Step::OpenShop:
            if (clock_ >= kLook && Press("Shop")) step_ = Step::InShop;
            break;
        case Step::InShop:
            // Opening may take some frames after the press, so the bot waits for the shop itself
            // to say it is open.
            if (!shop || !shop->isOpen() || clock_ < kLook) break;
            LookAtShop();
            if (const char* item = ItemButton(item_)) {
                if (Press(item)) step_ = Step::Settle;
            } else {
                step_ = Step::Done;  // look: the shop stays open
            }
            break;
        case Step::Settle:
            // With a player to answer it, the store's sheet is answered with its Buy button.
            if (const PurchaseSheet* sheet = PurchaseSheet::Current();
                sheet && sheet->sheet()->activeInHierarchy() && clock_ >= kLook) {
                const Vec2 at = RectTransform::Of(sheet->buyButton()->gameObject())->screenRect().center();
                Log::Info("ShopBot: pressing \"Buy\" on the purchase sheet at ({:.0f}, {:.0f})", at.x, at.y);
                Input::Get().QueuePointer(Input::kMouseTouchId, PointerPhase::Down, at);
                Input::Get().QueuePointer(Input::kMouseTouchId, PointerPhase::Up, at);
                // The settle time starts over at Buy: with the sheet answered after 0.5 s, Back
                // comes no sooner than 4 s after that press. A sheet still up half a second later
                // is pressed again.
                clock_ = 0.f;
                break;
            }
            // The store's sheet or a rewarded ad may be up; the shop waits under them.
            if (clock_ >= kSettle && !Services::Get().OverlayActive() && Press("Back")) step_ = Step::Close;
            break;
        case Step::Close:
            // A shop that no longer exists counts as closed.
            if (clock_ < kLook || (shop && shop->isOpen())) break;
            Log::Info("ShopBot: shop closed, time scale {}, money panel sort order {}", Time::timeScale(),
                      MoneyPanelOrder());
            step_ = item_ == "removeads" ? Step::AskGarage : Step::Done;
            break;
        case Step::AskGarage:
            if (clock_ >= kLook && Press("Garage")) step_ = Step::AnswerGarage;
            break;
        case Step::AnswerGarage:
            // Pressing fails until the dialog's button can be found, so this step also waits for
            // the dialog to come up.
            if (clock_ >= kLook && Press("OkButton")) step_ = Step::Done;
            break;
        case Step::Done: break;
    }
}

}  // namespace app
