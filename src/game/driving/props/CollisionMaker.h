#pragma once
// A prop that can be switched between static and physical. Far from the
// player it is a plain (static) collider; when an activation volume comes
// near (TriggerCollision, ObjectCollisionable) it gets a physics body and can
// be pushed around; when the volume leaves it stays where it lies, without
// collider or body, until the next visit.
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Collider;
class Rigidbody;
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
    // Collider off, the physics body removed (at the end of the frame).
    void DenyCollision();

    void Reflect(platform::FieldVisitor& v) override;
    void OnCreate() override;

private:
    void FindCollider();
    // The body on the object that is not already on its way out.
    platform::Rigidbody* LiveBody() const;

    platform::Ref<platform::Rigidbody> doomed_;
};

}  // namespace game
