/*
 * Puts the player's car back at a respawn point when it enters this trigger. OnTriggerEnter
 * decides whether the collider belongs to the player's car, and Spawn looks that car up again
 * itself, so it can also be called without a collision.
 */
#include "game/driving/props/OffMapKeepr.h"

#include "game/progress/UserProgress.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::OffMapKeepr);

void OffMapKeepr::Reflect(platform::FieldVisitor& v) { v.Field("respawnTransform", respawnTransform); }

void OffMapKeepr::OnTriggerEnter(platform::Collider& other) {
    auto* car = other.gameObject().GetComponentInParent<platform::VehicleController>();
    // Compares the model first; the check below then asks for the very same car.
    if (!car || car->vehicleId != UserProgress::SelectedVehicleID()) return;
    // A car of the player's model in the traffic is not the player's.
    if (platform::VehicleManager::Get().playerVehicle() != car) return;
    Spawn();
}

void OffMapKeepr::Spawn() {
    platform::VehicleController* car = platform::VehicleManager::Get().playerVehicle();
    const platform::Transform* at = respawnTransform.Get();
    if (!car || !at) {
        // Logged just when there is a car to move; with no player car there is nothing to do.
        if (car) platform::Log::Error("OffMapKeepr '{}' has no respawn point", gameObject().name());
        return;
    }
    platform::Log::Info("Off the map at ({:.0f}, {:.0f}, {:.0f}): back at '{}'", car->transform().position().x,
                        car->transform().position().y, car->transform().position().z, at->gameObject().name());
    car->Transport(at->position(), at->rotation());
}

}  // namespace game
