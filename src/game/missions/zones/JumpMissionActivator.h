#pragma once
// A jump zone: builds Level_Jump_NN at its own level (currentLevel, a scene
// setting), starting at entry currentLevel - 1; it keeps the checker it has.
#include "game/missions/zones/CourseMissionActivator.h"

namespace game {

class JumpMissionActivator : public CourseMissionActivator {
    TARMAQ_COMPONENT(JumpMissionActivator)
protected:
    void SetUpEnvironment() override;
};

}  // namespace game
