#pragma once
// Puts the player in the driving scene: when it first runs it spawns the
// selected car at its own position and rotation, as the player's car.
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {
class VehicleController;
}

namespace game {

class VehicleSpawner : public platform::Behaviour {
    TARMAQ_COMPONENT(VehicleSpawner)
public:
    void OnStart() override;

    // Spawns SelectedVehicleID there as the player's car: controllable,
    // engine running. Null (logged by the vehicle package) when it cannot.
    static platform::VehicleController* SpawnPlayer(const platform::Vec3& position, const platform::Quat& rotation);
    // The traffic makes way for and spawns around the player's car.
    static void FollowPlayer(platform::VehicleController& car);
};

}  // namespace game
