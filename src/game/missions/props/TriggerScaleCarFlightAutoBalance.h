#pragma once
// A volume that makes the player's car invulnerable when the mission's car
// enters it (a long fall ahead that should not wreck it).
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"

namespace game {

class TriggerScaleCarFlightAutoBalance : public platform::Behaviour {
    TARMAQ_COMPONENT(TriggerScaleCarFlightAutoBalance)
public:
    void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace game
