#pragma once
// A driver bot for --autopilot that plays one mission: drives to its zone, accepts, drives the course and picks a result-screen button.
#include "Options.h"
#include "platform/core/Component.h"

namespace app {

class MissionBot : public platform::Behaviour {
public:
    explicit MissionBot(const AutopilotMode& mode) : mode_(mode) {}
    void OnStart() override;

private:
    AutopilotMode mode_;
};

}  // namespace app
