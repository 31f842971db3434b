#include "GarageBot.h"

#include "platform/core/Log.h"

namespace app {

void GarageBot::OnStart() { platform::Log::Error("Autopilot: this mode has no bot yet"); }

}  // namespace app
