#include "MissionBot.h"

#include "platform/core/Log.h"

namespace app {

void MissionBot::OnStart() { platform::Log::Error("Autopilot: this mode has no bot yet"); }

}  // namespace app
