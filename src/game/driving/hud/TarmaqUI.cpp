/*
 * Wires the driving screen to the game: signals and button clicks come in, and widget updates,
 * popups and mission calls go out. OnCreate connects the buttons, while Subscribe hooks up the
 * money, vehicle and collision events on the first run and on later enables, and OnDisable drops
 * those again. A vehicle change moves the nitro and health listeners to the new car and takes over
 * its nitro key, which Update then reads. Update also runs the countdown to the bonus offer. The
 * mission calls mostly pass through to the timer, the counter and the result screens, doing
 * nothing where the widget is absent.
 */
#include "game/driving/hud/TarmaqUI.h"

#include <charconv>
#include <string_view>

#include "game/driving/AudioManager.h"
#include "game/driving/FlyingCash.h"
#include "game/driving/hud/StartMissionBanner.h"
#include "game/driving/rewards/BonusFreeRewardManager.h"
#include "game/driving/rewards/BonusFreeRewardUI.h"
#include "game/flow/ExtensionMethods.h"
#include "game/flow/LevelLoader.h"
#include "game/driving/VFXManager.h"
#include "game/missions/screens/FailMissionUI.h"
#include "game/missions/screens/MissionInvitationUI.h"
#include "game/missions/zones/MissionActivator.h"
#include "game/missions/MissionCollision.h"
#include "game/missions/MissionController.h"
#include "game/missions/MissionTimer.h"
#include "game/missions/screens/WinMissionUI.h"
#include "game/progress/GameConstants.h"
#include "game/progress/UserProgress.h"
#include "game/services/ManagerAds.h"
#include "game/services/ShopUI.h"
#include "game/ui/SettingUI.h"
#include "game/ui/YesNoPopup.h"
#include "platform/bus/Bus.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/DrivingControls.h"
#include "platform/minimap/Minimap.h"
#include "platform/physics/Collision.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "game/ui/settings/HudLook.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleDamage.h"
#include "platform/vehicle/VehicleManager.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::TarmaqUI);

using platform::GameObject;
using platform::Log;
using platform::Ref;
using platform::VehicleController;
using platform::VehicleManager;

namespace {

// An unset reference is skipped, so callers need no check for a widget the scene leaves out.
void SetShown(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.Get()) g->SetActive(on);
}

// Into the label's own text, so a label that keeps changing keeps its buffer.
void WriteInt(platform::Label& label, long long value) {
    // A 64-bit value takes at most 20 characters with its sign. to_chars writes no terminator, so
    // the length is worked out from the end pointer.
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    label.SetText(std::string_view(text, static_cast<size_t>(end - text)));
}

// Asked afresh at each use; null while there is no player car, so the result has to be tested.
VehicleController* PlayerCar() { return VehicleManager::Get().playerVehicle(); }

}  // namespace

// Holds the authored references and the offer period. The running countdown is left out because
// OnStart sets it from the period.
void TarmaqUI::Reflect(platform::FieldVisitor& v) {
    v.Field("missionTimer", missionTimer);
    v.Field("missionCollision", missionCollision);
    v.Field("missionUIFrame", missionUIFrame);
    v.Field("startMissionMessage1GO", startMissionMessage1GO);
    v.Field("startMissionMessage2GO", startMissionMessage2GO);
    v.Field("moneyTxt", moneyTxt);
    v.Field("quitMissionGO", quitMissionGO);
    v.Field("controlsBtnsContainerGO", controlsBtnsContainerGO);
    v.Field("topCanvas", topCanvas);
    v.Field("garageGO", garageGO);
    v.Field("nosTimesTxt", nosTimesTxt);
    v.Field("nosProcess", nosProcess);
    v.Field("nosTimesBttnGO", nosTimesBttnGO);
    v.Field("nosTimesIndicatorGO", nosTimesIndicatorGO);
    v.Field("moneyDocker", moneyDocker);
    v.Field("moneyPanel", moneyPanel);
    v.Field("missionWinUI", missionWinUI);
    v.Field("missionFailUI", missionFailUI);
    v.Field("nosUseBttn", nosUseBttn);
    v.Field("settingBttn", settingBttn);
    v.Field("shopBttn", shopBttn);
    v.Field("autoStartBonusRewardTimeCheckTime", autoStartBonusRewardTimeCheckTime);
}

