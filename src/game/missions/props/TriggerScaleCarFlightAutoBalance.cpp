/*
 * Turns on invulnerability for the player's car at a trigger entry; TeleportZone turns it off
 * again after putting the car back.
 */
#include "game/missions/props/TriggerScaleCarFlightAutoBalance.h"

#include "game/missions/checkers/BaseMissionChecker.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::TriggerScaleCarFlightAutoBalance);

void TriggerScaleCarFlightAutoBalance::OnTriggerEnter(platform::Collider& other) {
    if (!BaseMissionChecker::FindWorker(other)) return;
    // The entering collider is only the condition; the car changed is the manager's player
    // vehicle.
    if (platform::VehicleController* car = platform::VehicleManager::Get().playerVehicle()) car->SetInvulnerable(true);
}

}  // namespace game
