#pragma once
// The reset key (R, or the gamepad's Back button): puts the player's car
// back on its wheels on the nearest traffic lane, facing the way that lane
// runs, standing still. A way out for a car on its roof, stuck on a kerb or
// lost off the road. It repairs nothing: a wrecked car stays wrecked.
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"

namespace platform {
class VehicleController;
}

namespace game {

class CarReset : public platform::Behaviour {
    TARMAQ_COMPONENT(CarReset)
public:
    // How far it looks for a lane (metres).
    float searchRadius = 400.f;
    // Height above the lane the car is put down at.
    float lift = 0.6f;

    // Puts `car` on the lane nearest to it; false (and a log line) when no
    // lane lies within searchRadius.
    bool ResetToRoad(platform::VehicleController& car) const;

    void Reflect(platform::FieldVisitor& v) override;
    void Update() override;
};

}  // namespace game