void TarmaqUI::OnCreate() {
    // Skips a button that is null. These connections are kept apart from the event ones and
    // OnDisable does not drop them, so OnEnable has no need to make them again.
    auto connect = [this](platform::Button* b, void (TarmaqUI::*handler)()) {
        if (b) buttons_.Add(b->onClick.Connect([this, handler] { (this->*handler)(); }));
    };
    // Null both for a missing object and for one without a Button; connect passes over either.
    auto buttonOn = [](const Ref<GameObject>& go) { return go ? go->GetComponent<platform::Button>() : nullptr; };
    connect(buttonOn(quitMissionGO), &TarmaqUI::OnQuitMissionBttn);
    connect(buttonOn(garageGO), &TarmaqUI::OnGaradeBttn);
    connect(buttonOn(nosTimesBttnGO), &TarmaqUI::OnAdsGetNoSTimesBttn);
    connect(nosUseBttn.Get(), &TarmaqUI::OnUseNosBttn);
    connect(settingBttn.Get(), &TarmaqUI::OnSettingBttn);
    connect(shopBttn.Get(), &TarmaqUI::OnShopBttn);
    // The counter's hits come through CountCollison, in mission mode only.
    if (missionCollision) missionCollision->listenToPlayerCar = false;
}

void TarmaqUI::OnStart() {
    staticScript = this;
    MissionHud::Register(this);
    // The player's HUD size and palette.
    HudLook::Apply();
    Subscribe();
    // Fills the label from the stored amount instead of waiting for the next money event.
    OnMoneyChange(UserProgress::Money());
    // The car may have been spawned before the HUD's first frame.
    OnPlayerVehicleChanged(PlayerCar());
    // A full period passes before the first offer. OnEnable does not do this, so switching the HUD
    // off and on keeps the time already counted.
    autoStartBonusRewardTime = autoStartBonusRewardTimeCheckTime;
    if (ManagerAds* ads = ManagerAds::ins.Get()) ads->ShowBanner();
}

void TarmaqUI::OnEnable() {
    if (!started()) return;  // the first run subscribes
    Subscribe();
    OnMoneyChange(UserProgress::Money());
    // The player may have changed cars while the HUD was not listening. This also takes back the
    // nitro key that OnDisable handed to the car.
    OnPlayerVehicleChanged(PlayerCar());
}

void TarmaqUI::OnDisable() {
    // The current car's nitro and health listeners are not among these; OnPlayerVehicleChanged
    // replaces them at the next enable.
    money_.Disconnect();
    vehicleChanged_.Disconnect();
    playerHits_.Disconnect();
    // Nobody reads the nitro key for the car now: it goes back to the car.
    if (VehicleController* car = car_.Get()) car->useNitroFromInput = true;
}

void TarmaqUI::Subscribe() {
    money_ = platform::Bus::Listen(GameConstants::MONEY_CHANGED_EVENT, [this](int money) { OnMoneyChange(money); });
    VehicleManager& vm = VehicleManager::Get();
    vehicleChanged_ = vm.playerVehicleChanged.Connect([this](VehicleController* car) { OnPlayerVehicleChanged(car); });
    playerHits_ = vm.playerCollision.Connect([this](VehicleController& car, const platform::Collision& c) {
        if (UserProgress::PlayingMode() == PlayingMode::MissionMode && MissionCollision::Counts(car, c)) CountCollison();
    });
}

void TarmaqUI::Update() {
    UpdateBonusOffer();
    ReadNitroKey();
}

// ---- money --------------------------------------------------------------------

void TarmaqUI::OnMoneyChange(int currentValue) {
    platform::Label* label = moneyTxt.Get();
    if (!label) return;
    // The tween outlives this call, so its callbacks hold a Ref and test it, in case the label
    // goes away during the count.
    const Ref<platform::Label> ref(label);
    platform::Tweens::To(0.f, static_cast<float>(currentValue), kMoneyCountDuration,
                         [ref](float v) {
                             // The fraction is cut off, so 249.9 shows as 249.
                             if (ref) WriteInt(*ref, static_cast<long long>(v));
                         })
        .SetUnscaled()
        .SetTarget(label)
        .OnComplete([ref, currentValue] {
            // Formats the captured int and not the tween's float, which cannot hold every whole
            // number above 16,777,216.
            if (ref) ref->SetText(ExtensionMethods::ToKMB(currentValue));
        });
}

