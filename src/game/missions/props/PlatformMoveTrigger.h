#pragma once
// A lift: a platform that carries the player's car from `startPosition` to
// `endPosition`. The car that has stood wholly on it (inside `boxCollider`'s
// bounds) for `duration` s is attached to it and carried up; `duration` s
// after the car has left, the platform returns. Each frame it closes a
// growing share of the remaining way (time x 0.1 up, time x 0.5 down).
//
// Attached means carried: the car is moved with the platform each frame (a
// teleport that keeps its velocity), not made its child, so destroying the
// course under a riding car never takes the car with it.
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class BoxCollider;
class VehicleController;
}  // namespace platform

namespace game {

class PlatformMoveTrigger : public platform::Behaviour {
    TARMAQ_COMPONENT(PlatformMoveTrigger)
public:
    platform::Ref<platform::Transform> startPosition;
    platform::Ref<platform::Transform> endPosition;
    platform::Ref<platform::BoxCollider> boxCollider;
    float duration = 0.5f;
    float elapsedTime = 0.f;
    float elapsedTime1 = 0.f;
    bool isCarOnStage = false;
    bool isCarExitStage = false;
    float time = 0.f;

    void Reflect(platform::FieldVisitor& v) override;
    void OnTriggerStay(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    void Update() override;
    void OnDisable() override;

    // The car the platform carries (null when none).
    platform::VehicleController* carried() const;

private:
    // One frame's step towards `to`; true on arrival.
    bool MoveTowards(const platform::Transform& to, float share, float arrival, const char* line, float dt);

    platform::Ref<platform::VehicleController> carried_;
};

}  // namespace game
