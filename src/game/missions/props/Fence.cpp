/*
 * Collects the fence's colliders and bodies at start, then frees the planks when a car enters the
 * trigger. The two lists are matched by index, so their order must not change.
 */
#include "game/missions/props/Fence.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::Fence);

void Fence::OnStart() {
    std::vector<platform::Collider*> colliders;
    gameObject().GetComponentsInChildren(colliders, true);
    std::vector<platform::Rigidbody*> bodies;
    gameObject().GetComponentsInChildren(bodies, true);
    childColliders.assign(colliders.begin(), colliders.end());
    rigidbodies.assign(bodies.begin(), bodies.end());
}

void Fence::OnTriggerEnter(platform::Collider& other) {
    if (!other.gameObject().GetComponentInParent<platform::VehicleController>()) return;
    size_t freed = 0;
    // Collider 0 is the fence's own, so body i belongs to collider i + 1: four colliders and three
    // bodies make three pairs. Writing i + 1 < size also keeps an empty list from underflowing.
    for (size_t i = 0; i + 1 < childColliders.size() && i < rigidbodies.size(); ++i) {
        platform::Rigidbody* body = rigidbodies[i].Get();
        platform::Collider* plank = childColliders[i + 1].Get();
        if (body) body->SetIsKinematic(false);
        if (plank) plank->SetIsTrigger(false);
        freed += body && plank;
    }
    if (freed) platform::Log::Info("Fence {}: {} planks freed", gameObject().name(), freed);
}

}  // namespace game
