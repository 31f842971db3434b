#pragma once
// Brings the player's car back when it leaves the map: past the walls round
// it, over them, or down below the ground (the harbour's water, a car thrown
// clear by a crash). The car comes back at respawnPoint, stopped.
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Transform;
}

namespace game {

class OffMapGuard : public platform::Behaviour {
    TARMAQ_COMPONENT(OffMapGuard)
public:
    platform::Ref<platform::Transform> respawnPoint;
    // The map: |x| and |z| up to this (m) from the guard's centre, and above `floor`.
    float halfSize = 845.f;
    float floor = -20.f;

    // Off the map by these bounds.
    bool IsOffMap(const platform::Transform& car) const;

    void Reflect(platform::FieldVisitor& v) override;
    void Update() override;
};

}  // namespace game
