/*
 * Shows the active car's headlight state by swapping the button's sprite, and adds the two sprite
 * names to the fields the base button reflects.
 */
#include "game/ui/settings/MyCustomButton.h"

#include "platform/content/FieldVisitor.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/VehicleController.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::MyCustomButton);

void MyCustomButton::Reflect(platform::FieldVisitor& v) {
    DashboardButton::Reflect(v);
    v.Field("onSprite", onSprite);
    v.Field("offSprite", offSprite);
}

void MyCustomButton::UpdateImageOfButton() {
    platform::Image* picture = buttonImage();
    const platform::VehicleController* car = ActiveCar();
    // Without an image or an active car the picture stays as it was.
    if (!picture || !car || buttonType != platform::DashboardButtonType::Headlights) return;
    picture->SetSprite(car->lowBeam || car->highBeam ? onSprite : offSprite);
}

}  // namespace game
