#pragma once
// The driver bots of --autopilot, one per mode, for the command line and for
// a scenario's drive steps.
#include "Options.h"

namespace platform {
class Component;
class GameObject;
}  // namespace platform

namespace app {

// Puts the bot of `mode` on `holder`; null for AutopilotMode::Kind::None.
platform::Component* AddBot(platform::GameObject& holder, const AutopilotMode& mode);

}  // namespace app
