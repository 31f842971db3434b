#pragma once
// A driver bot for --autopilot that finds a police car, touches it and drives to lose the chase.
#include "Options.h"
#include "platform/core/Component.h"

namespace app {

class PoliceBot : public platform::Behaviour {
public:
    explicit PoliceBot(const AutopilotMode& mode) : mode_(mode) {}
    void OnStart() override;

private:
    AutopilotMode mode_;
};

}  // namespace app
