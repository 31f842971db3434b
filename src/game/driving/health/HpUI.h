#pragma once
// The health indicator of the driving HUD: a car silhouette whose body and
// wheel icons change colour with the damage, the HP number, and a button that
// repairs the car after a rewarded ad, shown once HP is down to 75.
//
// It follows the player's car: on every change of car it shows that car's
// health and listens to its health, wheel-lost and wrecked notifications
// (only the current car's; the previous car's are dropped).
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Signal.h"

namespace platform {
class GameObject;
class Graphic;
class Label;
class VehicleController;
class VehicleDamage;
}  // namespace platform

namespace game {

class HpUI : public platform::Behaviour {
    TARMAQ_COMPONENT(HpUI)
public:
    static constexpr int kRepairButtonBelow = 76;   // the button shows at 75 and less
    static constexpr float kToDamageDuration = 0.4f;  // s of real time
    static constexpr float kToShadeDuration = 0.3f;   // s of real time

    platform::Color normalColor{1.f, 1.f, 1.f, 1.f};
    platform::Color damageColor{1.f, 0.2f, 0.1f, 1.f};
    // Images (or any graphic) of the silhouette; one wheel icon per wheel, indexed like the car's wheels.
    std::vector<platform::Ref<platform::Graphic>> wheelIcon;
    platform::Ref<platform::Graphic> bodyIcon;
    platform::Ref<platform::Label> hpTxt;
    platform::Ref<platform::GameObject> repairBttnGO;

    void Init(platform::VehicleDamage* damage);
    void UpdateHP(int currentHp) { UpdateHp(currentHp, 100); }
    void UpdateHp(int currentHp, int maxHp);
    void UpdateWheel(int index);
    void DestroyBody();
    // The repair button: a rewarded ad, then the car is as new.
    void Repair();

    // The shade of the body at `hp` of `maxHp`: green when whole, red when wrecked.
    // The shade of the car's health (red to green, or the colour-blind
    // palette's when the player chose it).
    static platform::Color ShadeFor(int hp, int maxHp);
    // normalColor and damageColor, or the colour-blind palette's.
    platform::Color Normal() const;
    platform::Color Damaged() const;

    void Reflect(platform::FieldVisitor& v) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // Stops the car and opens the wrecked-car dialog (for a scene event).
    void ShowDamagedUI();
    void OnPlayerVehicleChanged(platform::VehicleController* car);
    void ResetSilhouette();

    platform::Connection vehicleChanged_;
    platform::Connections carHooks_;
    platform::Connection repairClick_;
    // The body's shading: to damageColor (step 1), then to shade_ (step 2).
    int fadeStep_ = 0;
    float fadeTime_ = 0.f;
    float fadeLength_ = 0.f;
    platform::Color fadeFrom_{1.f};
    platform::Color fadeTo_{1.f};
    platform::Color shade_{1.f};
};

}  // namespace game
