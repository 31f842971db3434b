#pragma once
// A driver bot for --autopilot: it keeps the player's car on the traffic
// lanes, takes a random turn at each intersection, slows for corners and
// finds its way back to a lane when it is knocked off one. It drives through
// the same controls a player uses, and when the service stand-ins wait for a
// player (not headless) it answers their consent form with a click queued
// through Input, the way a person's click comes in.
#include "platform/core/Component.h"
#include "platform/traffic/LaneContainer.h"

namespace app {

class Autopilot : public platform::Behaviour {
public:
    float cruiseKmh = 60.f;
    float cornerKmh = 28.f;
    // Seconds to wait after a car appears, so it lands and settles first.
    float startDelay = 2.f;

    void Update() override;
    void OnDisable() override;

private:
    // True while a dialog is up that the bot answers (or has just answered).
    bool AnswerDialog();

    platform::LaneRef lane_;
    platform::Ref<platform::GameObject> car_;
    float waited_ = 0.f;
    float stuckFor_ = 0.f;
    float reverseFor_ = 0.f;
    float driven_ = 0.f;
    float pressedAgo_ = 1.f;  // unscaled seconds since the last click
    double nextReport_ = 10.0;
    platform::Vec3 last_{0.f};
    bool hasLast_ = false;
};

}  // namespace app
