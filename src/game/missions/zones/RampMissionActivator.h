#pragma once
// The mega-ramp zone: always builds Level_MegaRamp_01; only its first win
// raises the stored ramp level.
#include "game/missions/zones/CourseMissionActivator.h"

namespace game {

class RampMissionActivator : public CourseMissionActivator {
    TARMAQ_COMPONENT(RampMissionActivator)
public:
    void GetMissionLevel() override;

protected:
    void SetUpEnvironment() override;
};

}  // namespace game
