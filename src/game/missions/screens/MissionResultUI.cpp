/*
 * Presents a finished mission's amounts and pays them out through one of three exits. Show stores
 * the payable sums in `rewardAmount` and `rewardAmountAfterMultiply`, and the button handlers
 * connected in OnCreate read them later, so Show has to come before a press. Missout and WatchAds
 * leave for the shop scene, while Restart stays and has the active zone prepare its mission again.
 * The slides in and out share the tween `slide_`, and a new slide kills the one before it.
 */
#include "game/missions/screens/MissionResultUI.h"

#include <charconv>
#include <string_view>

#include "game/flow/LevelLoader.h"
#include "game/missions/Mission.h"
#include "game/missions/MissionController.h"
#include "game/missions/MissionHud.h"
#include "game/missions/zones/MissionActivator.h"
#include "game/progress/UserProgress.h"
#include "game/services/ManagerAds.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UITween.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

namespace game {

namespace {

// A label that is not assigned is skipped, so a screen may leave out amounts it does not show.
void WriteInt(const platform::Ref<platform::Label>& label, int32_t value) {
    if (!label) return;
    char text[16];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    label->SetText(std::string_view(text, static_cast<size_t>(end - text)));
}

// All three exits change the player's money through this function; `how` only names the exit in
// the log.
void Pay(int32_t amount, const char* how) {
    UserProgress::SetMoney(UserProgress::Money() + amount);
    platform::Log::Info("Mission reward paid: {} ({})", amount, how);
}

}  // namespace

void MissionResultUI::Reflect(platform::FieldVisitor& v) {
    v.Field("missionTxt", missionTxt);
    v.Field("rewardAmountTxt", rewardAmountTxt);
    v.Field("bounusAmountTxt", bounusAmountTxt);
    v.Field("totalAmountTxt", totalAmountTxt);
    v.Field("multiplyTxt", multiplyTxt);
    v.Field("totalAfterMultiplyTxt", totalAfterMultiplyTxt);
    v.Field("rootTranform", rootTranform);
    v.Field("missoutButton", missoutButton);
    v.Field("watchAdsButton", watchAdsButton);
    v.Field("restartButton", restartButton);
}

void MissionResultUI::OnCreate() {
    // The handlers capture a bare `this`, so the connections must not outlive the screen; they are
    // kept in its member `buttons_`.
    if (missoutButton) buttons_.Add(missoutButton->onClick.Connect([this] { Missout(); }));
    if (watchAdsButton) buttons_.Add(watchAdsButton->onClick.Connect([this] { WatchAds(); }));
    if (restartButton) buttons_.Add(restartButton->onClick.Connect([this] { Restart(); }));
}

void MissionResultUI::Open(bool takeControl) {
    gameObject().SetActive(true);
    AnimateInScene([takeControl] {
        if (!takeControl) return;
        if (auto* car = platform::VehicleManager::Get().playerVehicle()) car->SetCanControl(false);
    });
}

void MissionResultUI::Show(Mission& mission) {
    Open(true);
    if (missionTxt) missionTxt->SetText(mission.missionName);
    WriteInt(rewardAmountTxt, mission.reward);
    WriteInt(bounusAmountTxt, mission.bonus);
    WriteInt(totalAmountTxt, mission.Total());
    if (multiplyTxt) {
        // The X takes the first character and the digits follow it, so a multiplier of 3 gives
        // "X3". The length is counted from `text`, which is why no terminator is written.
        char text[16] = "X";
        const auto end = std::to_chars(text + 1, text + sizeof text, mission.multiply).ptr;
        multiplyTxt->SetText(std::string_view(text, static_cast<size_t>(end - text)));
    }
    WriteInt(totalAfterMultiplyTxt, mission.AfterTotal());
    rewardAmount = mission.Total();
    rewardAmountAfterMultiply = mission.AfterTotal();
}

void MissionResultUI::AnimateInScene(std::function<void()> callback) {
    if (MissionHud* hud = MissionHud::Current()) hud->SetControlBtns(false);
    slide_.Kill();
    // With no root to move, the arrival steps run at once, so the callback is not lost.
    if (!rootTranform) {
        if (MissionHud* hud = MissionHud::Current()) hud->HightlightTop();
        if (callback) callback();
        return;
    }
    slide_ = platform::UITween::AnchorPosX(*rootTranform, 0.f, kSlideDuration).OnComplete([callback] {
        if (MissionHud* hud = MissionHud::Current()) hud->HightlightTop();
        if (callback) callback();
    });
}

void MissionResultUI::AnimateOutScene(std::function<void()> callback) {
    slide_.Kill();
    const platform::Ref<MissionResultUI> self(this);
    // The screen may be gone when the slide ends. Only the deactivation needs it, so the HUD is
    // dimmed and the callback runs either way.
    auto done = [self, callback] {
        if (MissionHud* hud = MissionHud::Current()) hud->DimTop();
        if (self) self->gameObject().SetActive(false);
        if (callback) callback();
    };
    if (!rootTranform) {
        done();
        return;
    }
    slide_ = platform::UITween::AnchorPosX(*rootTranform, kHiddenX, kSlideDuration).OnComplete(done);
}

// Only slides the screen away; nothing is paid and no scene is loaded.
void MissionResultUI::Hide() { AnimateOutScene({}); }

void MissionResultUI::Missout() {
    if (ManagerAds* ads = ManagerAds::ins.Get()) ads->ShowInterstitial();
    // The amount is copied because loading in Single mode replaces the scene, so the payment must
    // not depend on this screen.
    const int32_t amount = rewardAmount;
    LevelLoader* loader = LevelLoader::Instance();
    // With no loader the scene stays as it is, but the money is still paid.
    if (!loader) {
        platform::Log::Error("Mission result: no LevelLoader to load {}; paying {} here", LevelLoader::SHOP_SCENE,
                             amount);
        Pay(amount, "missout");
        return;
    }
    loader->LoadLevel(LevelLoader::SHOP_SCENE, {}, [amount] { Pay(amount, "missout"); }, LoadSceneMode::Single);
}

void MissionResultUI::WatchAds() {
    ManagerAds* ads = ManagerAds::ins.Get();
    // Without an ad manager nothing is paid and the screen stays up, so another exit can still be
    // taken.
    if (!ads) return;
    const platform::Ref<MissionResultUI> self(this);
    ads->ShowRewarded([self](bool) {
        if (!self) return;
        // OnReceivedReward pays `rewardAmount`, so the multiplied sum has to be stored there
        // first; otherwise the plain total would be paid.
        self->rewardAmount = self->rewardAmountAfterMultiply;
        self->OnReceivedReward();
        // The money has been paid by now, so the load gets an empty callback where Missout passes
        // its payment.
        if (LevelLoader* loader = LevelLoader::Instance())
            loader->LoadLevel(LevelLoader::SHOP_SCENE, {}, [] {}, LoadSceneMode::Single);
    });
}

void MissionResultUI::OnReceivedReward() { Pay(rewardAmount, "ads"); }

void MissionResultUI::Restart() {
    if (ManagerAds* ads = ManagerAds::ins.Get()) ads->ShowInterstitial();
    AnimateOutScene({});
    if (MissionController* controller = MissionController::staticScript.Get())
        if (MissionActivator* zone = controller->GetActivator()) {
            // CleanUpEnvironment removes the course the zone currently holds, so it has to run
            // before PrepairMission; the other way round it could take down the new course.
            zone->CleanUpEnvironment();
            zone->PrepairMission();
            zone->ShowMissionMessage();
        }
    const int32_t amount = rewardAmount;
    auto pay = [amount] { Pay(amount, "restart"); };
    // The HUD receives the payment as the callback of its cash animation; without a HUD the amount
    // is paid at once.
    if (MissionHud* hud = MissionHud::Current())
        hud->FlyCashToMoneyDock(pay);
    else
        pay();
}

}  // namespace game
