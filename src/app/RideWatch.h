#pragma once
// Watches the player's car the way the free-ride rewards judge it and logs
// what the bot achieved: drifts (the rear wheels sliding more than 0.25),
// time in the air (no wheel down, no contact, not being righted), speed
// gates passed and cash props driven through. It reads only the car's
// state and the places' positions, so it tells the same story whether or
// not the rewards themselves are in the game.
#include "platform/core/Math.h"

namespace platform {
class VehicleController;
}

namespace app {

class CityPlaces;

class RideWatch {
public:
    static constexpr float kDriftSlip = 0.25f;
    // Shorter slides and hops are not worth a line in the log.
    static constexpr float kLoggedDrift = 3.f;
    static constexpr float kLoggedAir = 0.4f;
    // Pickups this close together show as one message.
    static constexpr float kCashChain = 2.f;

    // A new car: nothing is carried over.
    void Reset();
    // One frame: `dt` scaled seconds, `now` unscaled seconds since start.
    void Update(const platform::VehicleController& car, CityPlaces& places, float dt, double now);

    bool drifting() const { return drifting_; }
    bool airborne() const { return airTime_ > 0.f; }
    float airTime() const { return airTime_; }
    // The latest finished drift (m) and jump (s), and how many of each.
    float lastDrift() const { return lastDrift_; }
    float lastAir() const { return lastAir_; }
    int drifts() const { return drifts_; }
    int jumps() const { return jumps_; }
    int gatesPassed() const { return gates_; }
    int cashTaken() const { return cash_; }

private:
    void WatchGates(const platform::VehicleController& car, CityPlaces& places, const platform::Vec3& pos);
    void WatchCash(const platform::VehicleController& car, CityPlaces& places, double now);

    bool hasLast_ = false;
    platform::Vec3 last_{0.f};
    bool drifting_ = false;
    float drift_ = 0.f;
    int driftPlaza_ = -1;
    float airTime_ = 0.f;
    float lastDrift_ = 0.f, lastAir_ = 0.f;
    int drifts_ = 0, jumps_ = 0, gates_ = 0, cash_ = 0;
    int chain_ = 0;
    // The speed the next gate asks for, read once a pass has had its say
    // (the rewards raise the level as the car enters the gate).
    float gateTarget_ = -1.f;
    double lastCash_ = -100.0;
};

}  // namespace app
