#pragma once
// The mission-won screen the HUD opens for the checkers. For now it notes
// the result in the log; the screen itself (reward, bonus, the watch-ad
// multiplier) has no panel yet.
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"

namespace game {

class Mission;

class WinMissionUI : public platform::Behaviour {
    TARMAQ_COMPONENT(WinMissionUI)
public:
    virtual void Show(Mission& mission);
};

}  // namespace game
