#pragma once
// A fence that bursts apart: its own trigger collider (first on its object)
// and, below it, planks each with a kinematic rigid body and a trigger
// collider, in matching order. The first car to touch the fence's volume
// frees the planks: each body turns dynamic and its collider solid, so they
// fall and tumble. The fence's own collider stays a trigger.
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Collider;
class Rigidbody;
}  // namespace platform

namespace game {

class Fence : public platform::Behaviour {
    TARMAQ_COMPONENT(Fence)
public:
    std::vector<platform::Ref<platform::Collider>> childColliders;
    std::vector<platform::Ref<platform::Rigidbody>> rigidbodies;

    void OnStart() override;
    void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace game
