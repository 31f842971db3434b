#pragma once
// A driver bot for --autopilot: a free ride that earns money. It goes round
// the city in legs (RoutePlanner picks them): a speed gate at the end of a
// long straight, a plaza to drift in, cash props along one road, a ramp to
// jump off. It drives each leg's track, slowing for the traffic round it,
// then does the place's move: handbrake and lock into a slide, full power
// and every nitro charge up the ramp, the brakes once it lands. When it is
// stuck it backs off and plans the leg again from where it is; when traffic
// will not move it turns round and takes another way; and it waits for a
// car that has just appeared to land and settle.
//
// Chased by the police, it does not queue in the traffic, and worn down to
// 75 HP it repairs the car with the HUD's repair button, which ends the
// chase; wrecked, it takes the wrecked-car dialog's free repair.
//
// It drives through the same controls a player uses, answers questions and
// the service stand-ins' screens through queued pointer presses, and logs a
// line when it starts each leg and one with what it measured at each place.
#include <vector>

#include "DialogAnswerer.h"
#include "JamWatch.h"
#include "RideWatch.h"
#include "RoutePlanner.h"
#include "Track.h"
#include "TrackDriver.h"
#include "platform/core/Component.h"
#include "platform/input/DrivingInput.h"

namespace platform {
class TrafficNetwork;
class VehicleController;
}  // namespace platform

namespace app {

class Autopilot : public platform::Behaviour {
public:
    // Seconds to wait after a car appears, so it lands and settles first.
    float startDelay = 2.f;

    Autopilot();
    void Update() override;
    void OnDisable() override;

private:
    enum class Phase {
        Drive,       // along the track
        Slide,       // drifting round in the plaza
        RunUp,       // flat out at the ramp
        Air,         // off it
        Landing,     // down again, braking
        Reverse,     // backing off something
        TurnAround,  // round out of a jam, in as many moves as it takes
    };

    // Seconds of a chase before the bot repairs its worn car with the HUD's button.
    static constexpr float kChaseRepairInterval = 20.f;

    void NewCar(platform::VehicleController& car);
    void RepairInAChase(const platform::VehicleController& car, float dt);
    // Picks the next leg and builds its track; false when there is none.
    bool PlanNextLeg(const platform::VehicleController& car);
    // The track of the current leg again, from where the car is now.
    bool BuildTrack(const platform::VehicleController& car);
    void Replan(const platform::VehicleController& car);
    // Null: done as planned (nothing logged).
    void FinishLeg(const char* how);
    void StartPhase(Phase p);
    // Backs off for `seconds` (or, `toTheRoad`, until a lane is near), then
    // plans the leg again, drives on, or ends the leg.
    enum class AfterReverse { Replan, Resume, Finish };
    void Reverse(float steer, float seconds, bool toTheRoad, AfterReverse then);

    void BlockJams();
    // A jam lies on the way ahead, past the crossing the car is bound for.
    bool JamAhead(const platform::VehicleController& car);
    // A car of the traffic has stood a while because this one is in its way.
    bool SomeoneWaitsForUs(const platform::VehicleController& car, const platform::TrafficNetwork& net) const;

    void Drive(platform::VehicleController& car, platform::DrivingInput& in);
    void DriveMove(platform::VehicleController& car, platform::DrivingInput& in, float dt);
    void Unstick(const platform::VehicleController& car, const platform::DrivingInput& in, float dt);
    void TurnAround(const platform::VehicleController& car, platform::DrivingInput& in);

    RoutePlanner planner_;
    Track track_;
    TrackDriver driver_;
    RideWatch watch_;
    JamWatch jams_;
    DialogAnswerer dialogs_;
    std::vector<int> blocked_;

    platform::Ref<platform::GameObject> car_;
    float waited_ = 0.f;

    bool onLeg_ = false;
    Leg leg_;
    int legs_ = 0;
    LegKind next_ = LegKind::SpeedGate;
    int lastTarget_[kLegKinds] = {-1, -1, -1, -1};
    Phase phase_ = Phase::Drive;
    float phaseTime_ = 0.f;
    float legTime_ = 0.f;
    float idleFor_ = 0.f;
    int replans_ = 0;
    // Jump: nitro charges left to burn on the run-up.
    int charges_ = 0;
    bool boosting_ = false;

    float stuckFor_ = 0.f;
    double lastStuck_ = -100.0;
    float waitFor_ = 0.f;
    float creepFor_ = 0.f;
    float sinceJamCheck_ = 0.f;
    float reverseSteer_ = 0.f;
    float reverseFor_ = 1.6f;
    bool backOut_ = false;  // reversing until the road is near
    AfterReverse afterReverse_ = AfterReverse::Replan;
    bool turnBack_ = false;
    int turnMoves_ = 0;
    float moveTime_ = 0.f;
    platform::Vec3 turnFrom_{0.f};

    float sinceChaseRepair_ = 0.f;
    float driven_ = 0.f;
    double nextReport_ = 10.0;
    platform::Vec3 last_{0.f};
    bool hasLast_ = false;
};

}  // namespace app
