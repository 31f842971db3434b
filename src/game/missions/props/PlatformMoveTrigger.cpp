/*
 * Moves a platform to its end position once the car has stood on it long enough, and back to the
 * start once the car has been gone as long. The trigger callbacks set two flags, and Update turns
 * each into its own countdown. MoveTowards makes the step for both directions and shifts the
 * carried car along with the platform.
 */
#include "game/missions/props/PlatformMoveTrigger.h"

#include <algorithm>

#include "game/missions/props/TeleportZone.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::PlatformMoveTrigger);

void PlatformMoveTrigger::Reflect(platform::FieldVisitor& v) {
    v.Field("startPosition", startPosition);
    v.Field("endPosition", endPosition);
    v.Field("boxCollider", boxCollider);
    v.Field("duration", duration);
    v.Field("elapsedTime", elapsedTime);
    v.Field("elapsedTime1", elapsedTime1);
    v.Field("isCarOnStage", isCarOnStage);
    v.Field("isCarExitStage", isCarExitStage);
    v.Field("time", time);
}

void PlatformMoveTrigger::OnTriggerStay(platform::Collider& other) {
    if (other.gameObject().name() == "testTrigger") return;
    isCarExitStage = false;
    if (!TeleportZone::CarOf(other)) return;
    const platform::BoxCollider* box = boxCollider.Get();
    if (!box) return;
    const platform::Bounds stage = box->bounds();
    const platform::Bounds car = other.bounds();
    // Measures only the collider that reported, by the two opposite corners of its bounds.
    isCarOnStage = stage.Contains(car.min()) && stage.Contains(car.max());
}

void PlatformMoveTrigger::OnTriggerExit(platform::Collider& other) {
    if (!TeleportZone::CarOf(other)) return;
    platform::Log::Info("Object name : {}", other.gameObject().name());
    isCarExitStage = true;
    isCarOnStage = false;
}

void PlatformMoveTrigger::Update() {
    const float dt = platform::Time::deltaTime();
    // Each clock runs only while its flag holds and is otherwise refilled, so an interrupted wait
    // starts over.
    elapsedTime = isCarOnStage ? elapsedTime - dt : duration;
    elapsedTime1 = isCarExitStage ? elapsedTime1 - dt : duration;
    platform::VehicleController* car = platform::VehicleManager::Get().playerVehicle();
    if (elapsedTime <= 0.f) {
        // Picks the car up once per ride; later frames find it already carried and do not log
        // again.
        if (car && carried_.Get() != car) {
            carried_ = car;
            platform::Log::Info("Lift {}: carrying the car", gameObject().name());
        }
        if (const platform::Transform* end = endPosition.Get();
            end && MoveTowards(*end, 0.1f, 0.001f, "MoveEnd", dt))
            elapsedTime = duration;
    }
    if (elapsedTime1 <= 0.f) {
        // Let go before the platform heads back, so the car is not dragged along.
        carried_.Reset();
        if (const platform::Transform* start = startPosition.Get();
            start && MoveTowards(*start, 0.5f, 0.01f, "MoveStart", dt))
            elapsedTime1 = duration;
    }
}

// Moves one frame's step and returns true on arrival. The travel clock keeps its value between
// calls, so the step grows as the ride goes on.
bool PlatformMoveTrigger::MoveTowards(const platform::Transform& to, float share, float arrival, const char* line,
                                      float dt) {
    time += dt;
    const platform::Vec3 here = transform().position();
    const platform::Vec3 there = to.position();
    // The fraction applies to the distance still left. With a share of 0.1, one second of travel
    // closes 10% of it per frame and ten seconds close all of it; a share of 0.5 gets there in
    // two.
    platform::Vec3 next = here + (there - here) * std::clamp(time * share, 0.f, 1.f);
    const bool arrived = glm::length(next - there) <= arrival;
    if (arrived) {
        // Snaps to the exact target, since shrinking steps may stop just short, and clears the
        // clock for the next ride.
        next = there;
        time = 0.f;
        platform::Log::Info("{}", line);
    }
    transform().SetPosition(next);
    // The car gets the same offset as the platform, so it keeps its place on it.
    if (platform::VehicleController* car = carried_.Get()) car->transform().Translate(next - here);
    return arrived;
}

// Drops the car, so a platform enabled again does not move one it picked up earlier.
void PlatformMoveTrigger::OnDisable() { carried_.Reset(); }

platform::VehicleController* PlatformMoveTrigger::carried() const { return carried_.Get(); }

}  // namespace game
