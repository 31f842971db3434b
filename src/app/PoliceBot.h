#pragma once
// A driver bot for --autopilot police: it finds a police car in the traffic,
// drives into it to start a chase, and then drives away along the roads,
// far from the police and with every nitro charge, until the chase is lost;
// caught and wrecked, it takes the free repair and tries again.
// Two variants test the wreck: police:wreck drives into walls from the start
// until the car is wrecked and repairs it in the wrecked-car dialog with its
// money; police:repair starts a chase and, once the police have brought
// the car down to 75 HP, presses the HUD's repair button (a repair after a
// rewarded ad), which ends the chase without a reward. police:flee only
// loses a chase already on (another bot hands the car over to it) and then
// stands still.
//
// It drives through the same controls a player uses and presses the
// dialogs' buttons through queued pointer presses, and it logs each step and
// what it measured ("PoliceBot: ...").
#include <vector>

#include "DialogAnswerer.h"
#include "LaneRouter.h"
#include "Options.h"
#include "RoutePlanner.h"
#include "Track.h"
#include "TrackDriver.h"
#include "platform/core/Component.h"
#include "platform/input/DrivingInput.h"

namespace platform {
class VehicleController;
}  // namespace platform

namespace game {
class AIAdapter;
}  // namespace game

namespace app {

class PoliceBot : public platform::Behaviour {
public:
    // Seconds to wait after a car appears, so it lands and settles first.
    static constexpr float kStartDelay = 2.f;
    // Closer than this to the police car it drives straight at it.
    static constexpr float kRamRange = 35.f;

    explicit PoliceBot(const AutopilotMode& mode);
    // police:flee: the chase is lost (or over) and the car got away from the police.
    bool done() const { return phase_ == Phase::Done; }
    // Seconds police:flee drives on after a chase ends, so the police
    // turning back to their lanes are not touched again.
    static constexpr float kGetaway = 8.f;
    void Update() override;
    void OnDisable() override;

private:
    enum class Phase { Seek, Flee, Crash, Wrecked, Done };
    enum class Plan { Escape, Wreck, RepairInChase, Flee };

    void Step(platform::VehicleController& car, platform::DrivingInput& in, float dt);
    void Seek(platform::VehicleController& car, platform::DrivingInput& in, float dt);
    void Flee(platform::VehicleController& car, platform::DrivingInput& in, float dt);
    void Crash(platform::VehicleController& car, platform::DrivingInput& in, float dt);
    // A track along the roads to the lanes at `goal`; false when there is no way.
    bool PlanTo(const platform::VehicleController& car, const platform::Vec3& goal);
    // A getaway along the lanes: the straight road the car can take that
    // runs longest without a chaser on it ahead, and the best straight on
    // from where it ends, flat out.
    bool PlanGetaway(const platform::VehicleController& car);
    // How good the straight from `spot` is to flee along (its length, less
    // much for each chaser on it ahead); `end` gets where it ends.
    float ScoreStraight(const LaneSpot& spot, LaneSpot& end) const;
    game::AIAdapter* NearestCopInTraffic(const platform::Vec3& from) const;
    float NearestChaser(const platform::Vec3& from) const;
    // Backs off when it has pushed and got nowhere; true while backing.
    bool Unstick(const platform::VehicleController& car, platform::DrivingInput& in, float dt);
    void LogPoliceFigures() const;
    void SetPhase(Phase p);

    Plan plan_ = Plan::Escape;
    Phase phase_ = Phase::Seek;
    RoutePlanner planner_;
    Track track_;
    TrackDriver driver_;
    DialogAnswerer dialogs_;
    bool hasTrack_ = false;
    std::vector<LaneSpot> spots_;
    std::vector<platform::Vec3> chasers_;  // where the chasing police cars are, at the last plan
    float repairWait_ = 0.f;  // s the seek has waited for the repair it asked for before the chase

    platform::Ref<platform::GameObject> car_;
    float waited_ = 0.f;
    float phaseTime_ = 0.f;
    float replanIn_ = 0.f;
    float stuckFor_ = 0.f;
    float reverseFor_ = 0.f;
    float reverseSteer_ = 0.f;
    int reverses_ = 0;
    float pressFor_ = 0.f;
    int charges_ = -1;  // nitro charges left (-1: not read yet)
    float getawayLeft_ = 0.f;
    bool boosting_ = false;
    bool sawDialog_ = false;
    float slowFor_ = 0.f;
    int escapesSeen_ = 0;
    bool pendingSeek_ = false;  // caught: seek another chase once repaired
    float repairAsked_ = 0.f;  // s hurt in the chase; below 0 once the HUD's repair was pressed
    double chaseStart_ = -1.0;
    double nextReport_ = 10.0;
};

}  // namespace app
