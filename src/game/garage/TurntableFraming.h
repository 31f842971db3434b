#pragma once
// How the garage's camera frames the car on the turntable. The turning car
// sweeps a cylinder round its vertical axis; the view is set so that
// cylinder fits, at any turn, in the part of the screen the panels leave
// free, and the lens is shifted so the car stands in the middle of that part
// rather than of the screen.
#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

namespace platform {
class VehicleController;
}

namespace game {

class TurntableFraming {
public:
    // The cylinder a car sweeps, in its own space: radius round the vertical
    // axis through its origin, and its lowest and highest points (m).
    struct Extent {
        float radius = 0.f;
        float bottom = 0.f;
        float top = 0.f;
    };
    // The chase view to set (in front of the car: a negative distance), and
    // the camera's lens shift.
    struct View {
        float distance = 0.f;
        float height = 0.f;
        float lookHeight = 0.f;
        platform::Vec2 lensShift{0.f};
    };

    static constexpr float kElevation = 14.f;  // degrees the view looks down at the car
    static constexpr float kFill = 0.9f;       // share of the free part's width or height the car may take

    // From the car's shown opaque meshes (body and wheels, not lamp pools or
    // flames); a car without any gives a default so the view still finds it.
    static Extent Measure(const platform::VehicleController& car);
    // The view that fits `extent` into `freeArea` (pixels, origin bottom
    // left) of a `screen`-sized screen seen with `fovDeg` (vertical).
    static View Frame(const Extent& extent, float fovDeg, platform::Vec2 screen, const platform::UIRect& freeArea,
                      float elevationDeg = kElevation, float fill = kFill);
};

}  // namespace game
