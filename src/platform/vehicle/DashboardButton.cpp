/*
 * Ties a HUD button to whichever car the player has at the moment. Presses arrive through the
 * Button's click signal, and LateUpdate compares a number summing up the car's state with the one
 * last shown, so the picture is redrawn only on a change.
 */
#include "platform/vehicle/DashboardButton.h"

#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

namespace platform {

void DashboardButton::Reflect(FieldVisitor& v) {
    v.Field("buttonType", buttonType);
    v.Field("image", image);
}

VehicleController* DashboardButton::ActiveCar() { return VehicleManager::Get().playerVehicle(); }

void DashboardButton::OnCreate() {
    if (!image) image = gameObject().GetComponent<Image>();
    // The call goes through the virtual OnPressed, so a derived button's override receives the
    // click.
    if (Button* b = gameObject().GetComponent<Button>()) click_ = b->onClick.Connect([this] { OnPressed(); });
}

void DashboardButton::OnPressed() {
    VehicleController* car = ActiveCar();
    if (!car) return;
    switch (buttonType) {
        case DashboardButtonType::Headlights: car->SwitchLights(); break;
        case DashboardButtonType::StartEngine:
            if (car->engineRunning()) car->StopEngine();
            else car->StartEngine();
            break;
        // The other button types do nothing here; a derived class can handle them.
        default: break;
    }
    Refresh();
}

int DashboardButton::State() const {
    const VehicleController* car = ActiveCar();
    if (!car) return 0;
    // The car matters too: a new car's lights get a fresh picture.
    const int lights = (car->lowBeam ? 1 : 0) | (car->highBeam ? 2 : 0) | (car->engineRunning() ? 4 : 0);
    // Adding 8 keeps any car apart from the 0 of no car, and the car's index sits above the low
    // four bits. Low beam with the engine running on index 3 gives 8 + 5 + 48 = 61.
    return 8 + lights + 16 * static_cast<int>(car->GetHandle().index % 1024);
}

void DashboardButton::Refresh() {
    shownState_ = State();
    UpdateImageOfButton();
}

void DashboardButton::OnEnable() { Refresh(); }

void DashboardButton::LateUpdate() {
    if (State() != shownState_) Refresh();
}

}  // namespace platform

TARMAQ_REGISTER_COMPONENT(platform::DashboardButton);
