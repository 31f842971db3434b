/*
 * Logs the failed mission's name at info level, leaving the mission and the component unchanged.
 */
#include "game/missions/FailMissionUI.h"

#include "game/missions/Mission.h"
#include "platform/core/Log.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::FailMissionUI);

void FailMissionUI::Show(Mission& mission) { platform::Log::Info("Mission failed: {}", mission.missionName); }

}  // namespace game
