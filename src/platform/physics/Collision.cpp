/*
 * Lookups on contact and raycast results that answer null, 0 or -1 when the pointer behind them is
 * missing.
 */
#include "platform/physics/Collision.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

Transform* Collision::transform() const { return gameObject ? &gameObject->transform() : nullptr; }

float Collision::otherMass() const { return rigidbody ? rigidbody->mass() : 0.f; }

int Collision::otherLayer() const { return gameObject ? gameObject->layer() : -1; }

Transform* RaycastHit::transform() const {
    // A body's transform wins over that of a child holding the collider.
    if (rigidbody) return &rigidbody->transform();
    return collider ? &collider->transform() : nullptr;
}

}  // namespace platform
