/*
 * Works as a per-frame state machine that plans one route and then only steers, speeds up or
 * brakes. Update builds a fresh DrivingInput each frame, lets the current phase change it and
 * passes it to the controls as an override. Plan runs once, at the end of Settle, and fills
 * junction_, centre_ and track_, which the Drive phase follows through driver_. Turn measures its
 * progress against cameIn_, the heading stored when Drive ends.
 */
#include "ParkBot.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/DrivingControls.h"
#include "platform/traffic/TrafficNetwork.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

namespace app {

using namespace platform;

namespace {

constexpr float kCornering = 5.f;  // m/s^2 sideways
constexpr float kBraking = 2.5f;   // m/s^2, gentle, so it stops where it means to
constexpr float kIn = 6.f;         // m/s into the crossing

Vec3 Flat(Vec3 v) {
    v.y = 0.f;
    const float len = glm::length(v);
    return len > 1e-6f ? v / len : Vec3(0.f);
}

float FlatDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

}  // namespace

void ParkBot::OnDisable() { DrivingControls::Get().ClearOverride(); }

// Needs a current TrafficNetwork, which Update checks before it gets here. The search for the
// nearest crossing relies on junction_ still being -1, so it is good for one call; Update leaves
// Settle whether the plan succeeds or not.
bool ParkBot::Plan(const VehicleController& car) {
    TrafficNetwork& net = *TrafficNetwork::Current();
    if (!planner_.surveyed()) planner_.Survey();
    LaneRouter& router = planner_.router();
    router.Sync(net);
    const Vec3 at = car.transform().position();
    const std::optional<LaneSpot> spot = router.Nearest(at, Flat(car.transform().forward()), 12.f);
    if (!spot) return false;
    // The lane's end lies in the crossing it runs into.
    const LaneSpot end{spot->lane, spot->lane.container->Length(spot->lane.lane)};
    const Vec3 entry = LaneRouter::LanePoint(end);
    float best = 0.f;
    for (int j = 0; j < net.junctionCount(); ++j) {
        const float d = FlatDistance(net.JunctionCentre(j), entry);
        if (junction_ < 0 || d < best) {
            junction_ = j;
            best = d;
        }
    }
    if (junction_ < 0) return false;
    centre_ = net.JunctionCentre(junction_);
    track_.Clear();
    track_.Add(at);
    const LaneSpot on = router.Ahead(*spot, 6.f);
    // The point ahead goes in only if it is on the same lane and more than 4 m short of its end,
    // so it does not crowd the entry point. On a 30 m lane a spot at 16 m is added, one at 28 m is
    // left out.
    if (on.lane == spot->lane && on.along < end.along - 4.f) track_.LineTo(LaneRouter::LanePoint(on), kIn * 2.f);
    track_.LineTo(entry, kIn * 2.f);
    track_.LineTo(centre_, kIn, 2.f);
    track_.Finish(kCornering, kBraking);
    driver_.Reset();
    return true;
}

void ParkBot::Park(const Vec3& at) {
    phase_ = Phase::Parked;
    Log::Info("ParkBot: parked across crossing {} at ({:.1f}, {:.1f}), {:.1f} m from its middle", junction_, at.x,
              at.z, FlatDistance(at, centre_));
}

void ParkBot::Update() {
    // Runs on unscaled time and before the early return below, so questions still get answered
    // while the game's time stands still.
    answerer_.Update(Time::unscaledDeltaTime());
    DrivingInput in;
    // Brakes on is the default: a phase that breaks out early, or a failed plan, leaves the car
    // held.
    in.brake = 1.f;
    in.handbrake = true;
    VehicleController* car = VehicleManager::Get().playerVehicle();
    const float dt = Time::deltaTime();
    if (!car || !TrafficNetwork::Current() || phase_ == Phase::Parked || dt <= 0.f) {
        DrivingControls::Get().Override(in);
        return;
    }
    const Vec3 at = car->transform().position();
    switch (phase_) {
        case Phase::Settle:
            waited_ += dt;
            if (waited_ < startDelay || car->resetting()) break;
            if (!Plan(*car)) {
                Log::Error("ParkBot: the car is on no lane that leads into a crossing");
                phase_ = Phase::Parked;
                break;
            }
            Log::Info("ParkBot: driving into crossing {} at ({:.1f}, {:.1f}), {:.0f} m", junction_, centre_.x,
                      centre_.z, track_.length());
            phase_ = Phase::Drive;
            break;
        case Phase::Drive: {
            driving_ += dt;
            driver_.Locate(*car, track_);
            const float left = track_.length() - driver_.along();
            // kPatience counts the whole drive, not the time standing: after 90 s the first moment
            // of near standstill ends it, while a car still moving carries on.
            if (left < 0.8f || (driving_ > kPatience && car->speed() < 1.f)) {
                cameIn_ = Flat(car->transform().forward());
                phase_ = Phase::Turn;
                Log::Info("ParkBot: {:.1f} m from the middle of crossing {} after {:.0f} s; turning across",
                          FlatDistance(at, centre_), junction_, driving_);
                break;
            }
            // Behind the cars on its way, not the ones crossing: it means to stand in their way.
            const float limit = driver_.TrafficLimit(*car, track_, *TrafficNetwork::Current(), false);
            in.brake = 0.f;
            in.handbrake = false;
            in.steer = driver_.Steer(*car, track_);
            // The last term is the speed from which kBraking stops the car in the distance left:
            // 10 m/s at 20 m, 5 m/s at 5 m. The check above keeps left positive for the root.
            const float want = std::min({limit, track_.SpeedAt(driver_.along()), std::sqrt(2.f * kBraking * left)});
            TrackDriver::HoldSpeed(*car, want, in);
            break;
        }
        case Phase::Turn: {
            // Round on full lock at a walk until it stands across the crossing.
            const float turned =
                glm::degrees(std::acos(std::clamp(glm::dot(Flat(car->transform().forward()), cameIn_), -1.f, 1.f)));
            if (turned >= kAcross) {
                Park(at);
                break;
            }
            in = DrivingInput{};
            in.steer = 1.f;
            TrackDriver::HoldSpeed(*car, 1.5f, in);
            break;
        }
        case Phase::Parked: break;
    }
    DrivingControls::Get().Override(in);
}

}  // namespace app
