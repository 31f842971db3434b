/*
 * Puts the player's car back on the course after it enters the trigger. OnStart takes the first
 * return place from the active mission zone, and OnTriggerEnter starts the Teleport routine.
 * `useTeleportPoints` is the lock between those two: while it is set, further entries do nothing.
 */
#include "game/missions/props/TeleportZone.h"

#include "game/missions/MissionController.h"
#include "game/missions/zones/MissionActivator.h"
#include "game/progress/UserProgress.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::TeleportZone);

void TeleportZone::Reflect(platform::FieldVisitor& v) {
    v.Field("useTeleportPoints", useTeleportPoints);
    v.Field("currentPoint", currentPoint);
}

platform::VehicleController* TeleportZone::CarOf(const platform::Collider& collider) {
    if (collider.gameObject().name() == "testTrigger") return nullptr;
    return collider.gameObject().GetComponentInParent<platform::VehicleController>();
}

void TeleportZone::OnStart() {
    MissionController* missions = MissionController::staticScript.Get();
    MissionActivator* zone = missions ? missions->GetActivator() : nullptr;
    // Without a controller, an activator or a spawn location, `currentPoint` keeps the value it
    // already had.
    if (zone && zone->spawnLocation) currentPoint = zone->spawnLocation;
}

void TeleportZone::OnTriggerEnter(platform::Collider& other) {
    platform::VehicleController* car = CarOf(other);
    if (!car || car->vehicleId != UserProgress::SelectedVehicleID() || useTeleportPoints) return;
    if (platform::VehicleManager::Get().playerVehicle() != car) return;
    StartRoutine(Teleport());
}

platform::Routine TeleportZone::Teleport() {
    useTeleportPoints = true;
    co_await platform::Wait(kDelay);
    // Car and place are looked up only after the wait, so a gate passed within that time still
    // counts.
    platform::VehicleController* car = platform::VehicleManager::Get().playerVehicle();
    const platform::Transform* to = currentPoint.Get();
    if (car && to && UserProgress::GetHP(car->vehicleId) > 0) {
        platform::Log::Error("Transport");
        car->Transport(to->position() + platform::Vec3(0.f, 1.f, 0.f), to->rotation());
        // Ends the invulnerability that TriggerScaleCarFlightAutoBalance may have given the car
        // for the fall.
        car->SetInvulnerable(false);
        car->SetAutoBalance(false);
    }
    // The lock is held for one more frame, so entries reported right after the move start no new
    // teleport.
    co_await platform::NextFrame();
    useTeleportPoints = false;
}

}  // namespace game
