#include "TrackDriver.h"

#include <algorithm>
#include <cmath>

#include "Track.h"
#include "platform/traffic/LaneFollower.h"
#include "platform/traffic/TrafficNetwork.h"
#include "platform/vehicle/VehicleController.h"

using namespace platform;

namespace app {
namespace {

constexpr float kWheelBase = 2.6f;
// Braking the bot plans with when it keeps clear of traffic, m/s^2.
constexpr float kTrafficBraking = 5.5f;
// Nose to tail, with a little room: the gap it stops at behind a car.
constexpr float kStopGap = 7.5f;

}  // namespace

void TrackDriver::Locate(const VehicleController& car, const Track& track) {
    const float window = 30.f + std::abs(car.forwardSpeed()) * 2.f;
    along_ = track.Project(car.transform().position(), hint_, window, &off_);
}

float TrackDriver::SteerToward(const VehicleController& car, const Vec3& target) {
    const Vec3 local = car.transform().InverseTransformPoint(target);
    const float x = local.x, ahead = -local.z;
    if (ahead < 0.5f) return x >= 0.f ? 1.f : -1.f;
    const float curvature = 2.f * x / (x * x + ahead * ahead);
    const float wheel = std::atan(kWheelBase * curvature);
    const VehicleTuning& t = car.tuning;
    const float kmh = std::abs(car.forwardSpeed()) * 3.6f;
    // The lock the car allows at this speed, as its controller works it out.
    const float ease = kmh / std::max(t.steerEaseSpeed, 1.f);
    const float lock = glm::radians(t.steerAngle * Lerp(1.f, t.highSpeedSteerFactor, ease));
    return std::clamp(wheel / std::max(lock, 0.01f), -1.f, 1.f);
}

float TrackDriver::Steer(const VehicleController& car, const Track& track) const {
    const float v = std::max(0.f, car.forwardSpeed());
    const float lookAhead = std::clamp(4.f + 0.45f * v, 5.f, 28.f);
    return SteerToward(car, track.PointAt(along_ + lookAhead));
}

void TrackDriver::HoldSpeed(const VehicleController& car, float speed, DrivingInput& in) {
    const float v = car.forwardSpeed();
    in.throttle = 0.f;
    in.brake = 0.f;
    // Held brakes reverse a car that stands: it waits on the handbrake.
    if (speed < 0.3f && v < 1.5f) {
        in.handbrake = true;
        return;
    }
    const float err = speed - v;
    if (err > 0.5f)
        in.throttle = std::clamp(0.3f + 0.35f * err, 0.f, 1.f);
    else if (err < -1.f && v > 1.5f)
        in.brake = std::clamp(-err * 0.3f, 0.1f, 1.f);
    else if (err > -0.5f)
        in.throttle = 0.2f;
}

float TrackDriver::TrafficLimit(const VehicleController& car, const Track& track, TrafficNetwork& network,
                                bool yieldToCrossing, const LaneFollower** blocker) const {
    const Vec3 pos = car.transform().position();
    const float v = std::max(0.f, car.forwardSpeed());
    const float horizon = std::max(40.f, v * 3.5f);
    float limit = Track::kNoLimit;
    if (blocker) *blocker = nullptr;
    const LaneFollower* by = nullptr;
    // Lowers the limit to what `room` metres allow; true when it did.
    auto allow = [&limit](float room, float extra) {
        const float allowed = std::sqrt(2.f * kTrafficBraking * std::max(0.f, room)) + extra;
        if (allowed >= limit) return false;
        limit = allowed;
        return true;
    };
    for (const LaneFollower* f : network.followers()) {
        const Vec3 at = f->onLane() ? f->position() : f->transform().position();
        const Vec3 d = at - pos;
        if (d.x * d.x + d.z * d.z > (horizon + 15.f) * (horizon + 15.f)) continue;
        const Vec3 velocity = f->onLane() ? f->forward() * f->speed() : Vec3(0.f);
        int hint = hint_;
        float lat = 0.f;
        const float s = track.Project(at, hint, horizon + 15.f, &lat);
        if (s > along_ && s - along_ < horizon && std::abs(lat) < 2.6f) {
            const float with = std::max(0.f, glm::dot(velocity, track.DirectionAt(s)));
            const float room = s - along_ - kStopGap;
            if (allow(room, room > 0.f ? with : 0.f)) by = f;
        }
        if (!yieldToCrossing || glm::dot(velocity, velocity) < 0.25f) continue;
        // Where it will be: a car about to cross the line where we would be
        // then if we went on (at walking pace at least). One about to cross
        // where we stand is not waited for: waiting would not help.
        const float going = std::max(v, 4.f);
        for (float t = 0.6f; t <= 2.41f; t += 0.6f) {
            int h = hint_;
            const float st = track.Project(at + velocity * t, h, horizon + 15.f, &lat);
            if (st <= along_ + 3.f || std::abs(lat) > 2.4f) continue;
            if (std::abs(st - (along_ + going * t)) < 8.f && allow(st - along_ - kStopGap, 0.f)) by = f;
        }
    }
    if (blocker) *blocker = by;
    return limit;
}

bool TrackDriver::WaitsFor(const LaneFollower& other, const VehicleController& car, const TrafficNetwork& network) {
    // As the traffic judges it: ahead of the car's nose, within its lane.
    const Vec3 d = car.transform().position() - other.position();
    const float ahead = glm::dot(d, other.forward());
    if (ahead <= 0.f || ahead >= other.lookAhead) return false;
    return glm::length(d - other.forward() * ahead) < other.laneHalfWidth + 0.5f * network.playerRadius;
}

bool TrackDriver::CarBehind(const VehicleController& car, TrafficNetwork& network, float distance) {
    const Transform& t = car.transform();
    for (const LaneFollower* f : network.followers()) {
        const Vec3 local = t.InverseTransformPoint(f->onLane() ? f->position() : f->transform().position());
        if (local.z > 0.f && local.z < distance + 4.5f && std::abs(local.x) < 2.2f) return true;
    }
    return false;
}

DrivingInput TrackDriver::Drive(const VehicleController& car, const Track& track, float limit) const {
    DrivingInput in;
    in.steer = Steer(car, track);
    const float v = std::max(0.f, car.forwardSpeed());
    HoldSpeed(car, std::min(limit, track.SpeedAt(along_ + v * 0.3f)), in);
    return in;
}

}  // namespace app
