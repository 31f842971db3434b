/*
 * Registers the component and answers Show with one log line naming the won mission.
 */
#include "game/missions/WinMissionUI.h"

#include "game/missions/Mission.h"
#include "platform/core/Log.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::WinMissionUI);

void WinMissionUI::Show(Mission& mission) { platform::Log::Info("Mission won: {}", mission.missionName); }

}  // namespace game
