#pragma once
// A driver bot for --autopilot that buys, in the garage, the cheapest thing it can afford and drives off.
#include "Options.h"
#include "platform/core/Component.h"

namespace app {

class GarageBot : public platform::Behaviour {
public:
    explicit GarageBot(const AutopilotMode& mode) : mode_(mode) {}
    void OnStart() override;

private:
    AutopilotMode mode_;
};

}  // namespace app
