#pragma once
// An activation volume: a sphere of `radius` round whatever carries it. A
// prop's detection volume (TriggerCollision) inside it makes the prop
// physical; once it is out of the sphere the prop is static again where it
// lies. The sphere is looked up in the PropIndex each physics step, not
// simulated: props away from every volume cost the physics nothing.
//
// The player's car gets one when it registers as the player's: an object of
// its own that follows the car (not a child of it, so that zones and
// checkers, which look for the car above the entering collider, never see it).
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Signal.h"

namespace platform {
class VehicleManager;
}  // namespace platform

namespace game {

class TriggerCollision;

class ObjectCollisionable : public platform::Behaviour {
    TARMAQ_COMPONENT(ObjectCollisionable)
public:
    // The reach round the player's car, m.
    static constexpr float kCarReach = 9.f;
    static constexpr const char* kReachName = "PropReach";

    float radius = 5.f;
    // What the volume follows (unset: it stays where it is put); the volume
    // goes when its target does.
    platform::Ref<platform::Transform> follow;

    // The props inside at the last step.
    const std::vector<platform::Ref<TriggerCollision>>& inside() const { return inside_; }

    // Room for this many props inside at once without allocating.
    static constexpr size_t kRoom = 256;

    void Reflect(platform::FieldVisitor& v) override;
    void OnCreate() override;
    void FixedUpdate() override;
    void OnDisable() override;

    // Puts the activation volume on each car that becomes the player's.
    static void Install(platform::VehicleManager& vm, platform::Connections& hooks);

private:
    std::vector<platform::Ref<TriggerCollision>> inside_;
    std::vector<platform::Ref<TriggerCollision>> now_;
};

}  // namespace game
