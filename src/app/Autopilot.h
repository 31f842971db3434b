#pragma once
// A driver bot for --autopilot: a free ride that earns money. It goes round
// the city in legs, each to the nearest place of the next kind: a speed gate
// taken at the end of a long straight run-up, a plaza to drift in (handbrake
// and steering at speed), cash props lying along one road, and a ramp to jump
// off. Between places it drives the traffic lanes, slowing for the cars
// around it; when it is stuck it backs off and plans the leg again from where
// it is, and it waits for a car that has just appeared to land and settle.
// It drives through the same controls a player uses, answers questions and
// the service stand-ins' screens through queued pointer presses, and logs a
// line when it starts each leg and one with what it measured at each place.
#include <vector>

#include "CityPlaces.h"
#include "DialogAnswerer.h"
#include "JamWatch.h"
#include "LaneRouter.h"
#include "RideWatch.h"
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
    float cruiseKmh = 65.f;
    // Through the cash, and into a drift.
    float cashKmh = 80.f;
    float driftKmh = 66.f;
    // Sideways grip the bot plans bends with, and its braking, m/s^2.
    float cornering = 6.5f;
    float braking = 7.f;
    // Seconds to wait after a car appears, so it lands and settles first.
    float startDelay = 2.f;

    Autopilot();
    void Update() override;
    void OnDisable() override;

private:
    // In the order the bot goes round them.
    enum class Kind { SpeedGate, Drift, Cash, Jump };
    enum class Phase { Drive, Slide, RunUp, Air, Landing, Reverse, TurnAround };
    static constexpr int kMaxChain = 8;

    // What the current leg is after and where its moves happen.
    struct Leg {
        Kind kind = Kind::SpeedGate;
        int target = -1;       // gate, plaza, first cash prop or ramp
        LaneSpot entry;        // where the lanes part ends
        LaneSpot spot;         // the gate or the first prop on its lane
        float runUp = 0.f;     // metres of straight before it
        float after = 0.f;     // metres on past it
        platform::Vec3 a{0.f}, b{0.f}, dir{0.f};  // drift: entry and handbrake points; jump: turn end, lip
        float steer = 0.f;     // which way the drift turns
        float moveAt = 0.f;    // track distance where the move starts
        float markAt = 0.f;    // jump: track distance of the lip
        int count = 0;         // cash: props in the run
        int charges = 0;       // jump: boost charges left to use
        bool boosting = false;
        int chain[kMaxChain] = {};
    };
    struct CashSpot {
        int cash = -1;
        LaneSpot spot;
        float at = 0.f;  // metres from the first prop of a run
    };

    void Drive(platform::VehicleController& car, platform::DrivingInput& in);
    void NewCar(platform::VehicleController& car);
    // Picks the next leg and builds its track; false when nothing is left to do.
    bool PlanNextLeg(const platform::VehicleController& car);
    bool TryPlan(const platform::VehicleController& car);
    // Builds the track of `leg_` from where the car is now, round the jams
    // it knows of (seen afresh, or as they were at the last plan).
    bool BuildTrack(const platform::VehicleController& car, bool freshBlocks);
    void BlockJams();
    // A car of the traffic has stood a while because this one is in its way.
    bool SomeoneWaitsForUs(const platform::VehicleController& car, const platform::TrafficNetwork& net) const;
    // A jam lies on the way ahead, past the crossing the car is bound for.
    bool JamAhead(const platform::VehicleController& car);
    // The lane spot the car joins and the way onto it, written into the track.
    bool Join(const platform::VehicleController& car, LaneSpot& join);
    bool AppendLanes(const LaneSpot& from, const LaneSpot& to, float speedCap);
    bool LinedUp(const LaneSpot& join, const LaneSpot& spot, float minRun) const;
    void LogLeg() const;
    // Null: done as planned (nothing logged).
    void FinishLeg(const char* how);
    void Replan(const platform::VehicleController& car);
    void StartPhase(Phase p);

    // Each returns the cost (metres, with bonuses off) of the best leg of
    // its kind from the last search, and that leg.
    float PlanSpeedGate(const LaneSpot& join, Leg& best);
    float PlanCash(const LaneSpot& join, Leg& best);
    float PlanDrift(Leg& best);
    float PlanJump(Leg& best);

    void DriveMove(platform::VehicleController& car, platform::DrivingInput& in, float dt);
    void Unstick(const platform::VehicleController& car, const platform::DrivingInput& in, float dt);
    void TurnAround(const platform::VehicleController& car, platform::DrivingInput& in);

    CityPlaces places_;
    LaneRouter router_;
    Track track_;
    TrackDriver driver_;
    RideWatch watch_;
    JamWatch jams_;
    std::vector<int> blocked_;
    float sinceJamCheck_ = 0.f;
    DialogAnswerer dialogs_;
    std::vector<int> route_;
    std::vector<LaneSpot> spots_;
    std::vector<platform::Vec3> corners_;
    std::vector<CashSpot> cashSpots_, chain_;

    platform::Ref<platform::GameObject> car_;
    bool surveyed_ = false;
    float waited_ = 0.f;
    bool onLeg_ = false;
    Leg leg_;
    int legs_ = 0;
    Kind next_ = Kind::SpeedGate;
    int lastTarget_[4] = {-1, -1, -1, -1};
    Phase phase_ = Phase::Drive;
    float phaseTime_ = 0.f;
    float legTime_ = 0.f;
    int replans_ = 0;
    float stuckFor_ = 0.f;
    float waitFor_ = 0.f;
    float creepFor_ = 0.f;
    float reverseSteer_ = 0.f;
    bool replanAfterReverse_ = true;
    // Turning round out of a jam: forward or back, how often, from which heading.
    bool turnBack_ = false;
    int turnMoves_ = 0;
    float moveTime_ = 0.f;
    platform::Vec3 turnFrom_{0.f};
    float idleFor_ = 0.f;
    float driven_ = 0.f;
    double nextReport_ = 10.0;
    platform::Vec3 last_{0.f};
    bool hasLast_ = false;
};

}  // namespace app
