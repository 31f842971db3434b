#pragma once
// A driver bot for --autopilot mission:ID[:CHOICE] that plays one mission as
// a player would: from boot it drives to the zone of mission ID (along the
// lanes, then across the plaza by the navigation mesh), lets the invitation
// accept itself, waits out the loading screen and the start banner, drives
// the course along the course's own route (CourseRoute) and stops at its
// end, in the lot or the finish. On the result screen it presses the button
// CHOICE names: missout (Garage, the default), restart (Restart once, win
// again, then Garage) or ads (X2 on the win screen), after reading the
// screen for 3 s. Two more choices lose on purpose, for the tests: idle
// stands still until the clock runs out, crash knocks into the course's end
// barrier until the collision limit fails it; short drives the course at a
// crawl (a jump falls short); all then press Garage. It declines other zones'
// offers on its way.
//
// A point of the route with speed 0 before its end is a stop where the course
// carries the car (the mega ramp's lift): the bot stands there until the car
// has been carried level with the next point, then drives on. When the course
// puts a fallen car back (a teleport), it drives on from where it stands.
//
// It steers, accelerates and brakes through the player's controls and
// presses buttons through queued pointer presses; it logs a line at each
// step and "MissionBot: course NAME won in S s" when the win screen opens.
#include <string>

#include "DialogAnswerer.h"
#include "Options.h"
#include "PoliceBot.h"
#include "RoutePlanner.h"
#include "Track.h"
#include "TrackDriver.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/input/DrivingInput.h"

namespace platform {
class VehicleController;
}

namespace app {

class MissionBot : public platform::Behaviour {
public:
    // Seconds to let a fresh car land before it drives off.
    static constexpr float kStartDelay = 2.f;

    explicit MissionBot(const AutopilotMode& mode) : mode_(mode) {}
    void OnStart() override;
    void Update() override;
    void OnDisable() override;

    // Time from the end of the start banner to the win screen, s (< 0: no win yet).
    float lastWinTime() const { return winTime_; }

private:
    enum class Phase { Boot, ToZone, Offer, Course, Result, Done };

    void Step(platform::VehicleController& car, platform::DrivingInput& in, float dt);
    bool PlanZone(const platform::VehicleController& car);
    // The leg of the course route from point `from` to its next stop (or end).
    bool PlanCourse(const platform::VehicleController& car, int from = 0);
    // At a stop: true once the course has carried the car on.
    bool Carried(const platform::VehicleController& car, float dt);
    // The route point to drive on to after a teleport put the car at `p`.
    int ResumeFrom(const platform::Vec3& p) const;
    void DriveTrack(platform::VehicleController& car, platform::DrivingInput& in, float dt);
    void Answer();
    void SetPhase(Phase p);
    // A police car within kPoliceRoom ahead of the car (side 1) or behind it (-1).
    bool PoliceNear(const platform::VehicleController& car, float side) const;
    static constexpr float kPoliceRoom = 9.f;
    // A police car close by and heading for the car.
    bool PoliceComing(const platform::VehicleController& car) const;

    AutopilotMode mode_;
    Phase phase_ = Phase::Boot;
    RoutePlanner planner_;
    Track track_;
    TrackDriver driver_;
    DialogAnswerer dialogs_;
    platform::Vec3 zone_{0.f};
    float phaseTime_ = 0.f;
    float waited_ = 0.f;
    float stuckFor_ = 0.f;
    float reverseFor_ = 0.f;
    // Distance along the track where the car must stand (the track runs on past it).
    float stopAt_ = 0.f;
    float courseTime_ = 0.f;
    float winTime_ = -1.f;
    float nextReport_ = 0.f;
    bool reported_ = false;
    float screenUp_ = 0.f;
    float waitFor_ = 0.f;
    float progress_ = 0.f;
    float creepFor_ = 0.f;
    int restarts_ = 0;
    // The police bot that loses a chase the drive ran into, while it does.
    platform::Ref<PoliceBot> fleeing_;
    int replans_ = 0;
    std::string course_;
    int holdAt_ = -1;       // the route point the leg stops at, -1: its end
    float holdFor_ = 0.f;
    platform::Vec3 lastPos_{0.f};
};

}  // namespace app
