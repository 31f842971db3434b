/*
 * Turns the player car's damage signals into icon colours, a number and a repair button. OnEnable
 * subscribes to changes of car and at once treats the current car as one, so Init both draws the
 * present health and hooks the signals. A health change below full starts a two-step fade that
 * Update advances; a lost wheel and a wreck paint their icons directly. The paths share the fade
 * fields, so one that paints the body itself first sets fadeStep_ to 0.
 */
#include "game/driving/health/HpUI.h"

#include <algorithm>

#include "game/driving/health/SeriouslyDamagedUI.h"
#include "game/driving/rewards/LabelText.h"
#include "game/services/ManagerAds.h"
#include "game/ui/settings/HudLook.h"
#include "game/ui/settings/StoredSettings.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/core/Time.h"
#include "platform/tween/Ease.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleDamage.h"
#include "platform/vehicle/VehicleManager.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::HpUI);

using platform::Ref;
using platform::VehicleController;
using platform::VehicleDamage;
using platform::VehicleManager;

void HpUI::Reflect(platform::FieldVisitor& v) {
    v.Field("normalColor", normalColor);
    v.Field("damageColor", damageColor);
    v.Field("wheelIcon", wheelIcon);
    v.Field("bodyIcon", bodyIcon);
    v.Field("hpTxt", hpTxt);
    v.Field("repairBttnGO", repairBttnGO);
}

void HpUI::OnCreate() {
    if (platform::GameObject* go = repairBttnGO.Get())
        if (auto* button = go->GetComponent<platform::Button>())
            repairClick_ = button->onClick.Connect([this] { Repair(); });
}

void HpUI::OnEnable() {
    VehicleManager& vm = VehicleManager::Get();
    vehicleChanged_ = vm.playerVehicleChanged.Connect([this](VehicleController* car) { OnPlayerVehicleChanged(car); });
    // The signal tells only of later changes, so a car that is already there has to be taken up by
    // hand.
    OnPlayerVehicleChanged(vm.playerVehicle());
}

void HpUI::OnDisable() {
    vehicleChanged_.Disconnect();
    carHooks_.Clear();
    // A half-done fade is dropped; enabling again runs UpdateHp for the current car, which starts
    // a new one if it is damaged.
    fadeStep_ = 0;
}

void HpUI::OnPlayerVehicleChanged(VehicleController* car) {
    Init(car ? car->GetComponent<VehicleDamage>() : nullptr);
}

void HpUI::Init(VehicleDamage* damage) {
    // Dropped before the null test, so that losing the car also ends the old car's hold on the
    // display.
    carHooks_.Clear();
    if (!damage) return;
    UpdateHp(damage->Health(), 100);
    carHooks_.Add(damage->healthChanged.Connect([this](int hp) { UpdateHP(hp); }));
    carHooks_.Add(damage->wheelDetached.Connect([this](int index) { UpdateWheel(index); }));
    carHooks_.Add(damage->destroyed.Connect([this] { DestroyBody(); }));
}

platform::Color HpUI::Normal() const { return StoredSettings::ColourBlind() ? HudLook::ColourBlind().hpNormal : normalColor; }
platform::Color HpUI::Damaged() const { return StoredSettings::ColourBlind() ? HudLook::ColourBlind().hpDamaged : damageColor; }

platform::Color HpUI::ShadeFor(int hp, int maxHp) {
    if (StoredSettings::ColourBlind()) return HudLook::HpShade(hp, maxHp);
    // A maxHp of zero or less counts as wrecked, which also avoids the division. 75 of 100 gives f
    // = 0.75, so red 0.25 and green 0.75; 130 of 100 is clamped to pure green.
    const float f = maxHp > 0 ? std::clamp(static_cast<float>(hp) / static_cast<float>(maxHp), 0.f, 1.f) : 0.f;
    return {1.f - f, f, 0.f, 1.f};
}

