/*
 * Gives the mission checkers their common steps: finding the worker behind a collider, reaching
 * the player's car and taking control from it. CheckMission throws here, so a checker that decides
 * a result has to override it.
 */
#include "game/missions/checkers/BaseMissionChecker.h"

#include "game/missions/MissionWorker.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

namespace game {

bool BaseMissionChecker::CheckMission(IMission*) {
    throw NotImplementedError("BaseMissionChecker::CheckMission");
}

void BaseMissionChecker::Reflect(platform::FieldVisitor& v) {
    v.Field("increaseLevel", increaseLevel);
    v.Field("stopCheck", stopCheck);
}

// Climbs from the collider's own object to the root, so the nearest worker wins. Null tells the
// trigger callbacks to ignore the collider.
MissionWorker* BaseMissionChecker::FindWorker(const platform::Collider& collider) {
    for (platform::Transform* t = &collider.gameObject().transform(); t; t = t->parent())
        if (auto* worker = t->gameObject().GetComponent<MissionWorker>()) return worker;
    return nullptr;
}

platform::VehicleController* BaseMissionChecker::PlayerCar() { return platform::VehicleManager::Get().playerVehicle(); }

// Does nothing without a player car. Passing false leaves invulnerability as it was; it does not
// clear it.
void BaseMissionChecker::TakeCar(bool invulnerable) {
    platform::VehicleController* car = PlayerCar();
    if (!car) return;
    car->SetAutoBalance(true);
    if (invulnerable) car->SetInvulnerable(true);
    car->SetCanControl(false);
}

}  // namespace game
