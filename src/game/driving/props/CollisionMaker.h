#pragma once
// A prop that can be switched between static and physical. Far from the
// player it lies as the scene gave it (the city's props with their collider
// off); when an activation volume comes near (TriggerCollision,
// ObjectCollisionable) its collider goes on and it gets a physics body, so it
// can be pushed around; when the volume leaves it stays where it lies, its
// collider off and its body out of the simulation, until the next visit. A
// prop may carry its body from the start, switched off (the city's do): such
// a prop is physical for its first two frames, so that its shape and its
// place in the simulation are made while the scene loads, and waking it
// later allocates nothing.
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Collider;
}

namespace game {

class CollisionMaker : public platform::Behaviour {
    TARMAQ_COMPONENT(CollisionMaker)
public:
    // The object's own collider, found when it first runs.
    platform::Ref<platform::Collider> collider;
    // Mass the physics body gets, kg.
    float mass = 20.f;

    // Collider on, a physics body on the object (one at most).
    void AcceptCollision();
    // Collider off, the physics body out of the simulation.
    void DenyCollision();
    // Whether it has a body in the simulation.
    bool physical() const;

    void Reflect(platform::FieldVisitor& v) override;
    void OnCreate() override;
    void OnStart() override;

private:
    void FindCollider();
    platform::Routine WarmUp();

    bool accepted_ = false;  // an activation volume holds it
};

}  // namespace game
