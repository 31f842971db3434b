/*
 * Counts hits against a limit and reports through one stored callback. StartMissionCollision sets
 * the limit and the callback; hits then come from the player car's collision signal, filtered by
 * Counts, or from a host calling UpdateCollisionCounter directly. Both routes share the same count
 * and label.
 */
#include "game/missions/MissionCollision.h"

#include <cstdio>

#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"
#include "platform/ui/Label.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::MissionCollision);

void MissionCollision::Reflect(platform::FieldVisitor& v) {
    v.Field("numberTxt", numberTxt);
    v.Field("listenToPlayerCar", listenToPlayerCar);
}

// listenToPlayerCar is read only here, so changing it on an enabled counter takes effect at the
// next enabling.
void MissionCollision::OnEnable() {
    if (!listenToPlayerCar) return;
    subscription_ = platform::VehicleManager::Get().playerCollision.Connect(
        [this](platform::VehicleController& car, const platform::Collision& c) { OnPlayerCollision(car, c); });
}

void MissionCollision::OnDisable() { subscription_.Disconnect(); }

void MissionCollision::WriteLabel() {
    if (!numberTxt) return;
    char text[32];
    std::snprintf(text, sizeof text, "%d / %d", collisionCount, collision);
    numberTxt->SetText(text);
}

void MissionCollision::StartMissionCollision(int maxCollision, std::function<void()> callback) {
    collision = maxCollision;
    collisionCount = 0;
    // Written after both numbers are set, so a limit of 3 shows as "0 / 3" before the first hit.
    WriteLabel();
    onCompleted = std::move(callback);
    hasStarted = true;
}

void MissionCollision::UpdateCollisionCounter() {
    ++collisionCount;
    WriteLabel();
    // The limit itself completes the count: with 3, the third hit does. hasStarted drops first, so
    // the callback sees a stopped counter.
    if (collisionCount >= collision) {
        hasStarted = false;
        if (onCompleted) onCompleted();
    }
}

// Runs the callback even below the limit and leaves it set, whereas CancelCollisionCounter drops
// it unrun.
void MissionCollision::StopCollisionCounter() {
    hasStarted = false;
    if (onCompleted) onCompleted();
}

void MissionCollision::CancelCollisionCounter() {
    onCompleted = nullptr;
    hasStarted = false;
}

void MissionCollision::Show() { gameObject().SetActive(true); }
void MissionCollision::Hide() { gameObject().SetActive(false); }

bool MissionCollision::Counts(const platform::VehicleController& vehicle, const platform::Collision& c) {
    // The length ignores direction: 2 m/s along one axis and 3 along another make 3.6, which
    // counts.
    return vehicle.IsDamageLayer(c.otherLayer()) && glm::length(c.relativeVelocity) >= kMinImpactSpeed;
}

void MissionCollision::OnPlayerCollision(platform::VehicleController& vehicle, const platform::Collision& c) {
    if (Counts(vehicle, c)) UpdateCollisionCounter();
}

}  // namespace game
