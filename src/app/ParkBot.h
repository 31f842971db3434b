#pragma once
// A player who leaves the car standing across a crossing, for --autopilot
// park: once the car has settled it drives on along its lane into the
// middle of the crossing that lane runs into, creeps round on full lock
// until it stands turned across the way the traffic runs, and holds there
// on the brakes through the controls for the rest of the run. Traffic must
// find its way round it; the spawner's minute lines tell how many cars
// still move. It drives through the controls only, so a recording of its
// run replays.
#include "DialogAnswerer.h"
#include "RoutePlanner.h"
#include "Track.h"
#include "TrackDriver.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace app {

class ParkBot : public platform::Behaviour {
public:
    float startDelay = 2.f;
    // Degrees it turns the car from the way it came in.
    static constexpr float kAcross = 45.f;
    // Seconds it gives the drive before it stops wherever it got to.
    static constexpr float kPatience = 90.f;

    void Update() override;
    void OnDisable() override;

private:
    enum class Phase { Settle, Drive, Turn, Parked };
    // The way into the crossing ahead; false when the car is on no lane.
    bool Plan(const platform::VehicleController& car);
    void Park(const platform::Vec3& at);

    Phase phase_ = Phase::Settle;
    float waited_ = 0.f;
    float driving_ = 0.f;
    int junction_ = -1;
    platform::Vec3 centre_{0.f};
    platform::Vec3 cameIn_{0.f};  // the car's heading as it reached the middle
    RoutePlanner planner_;
    Track track_;
    TrackDriver driver_;
    // Answers the questions on the way (the HUD's bonus offer) as a player would.
    DialogAnswerer answerer_;
};

}  // namespace app
