#pragma once
// A volume at the edge of the map or under it: the player's car that drives
// or falls into it is put back at `respawnTransform`. Other cars are left
// alone.
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace game {

class OffMapKeepr : public platform::Behaviour {
    TARMAQ_COMPONENT(OffMapKeepr)
public:
    platform::Ref<platform::Transform> respawnTransform;

    // The player's car to `respawnTransform`'s position and rotation.
    void Spawn();

    void Reflect(platform::FieldVisitor& v) override;
    void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace game
