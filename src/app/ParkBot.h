#pragma once
// A player who leaves the car standing across a crossing, for --autopilot
// park: once the car has settled it is put down in the middle of the
// intersection nearest to it, turned across the way the traffic runs, and
// held there on the brakes through the controls for the rest of the run.
// Traffic must find its way round it; the spawner's minute lines tell how
// many cars still move.
#include "platform/core/Component.h"

namespace app {

class ParkBot : public platform::Behaviour {
public:
    float startDelay = 2.f;

    void Update() override;
    void OnDisable() override;

private:
    float waited_ = 0.f;
    bool parked_ = false;
};

}  // namespace app
