#pragma once
// An activation volume: a trigger collider on whatever should wake props up.
// A prop's TriggerCollision inside it makes the prop physical; leaving it
// makes the prop static again where it lies. The player's car gets one when
// it registers as the player's: a volume of its own that follows the car (not
// a child of it, so that zones and checkers, which look for the car on the
// entering collider's ancestors, never take the wider volume for the car).
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Signal.h"

namespace platform {
class VehicleManager;
}

namespace game {

class ObjectCollisionable : public platform::Behaviour {
    TARMAQ_COMPONENT(ObjectCollisionable)
public:
    // The volume round the player's car: half its size, m.
    static constexpr float kCarReach = 6.f;

    // What the volume follows (unset: it stays where it is put); the volume
    // goes when its target does.
    platform::Ref<platform::Transform> follow;

    void Reflect(platform::FieldVisitor& v) override;
    void FixedUpdate() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

    // Puts the activation volume on each car that becomes the player's.
    static void Install(platform::VehicleManager& vm, platform::Connections& hooks);
};

}  // namespace game
