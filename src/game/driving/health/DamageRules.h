#pragma once
// The game's rules on every catalogue car's damage: hits cost nothing while
// the garage is the scene, and a repair ends any police chase. Added to each
// such car when it is made.
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Signal.h"

namespace platform {
class VehicleController;
class VehicleManager;
}  // namespace platform

namespace game {

class DamageRules : public platform::Behaviour {
    TARMAQ_COMPONENT(DamageRules)
public:
    static void Install(platform::VehicleManager& vm, platform::Connections& hooks);
    // The damage component's say: false in the garage scene.
    static bool CanTakeDamage();

    void OnCreate() override;

private:
    platform::Connection repaired_;
};

}  // namespace game