// ---- mission frame and buttons --------------------------------------------------

void TarmaqUI::SetQuitMissionButton(bool visible) { SetShown(quitMissionGO, visible); }

void TarmaqUI::SetControlBtns(bool visible) {
    SetShown(controlsBtnsContainerGO, visible);
    SetShown(garageGO, visible);
}

void TarmaqUI::ShowMissionUIFrame(bool active) { SetShown(missionUIFrame, active); }

// The frame serves both the timer and the counter: showing either turns it on, hiding either
// leaves it on, and closing it takes ShowMissionUIFrame(false).
void TarmaqUI::ShowMissionTimer() {
    ShowMissionUIFrame(true);
    if (missionTimer) missionTimer->Show();
}

void TarmaqUI::HideMissionTimer() {
    if (missionTimer) missionTimer->Hide();
}

// Without a timer widget nothing starts and the callback is not called.
void TarmaqUI::StartMissionTimer(float duration, std::function<void()> callback) {
    if (missionTimer) missionTimer->StartTimer(duration, std::move(callback));
}

void TarmaqUI::CancelMissionTimer() {
    if (missionTimer) missionTimer->CancelTimer();
}

void TarmaqUI::ShowMissionCollision() {
    ShowMissionUIFrame(true);
    if (missionCollision) missionCollision->Show();
}

void TarmaqUI::HideMissionCollision() {
    if (missionCollision) missionCollision->Hide();
}

void TarmaqUI::StartMissionCollision(int maxCollision, std::function<void()> callback) {
    if (missionCollision) missionCollision->StartMissionCollision(maxCollision, std::move(callback));
}

void TarmaqUI::CancelMissionCollision() {
    if (missionCollision) missionCollision->CancelCollisionCounter();
}

void TarmaqUI::CountCollison() {
    MissionCollision* counter = missionCollision.Get();
    // A counter that is missing, or switched off itself or through a parent, ignores the hit.
    if (!counter || !counter->gameObject().activeInHierarchy()) return;
    // The collision listener has already tested the mode; this covers direct calls, as the method
    // is public.
    if (UserProgress::PlayingMode() != PlayingMode::MissionMode) return;
    counter->UpdateCollisionCounter();
}

void TarmaqUI::ShowWinMission(Mission& mission) {
    if (missionWinUI) missionWinUI->Show(mission);
}

void TarmaqUI::ShowFailMission(Mission& mission) {
    if (missionFailUI) missionFailUI->Show(mission);
}

// Order 1 lifts the bar above canvases left at 0. DimTop then sets 0, whatever order was authored.
void TarmaqUI::HightlightTop() {
    if (topCanvas) topCanvas->SetSortingOrder(1);
}

void TarmaqUI::DimTop() {
    if (topCanvas) topCanvas->SetSortingOrder(0);
}

void TarmaqUI::FlyCashToMoneyDock(std::function<void()> landed) {
    VFXManager* fx = VFXManager::Instance();
    platform::RectTransform* dock = moneyDocker.Get();
    // With no effect to play or no dock to aim at, the landing is reported at once, so a screen
    // waiting for it still moves on.
    if (!fx || !dock) {
        if (landed) landed();
        return;
    }
    const platform::Vec2 to = dock->screenRect().center();
    fx->ShowBigCashFX(platform::Vec3(to.x, to.y, 0.f), std::move(landed));
}

// ---- nitro ----------------------------------------------------------------------

void TarmaqUI::OnPlayerVehicleChanged(VehicleController* car) {
    // The old car's listeners go first, even when the new car is null, so its nitro and health no
    // longer reach the HUD.
    nosCount_.Disconnect();
    nosProgress_.Disconnect();
    health_.Disconnect();
    // Only a car being left gets its key back; the same car can arrive here again through
    // OnEnable.
    if (VehicleController* old = car_.Get(); old && old != car) old->useNitroFromInput = true;
    car_ = car;
    // Full health is assumed until a VehicleDamage says otherwise, so a car without one still
    // passes the health test in UpdateBonusOffer.
    carHealth_ = 100;
    if (!car) return;
    // The nitro key comes to the HUD like its button does, so a charge is
    // spent on one path only (ReadNitroKey).
    car->useNitroFromInput = false;
    const int count = car->NitroCount();
    // One of the two shows at a time: the refill button at 0 charges, the indicator otherwise.
    SetShown(nosTimesBttnGO, count == 0);
    SetShown(nosTimesIndicatorGO, count != 0);
    UpdateNosTimes(count);
    nosProgress_ = car->nitroProgress.Connect([this](float f) { UpdateNosProgess(f); });
    nosCount_ = car->nitroCountChanged.Connect([this](int n) { UpdateNosTimes(n); });
    if (auto* damage = car->GetComponent<platform::VehicleDamage>()) {
        carHealth_ = damage->Health();
        health_ = damage->healthChanged.Connect([this](int hp) { carHealth_ = hp; });
    }
}