void HpUI::UpdateHp(int currentHp, int maxHp) {
    platform::Log::Info("New HP system: {}", currentHp);
    if (platform::GameObject* go = repairBttnGO.Get()) go->SetActive(currentHp < kRepairButtonBelow);
    SetLabelText(hpTxt.Get(), "{}", currentHp);
    // Full health is the one HP value that also whitens the wheel icons; a partial gain leaves
    // lost wheels in the damage colour.
    if (currentHp >= maxHp) {
        ResetSilhouette();
        return;
    }
    platform::Graphic* body = bodyIcon.Get();
    if (!body) return;
    // The last change wins: a hit during the shading starts it afresh. Run
    // here rather than by the tween engine, so that a hit allocates nothing.
    shade_ = ShadeFor(currentHp, maxHp);
    // Starts from the colour on screen, not from the normal one, so a hit in mid-fade causes no
    // jump.
    fadeFrom_ = body->color();
    fadeTo_ = Damaged();
    fadeTime_ = 0.f;
    fadeLength_ = kToDamageDuration;
    fadeStep_ = 1;
}

void HpUI::Update() {
    if (fadeStep_ == 0) return;
    platform::Graphic* body = bodyIcon.Get();
    if (!body) {
        fadeStep_ = 0;
        return;
    }
    // Unscaled time keeps the fade moving while the repair dialog holds the time scale at 0. With
    // OutQuad, 0.2 s into the 0.4 s first step gives t = 0.5 and three quarters of the way to the
    // damage colour.
    fadeTime_ += platform::Time::unscaledDeltaTime();
    const float t = std::min(fadeTime_ / fadeLength_, 1.f);
    body->SetColor(fadeFrom_ + (fadeTo_ - fadeFrom_) * platform::Evaluate(platform::Ease::OutQuad, t));
    if (t < 1.f) return;
    if (fadeStep_ == 2) {
        fadeStep_ = 0;
        return;
    }
    // At the damage colour: on to the colour of the car's health.
    fadeFrom_ = fadeTo_;
    fadeTo_ = shade_;
    fadeTime_ = 0.f;
    fadeLength_ = kToShadeDuration;
    fadeStep_ = 2;
}

void HpUI::UpdateWheel(int index) {
    // A car may have more wheels than the silhouette has icons; the extra ones are ignored.
    if (index < 0 || index >= static_cast<int>(wheelIcon.size())) return;
    if (platform::Graphic* icon = wheelIcon[static_cast<size_t>(index)].Get()) icon->SetColor(Damaged());
}

void HpUI::DestroyBody() {
    // Without this a running fade would paint over the wreck colour in the next Update.
    fadeStep_ = 0;
    if (platform::Graphic* body = bodyIcon.Get()) body->SetColor(Damaged());
}

void HpUI::ResetSilhouette() {
    fadeStep_ = 0;
    for (const auto& icon : wheelIcon)
        if (icon) icon->SetColor(Normal());
    if (platform::Graphic* body = bodyIcon.Get()) body->SetColor(Normal());
}

void HpUI::Repair() {
    ManagerAds* ads = ManagerAds::ins.Get();
    if (!ads) return;
    // The ad may outlast this HUD. The callback then skips the silhouette but still repairs the
    // car.
    Ref<HpUI> self(this);
    // Whatever the ad says about its reward, the car is repaired.
    ads->ShowRewarded([self](bool) {
        if (self) self->ResetSilhouette();
        // Looked up when the ad reports back, so the car repaired is the player's at that moment,
        // not the one at the click.
        VehicleController* car = VehicleManager::Get().playerVehicle();
        if (!car) return;
        if (auto* damage = car->GetComponent<VehicleDamage>()) damage->Repair();
        car->SetCanControl(true);
    });
}

void HpUI::ShowDamagedUI() {
    if (VehicleController* car = VehicleManager::Get().playerVehicle()) car->SetCanControl(false);
    SeriouslyDamagedUI::Show();
}

}  // namespace game
