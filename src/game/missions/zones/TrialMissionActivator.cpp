/*
 * Builds the trial course GetMissionLevel picked; the stored level is passed separately because
 * the picked one can be random.
 */
#include "game/missions/zones/TrialMissionActivator.h"

#include "game/progress/UserProgress.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::TrialMissionActivator);

void TrialMissionActivator::GetMissionLevel() { currentLevel = ChooseLevel(UserProgress::TrialMissionLevel()); }

void TrialMissionActivator::SetUpEnvironment() {
    MissionActivator::SetUpEnvironment();
    BuildCourse("Level_Trial_", currentLevel, 0, UserProgress::TrialMissionLevel());
}

}  // namespace game
