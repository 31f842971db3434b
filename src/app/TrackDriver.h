#pragma once
// Drives a car along a Track through the player's controls: it steers for
// a point ahead on the line (further ahead the faster it goes), holds the
// speed the track's profile allows, and slows or stops for traffic that is
// on the line ahead or about to cross it.
#include "platform/core/Math.h"
#include "platform/input/DrivingInput.h"

namespace platform {
class LaneFollower;
class TrafficNetwork;
class VehicleController;
}  // namespace platform

namespace app {

class Track;

class TrackDriver {
public:
    // A new track: start looking for the car from its beginning.
    void Reset() {
        hint_ = 0;
        along_ = 0.f;
        off_ = 0.f;
    }
    // Where the car is on `track`; call once a frame before the rest.
    void Locate(const platform::VehicleController& car, const Track& track);
    float along() const { return along_; }
    // Horizontal distance from the line, + right of it.
    float off() const { return off_; }

    // Steering toward the track ahead, -1..1.
    float Steer(const platform::VehicleController& car, const Track& track) const;
    // Steering toward a point, -1..1.
    static float SteerToward(const platform::VehicleController& car, const platform::Vec3& target);
    // Throttle and brake to come to `speed` (m/s).
    static void HoldSpeed(const platform::VehicleController& car, float speed, platform::DrivingInput& in);

    // The fastest the car may go (m/s) to keep clear of the traffic around
    // it while it drives `track` (a large number when nothing is in the way);
    // `blocker` gets the car that sets it. Without `yieldToCrossing` only
    // cars on the line count (a car in the middle of a crossing gets out
    // of it rather than wait there for the cross traffic).
    float TrafficLimit(const platform::VehicleController& car, const Track& track, platform::TrafficNetwork& network,
                       bool yieldToCrossing, const platform::LaneFollower** blocker = nullptr) const;
    // `other` has this car in its lane ahead, so it waits for it.
    static bool WaitsFor(const platform::LaneFollower& other, const platform::VehicleController& car,
                         const platform::TrafficNetwork& network);
    // A car stands within `distance` behind this one.
    static bool CarBehind(const platform::VehicleController& car, platform::TrafficNetwork& network, float distance);

    // Everything at once: steer, the profile's speed, capped by `limit`.
    platform::DrivingInput Drive(const platform::VehicleController& car, const Track& track, float limit) const;

private:
    int hint_ = 0;
    float along_ = 0.f;
    float off_ = 0.f;
};

}  // namespace app
