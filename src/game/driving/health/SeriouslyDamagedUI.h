#pragma once
// The wrecked-car dialog: repair for money (the catalogue's price for the
// damage), repair for free, or close and stay wrecked. It pauses the game
// while it is open. One instance lives for the whole run and starts hidden;
// it opens by itself when the player gives driving input to a wrecked car,
// and the garage's repair button opens it through Show().
#include "game/flow/PersistentSingleton.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Signal.h"
#include "platform/panels/Dialog.h"

namespace platform {
class Button;
class CanvasGroup;
class Label;
class RectTransform;
class VehicleController;
class VehicleDamage;
}  // namespace platform

namespace game {

// A dialog of its own buttons: it slides like the others but has none of
// their question parts.
class SeriouslyDamagedUI : public PersistentSingleton<SeriouslyDamagedUI>, public platform::Dialog {
    TARMAQ_COMPONENT(SeriouslyDamagedUI)
public:
    static constexpr float kShownY = 45.f;
    static constexpr float kHiddenY = 2000.f;
    static constexpr float kSlideDuration = 0.2f;  // s of real time

    platform::Ref<platform::Label> priceTxt;
    platform::Ref<platform::CanvasGroup> canvasGroup;
    platform::Ref<platform::RectTransform> panel;
    platform::Ref<platform::Button> moneyButton;
    platform::Ref<platform::Button> freeButton;
    platform::Ref<platform::Button> closeButton;
    // The price worked out when the dialog last opened.
    int cost = 0;

    // Opens the dialog on the live instance (nothing without one).
    static void Show();
    void Open();

    // The buttons.
    void OnCloseButtn();
    void UseMoney();
    void UseAds();

    // The dialog's object is active: open, or sliding in or out.
    bool IsTransition() const;

    void Reflect(platform::FieldVisitor& v) override;
    void OnDestroy() override;

protected:
    void OnSingletonCreate() override;

private:
    void OnPlayerVehicleChanged(platform::VehicleController* car);
    void RepairCar();
    void AnimateClosing();

    platform::Connection vehicleChanged_;
};

}  // namespace game
