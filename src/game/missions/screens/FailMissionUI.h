#pragma once
// The mission-failed screen: the mission's name and half its reward, bonus
// and total (each halved on its own, so the parts need not add up to the
// halved total). Leaving or restarting pays the halved total.
#include "game/missions/screens/MissionResultUI.h"

namespace game {

class FailMissionUI : public MissionResultUI {
    TARMAQ_COMPONENT(FailMissionUI)
public:
    void Show(Mission& mission) override;
};

}  // namespace game
