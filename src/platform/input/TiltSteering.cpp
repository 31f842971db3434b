#include "platform/input/TiltSteering.h"

#include <cmath>

#include "platform/input/Input.h"

namespace platform {

void TiltSteering::Reset() {
    roll_ = neutral_ = standIn_ = 0.f;
    haveSample_ = false;
}

float TiltSteering::RollFromGravity(const Vec3& a) const {
    // The screen's up and right axes in the device's own axes (SDL names the
    // orientation by which side of the portrait device is up).
    Vec3 up{1, 0, 0}, right{0, -1, 0};
    switch (orientation_) {
    case SDL_ORIENTATION_LANDSCAPE_FLIPPED: up = {-1, 0, 0}; right = {0, 1, 0}; break;
    case SDL_ORIENTATION_PORTRAIT: up = {0, 1, 0}; right = {1, 0, 0}; break;
    case SDL_ORIENTATION_PORTRAIT_FLIPPED: up = {0, -1, 0}; right = {-1, 0, 0}; break;
    default: break;
    }
    const float u = glm::dot(a, up), r = glm::dot(a, right);
    // Lying nearly flat, the roll is noise: read it as level.
    if (u * u + r * r < 2.5f * 2.5f) return neutral_;
    return glm::degrees(std::atan2(-r, u));
}

float TiltSteering::Update(const Input& in, float dt, const ControlTuning& t) {
    float raw;
    if (in.hasAccelerometer()) {
        if (SDL_WasInit(SDL_INIT_VIDEO)) {
            const SDL_DisplayOrientation o = SDL_GetDisplayOrientation(0);
            if (o != SDL_ORIENTATION_UNKNOWN) orientation_ = o;
        }
        raw = RollFromGravity(in.acceleration());
    } else {
        const float target = t.tiltMaxAngle * static_cast<float>(in.GetKey(rightKey) - in.GetKey(leftKey));
        standIn_ = MoveTowards(standIn_, target, t.tiltKeySpeed * dt);
        raw = standIn_;
    }
    if (!haveSample_ || t.tiltSmoothing <= 0.f) {
        roll_ = raw;
        haveSample_ = true;
    } else {
        roll_ += (raw - roll_) * (1.f - std::exp(-dt / t.tiltSmoothing));
    }
    return ApplyDeadZone(roll_ - neutral_, t.tiltDeadZone, t.tiltMaxAngle);
}

}  // namespace platform
