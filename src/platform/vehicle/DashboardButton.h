#pragma once
// A button of the car's dashboard on the HUD: it acts on the player's car
// when pressed and refreshes its picture when the state it shows changes
// (on enable, on a press, and when the car or that state changes). The
// base picture update does nothing; a game's button type overrides it.
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Signal.h"
#include "platform/ui/Image.h"

namespace platform {

class VehicleController;

enum class DashboardButtonType {
    StartEngine = 0,  // engine on / off
    Horn = 1,
    Camera = 2,
    Reset = 3,
    Headlights = 4,   // off, low beam, high beam, off ...
};

class DashboardButton : public Behaviour {
    TARMAQ_COMPONENT(DashboardButton)
public:
    DashboardButtonType buttonType = DashboardButtonType::Headlights;
    // The picture; the image on the button's own object when not set.
    Ref<Image> image;

    // What a press does to the player's car.
    virtual void OnPressed();
    virtual void UpdateImageOfButton() {}

    Image* buttonImage() const { return image.Get(); }
    // The player's car, or null.
    static VehicleController* ActiveCar();

    void Reflect(FieldVisitor& v) override;
    void OnCreate() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    // What the picture shows now, to see when it must be refreshed.
    int State() const;
    void Refresh();

    int shownState_ = -1;
    Connection click_;
};

}  // namespace platform
