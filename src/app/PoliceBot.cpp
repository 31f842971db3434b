#include "PoliceBot.h"

#include "platform/core/Log.h"

namespace app {

void PoliceBot::OnStart() { platform::Log::Error("Autopilot: this mode has no bot yet"); }

}  // namespace app
