#pragma once
// A volume below or beside a course: the player's car that falls into it is
// put back, 0.5 s later, 1 unit above `currentPoint` (the course's start until
// a TeleportPoint takes over), facing its way. One teleport at a time; a
// wrecked car (HP 0) stays where it fell. Colliders named "testTrigger" and
// cars that are not the player's are ignored.
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Collider;
class VehicleController;
}  // namespace platform

namespace game {

class TeleportZone : public platform::Behaviour {
    TARMAQ_COMPONENT(TeleportZone)
public:
    static constexpr float kDelay = 0.5f;

    bool useTeleportPoints = false;
    platform::Ref<platform::Transform> currentPoint;

    // The car on `collider`'s object or an ancestor, unless the collider is
    // a "testTrigger" (null then).
    static platform::VehicleController* CarOf(const platform::Collider& collider);

    void Reflect(platform::FieldVisitor& v) override;
    void OnStart() override;
    void OnTriggerEnter(platform::Collider& other) override;

private:
    platform::Routine Teleport();
};

}  // namespace game
