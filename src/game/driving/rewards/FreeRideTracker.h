#pragma once
// A car's drift and air-time tracking in free ride. Every car gets one when
// it is created, and it steps from the car's per-frame step while the car is
// enabled: a drift or a jump that beats the player's record pays at once with
// flying cash, one that does not goes into the bonus pool, and the live
// messages hear about it every frame while it lasts.
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {
class Connections;
class VehicleController;
class VehicleManager;
}  // namespace platform

namespace game {

// What the tracking reads of a car in one frame.
struct FreeRideSample {
    float rearSlip = 0.f;  // average sideways slip of the two rear wheels
    platform::Vec3 position{0.f};
    bool grounded = true;
    bool inContact = false;
    bool resetting = false;

    static FreeRideSample Of(const platform::VehicleController& car);
};

class FreeRideTracker : public platform::Component {
    TARMAQ_COMPONENT(FreeRideTracker)
public:
    static constexpr float kDriftSlip = 0.25f;        // |rear slip| above it is a drift
    static constexpr float kMinDriftDistance = 1.f;   // metres before a drift shows and pays
    static constexpr float kDriftMultiplier = 1.f;    // money per metre
    static constexpr float kAirTimeMultiplier = 10.f; // money per second (a tenth pays 1)

    // The shortest jump that counts, seconds.
    float minInAirDuration = 1.5f;

    bool drifting() const { return drifting_; }
    float driftAngle() const { return driftAngle_; }
    float driftDistance() const { return driftDistance_; }
    const platform::Vec3& lastDriftPosition() const { return lastDriftPosition_; }
    float inAirDuration() const { return inAirDuration_; }

    // One frame of both trackings; `dt` is the frame's scaled time. In
    // mission mode only the drifting flag follows the car.
    void Step(const FreeRideSample& car, float dt);

    // Joins every car of a world's vehicle manager (registered when the
    // game's libraries load).
    static void Install(platform::VehicleManager& vm, platform::Connections& hooks);

private:
    void TrackDrift(const FreeRideSample& car);
    void TrackAir(const FreeRideSample& car, float dt);
    void SettleDrift();
    void SettleJump();

    bool drifting_ = false;
    float driftAngle_ = 0.f;
    float driftDistance_ = 0.f;
    platform::Vec3 lastDriftPosition_{0.f};
    float inAirDuration_ = 0.f;
};

}  // namespace game