void TarmaqUI::UpdateNosTimes(int count) {
    if (platform::Label* label = nosTimesTxt.Get()) WriteInt(*label, count);
    // The label takes the count passed in, but the button and indicator follow what the player car
    // holds now. Without a car they stay as they are.
    const VehicleController* car = PlayerCar();
    if (!car) return;
    const int now = car->NitroCount();
    SetShown(nosTimesBttnGO, now == 0);
    SetShown(nosTimesIndicatorGO, now != 0);
}

void TarmaqUI::UpdateNosProgess(float fraction) {
    if (nosProcess) nosProcess->SetFillAmount(fraction);
}

// Both the on-screen button and ReadNitroKey spend a charge through here.
void TarmaqUI::OnUseNosBttn() {
    if (VehicleController* car = PlayerCar()) car->UseNitro();
}

void TarmaqUI::OnAdsGetNoSTimesBttn() {
    if (VehicleController* car = PlayerCar()) car->SetNitroCount(kRefilledNosTimes);
    // Hidden directly, without relying on the count signal to do it.
    SetShown(nosTimesBttnGO, false);
}

void TarmaqUI::ReadNitroKey() {
    const bool held = platform::DrivingControls::Get().Current().nitro;
    // True only on the frame the key goes down: held over frames 1 to 3, it spends one charge, in
    // frame 1.
    const bool pressed = held && !nitroKeyHeld_;
    // Stored before the early returns, so a key pressed during a pause and still held afterwards
    // does not count as a new press.
    nitroKeyHeld_ = held;
    // No charge for a key pressed at a car the player cannot drive (the start
    // banner, a wreck) or while a dialog holds the game.
    if (!pressed || platform::Time::timeScale() <= 0.f) return;
    const VehicleController* car = PlayerCar();
    if (!car || !car->canControl() || car->wrecked()) return;
    OnUseNosBttn();
}

// ---- start banner -------------------------------------------------------------------

void TarmaqUI::AnimateStartMissionMessage(const std::string& missionName, std::function<void()> callback) {
    platform::RectTransform* first = startMissionMessage1GO.Get();
    platform::RectTransform* second = startMissionMessage2GO.Get();
    // Without both banners the sequence is skipped and the callback runs immediately, so whatever
    // waits for it still begins.
    if (!first || !second) {
        if (callback) callback();
        return;
    }
    if (auto* name = first->gameObject().GetComponentInChildren<platform::Label>(true)) name->SetText(missionName);
    StartMissionBanner::Play(
        *first, *second,
        [] {
            // Looked up when the jingle is due, 1.5 s after the call, so no pointer is held across
            // the wait.
            if (AudioManager* audio = AudioManager::Instance()) audio->PlayGoMissionAudio();
        },
        std::move(callback));
}

// ---- questions ------------------------------------------------------------------------

void TarmaqUI::OnQuitMissionBttn() {
    // The answer may come after this HUD is gone, so the popup gets a Ref to test and not a bare
    // this.
    const Ref<TarmaqUI> self(this);
    YesNoPopup::Show(
        "DO YOU WANT TO QUIT MISSION !!!",
        [self](bool yes) {
            if (!yes) {
                Log::Info("Cancel ...");
                return;
            }
            if (self) self->QuitMission();
        },
        true);
}

