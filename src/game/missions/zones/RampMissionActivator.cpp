#include "game/missions/zones/RampMissionActivator.h"

#include "game/progress/UserProgress.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::RampMissionActivator);

void RampMissionActivator::GetMissionLevel() { currentLevel = ChooseLevel(UserProgress::RampingMissionLevel()); }

void RampMissionActivator::SetUpEnvironment() {
    MissionActivator::SetUpEnvironment();
    // One ramp course: whatever the stored level, it is level 1, and only
    // while the stored level is 1 does a win raise it.
    currentLevel = 1;
    const int stored = UserProgress::RampingMissionLevel();
    BuildCourse("Level_MegaRamp_", currentLevel, currentLevel - 1, stored < 0 ? 0 : stored);
}

}  // namespace game
