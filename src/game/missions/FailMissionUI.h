#pragma once
// The mission-failed screen the HUD opens for the zones and checkers. For
// now it notes the result in the log; the screen itself (half the reward,
// restart or garage) has no panel yet.
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"

namespace game {

class Mission;

class FailMissionUI : public platform::Behaviour {
    TARMAQ_COMPONENT(FailMissionUI)
public:
    virtual void Show(Mission& mission);
};

}  // namespace game
