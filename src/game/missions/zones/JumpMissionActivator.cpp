/*
 * Builds the jump course from the zone's own currentLevel: level 3 starts at entry 2.
 */
#include "game/missions/zones/JumpMissionActivator.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::JumpMissionActivator);

void JumpMissionActivator::SetUpEnvironment() {
    MissionActivator::SetUpEnvironment();
    BuildCourse("Level_Jump_", currentLevel, currentLevel - 1, -1);
}

}  // namespace game
