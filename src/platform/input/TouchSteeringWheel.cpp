#include "platform/input/TouchSteeringWheel.h"

#include <cmath>

#include "platform/core/Screen.h"
#include "platform/input/DrivingControls.h"
#include "platform/input/Input.h"

namespace platform {

TARMAQ_REGISTER_COMPONENT(platform::TouchSteeringWheel);

void TouchSteeringWheel::Reflect(FieldVisitor& v) {
    v.Field("center", center);
    v.Field("radius", radius);
}

void TouchSteeringWheel::OnEnable() { DrivingControls::Get().Register(this); }

void TouchSteeringWheel::OnDisable() {
    Release();
    DrivingControls::Get().Unregister(this);
}

Vec2 TouchSteeringWheel::CenterPixels() const {
    return {center.x * static_cast<float>(Screen::width()), center.y * static_cast<float>(Screen::height())};
}

float TouchSteeringWheel::RadiusPixels() const { return radius * static_cast<float>(Screen::height()); }

float TouchSteeringWheel::AngleAt(Vec2 p) const {
    const Vec2 d = p - CenterPixels();
    return glm::degrees(std::atan2(d.x, -d.y));  // 0 straight up, clockwise positive (y is down)
}

void TouchSteeringWheel::Release() {
    touchId_ = kNone;
    angle_ = 0.f;
}

float TouchSteeringWheel::Step(const Input& in, float dt, const ControlTuning& t) {
    const float r = RadiusPixels();
    if (held()) {
        const Touch* touch = in.FindTouch(touchId_);
        if (!touch || touch->ended) {
            touchId_ = kNone;
        } else if (glm::length(touch->position - CenterPixels()) > 0.15f * r) {
            // Near the hub the angle jumps about; wait until the finger is out again.
            float delta = AngleAt(touch->position) - lastFingerAngle_;
            delta = std::remainder(delta, 360.f);
            angle_ = glm::clamp(angle_ + delta, -t.wheelMaxAngle, t.wheelMaxAngle);
            lastFingerAngle_ = AngleAt(touch->position);
        }
    }
    if (!held()) {
        for (int i = 0; i < in.touchCount(); ++i) {
            const Touch& touch = in.GetTouch(i);
            if (!touch.began || touch.ended || glm::length(touch.position - CenterPixels()) > r) continue;
            touchId_ = touch.id;
            lastFingerAngle_ = AngleAt(touch.position);
            break;
        }
    }
    if (!held()) angle_ = MoveTowards(angle_, 0.f, t.wheelReturnSpeed * dt);
    return angle_;
}

}  // namespace platform
