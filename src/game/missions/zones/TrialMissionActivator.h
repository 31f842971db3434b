#pragma once
// The trial zone: builds Level_Trial_NN at the stored trial level (a
// random level once all 15 are won); its finish decides the win.
#include "game/missions/zones/CourseMissionActivator.h"

namespace game {

class TrialMissionActivator : public CourseMissionActivator {
    TARMAQ_COMPONENT(TrialMissionActivator)
public:
    void GetMissionLevel() override;

protected:
    void SetUpEnvironment() override;
};

}  // namespace game
