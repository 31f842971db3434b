#pragma once
// For --test-background-at: the app goes to the background and comes back,
// as a phone reports it (SDL's background and foreground events, queued
// through Input like every other event), at `at` seconds of real time after
// the run starts, for `away` seconds. Headless runs go on stepping frames
// meanwhile, where a phone would hold the loop still.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace app {

class BackgroundTrip : public platform::Behaviour {
public:
    BackgroundTrip(double at, double away) : at_(at), away_(away) {}
    void OnStart() override;

private:
    platform::Routine Trip();

    double at_, away_;
};

}  // namespace app