void TarmaqUI::QuitMission() {
    Log::Info("Quit misson...");
    // The later steps use whichever of controller, zone and car exist; the HUD and the playing
    // mode are reset even when none do.
    MissionController* controller = MissionController::staticScript.Get();
    MissionActivator* zone = controller ? controller->GetActivator() : nullptr;
    VehicleController* car = PlayerCar();
    // The car is moved to the exit before the zone's environment is cleaned up. With no zone, exit
    // or car, nothing is moved.
    if (zone && car)
        if (platform::Transform* exit = zone->existLocation.Get()) car->Transport(exit->position(), exit->rotation());
    if (zone) zone->CleanUpEnvironment();
    if (controller) controller->CleanMission();
    SetQuitMissionButton(false);
    if (platform::Minimap* map = platform::Minimap::Active()) map->Show();
    CancelMissionTimer();
    HideMissionTimer();
    CancelMissionCollision();
    HideMissionCollision();
    ShowMissionUIFrame(false);
    if (controller) controller->ShowMissionActivators();
    // Leaving mission mode stops CountCollison from counting and lets the bonus countdown run
    // again.
    UserProgress::SetPlayingMode(PlayingMode::OpenWorldMode);
    // Control comes back last, once the mission and its widgets have been dealt with.
    if (car) car->SetCanControl(true);
}

void TarmaqUI::OnGaradeBttn() {
    // The answer captures nothing of the HUD, so it does not depend on this object still being
    // there.
    YesNoPopup::Show(
        "BACK TO GARAGE", "DO YOU WANT BACK TO GARAGE?",
        [](bool yes) {
            if (!yes) {
                Log::Info("...");
                return;
            }
            if (ManagerAds* ads = ManagerAds::ins.Get()) ads->ShowInterstitial();
            // Sent ahead of the load, so any listener in the present scene hears it while it still
            // exists.
            platform::Bus::Broadcast(GameConstants::CHASE_PLAYER_EVENT, false);
            if (LevelLoader* loader = LevelLoader::Instance())
                loader->LoadLevel(LevelLoader::SHOP_SCENE, {}, [] {}, LoadSceneMode::Single);
        },
        true);
}

void TarmaqUI::OnSettingBttn() { SettingUI::Show(); }

void TarmaqUI::OnShopBttn() { ShopUI::Show(); }

void TarmaqUI::TestShowMission() {
    MissionInvitationUI::Show(
        "mission....x ", [](bool accepted) { Log::Info(accepted ? "Accept mission x" : "Cancel mission x"); }, true);
}

// ---- the bonus offer ---------------------------------------------------------------------

void TarmaqUI::UpdateBonusOffer() {
    // The early returns here freeze the countdown and do not reset it: with 20 s left when a
    // mission starts, 20 s are left when free driving resumes.
    if (UserProgress::PlayingMode() != PlayingMode::OpenWorldMode) return;
    if (!car_ || carHealth_ == 0) return;
    // The countdown waits while a mission is on offer.
    if (MissionInvitationUI::IsShowing()) return;
    const BonusFreeRewardManager* pool = BonusFreeRewardManager::Instance();
    // OfferBonus uses the pool without testing it, so it must be reached only past this check.
    if (!pool || pool->GetTotalReward() < 1) return;
    autoStartBonusRewardTime -= platform::Time::deltaTime();
    if (autoStartBonusRewardTime > 0.f) return;
    OfferBonus();
}

void TarmaqUI::OfferBonus() {
    // Restarted before the dialog opens; otherwise the countdown would stay at or below zero and
    // the next reward in the pool would be offered at once.
    autoStartBonusRewardTime = autoStartBonusRewardTimeCheckTime;
    BonusFreeRewardManager* pool = BonusFreeRewardManager::Instance();
    // Read before ClearReward; from here on the amount lives only in the dialog call and its
    // callback.
    const int money = pool->GetTotalReward();
    // Offered is spent: an offer nobody sees (no dialog, or one already up) loses it.
    pool->ClearReward();
    const Ref<TarmaqUI> self(this);
    BonusFreeRewardUI::Show(
        money,
        [self, money](bool collect) {
            if (self) self->OnBonusAnswer(money, collect);
        },
        true);
}

// A yes leaves the countdown as OfferBonus restarted it; a no sets it to the full period again,
// measured from the answer.
void TarmaqUI::OnBonusAnswer(int money, bool collect) {
    if (collect)
        FlyingCash::Pay(money);
    else
        autoStartBonusRewardTime = autoStartBonusRewardTimeCheckTime;
}

}  // namespace game
