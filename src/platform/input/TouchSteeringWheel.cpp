/*
 * Turns one finger's movement around the hub into a steering angle and rotates the object to
 * match. Step first follows or drops the held finger, then looks for a new one, and eases the
 * angle back to zero if none was found. Release skips the easing and straightens the wheel at
 * once, for disabling or hiding it.
 */
#include "platform/input/TouchSteeringWheel.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/input/DrivingControls.h"
#include "platform/input/Input.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace platform {

TARMAQ_REGISTER_COMPONENT(platform::TouchSteeringWheel);

void TouchSteeringWheel::OnEnable() { DrivingControls::Get().Register(this); }

void TouchSteeringWheel::OnDisable() {
    Release();
    DrivingControls::Get().Unregister(this);
}

Vec2 TouchSteeringWheel::CenterPixels() const {
    const RectTransform* rt = RectTransform::Of(gameObject());
    return rt ? rt->screenPosition() : Vec2(0.f);
}

float TouchSteeringWheel::RadiusPixels() const {
    const RectTransform* rt = RectTransform::Of(gameObject());
    if (!rt) return 0.f;
    Vec2 c[4];
    rt->GetScreenCorners(c);  // edge lengths do not change as it turns
    // Corner 0 is shared by both measured edges, so this is half the shorter side.
    return 0.5f * std::min(glm::length(c[1] - c[0]), glm::length(c[3] - c[0]));
}

float TouchSteeringWheel::AngleAt(Vec2 p) const {
    const Vec2 d = p - CenterPixels();
    return glm::degrees(std::atan2(d.x, d.y));  // 0 straight up, clockwise positive (y is up)
}

void TouchSteeringWheel::ShowAngle() {
    // Leaves the transform alone while the angle has not changed.
    if (angle_ == shownAngle_) return;
    shownAngle_ = angle_;
    // Negated because a positive turn about +Z is counter-clockwise, while angle_ counts
    // clockwise.
    transform().SetLocalRotation(glm::angleAxis(glm::radians(-angle_), Vec3(0.f, 0.f, 1.f)));
}

void TouchSteeringWheel::Release() {
    touchId_ = kNone;
    angle_ = 0.f;
    ShowAngle();
}

void TouchSteeringWheel::ApplyScheme(ControlScheme s, const TouchLayout& layout) {
    if (RectTransform* rt = RectTransform::Of(gameObject())) place_.Apply(*rt, layout.Get(s, TouchControl::Wheel));
    shown_ = s == ControlScheme::SteeringWheel;
    graphics_.clear();
    gameObject().GetComponentsInChildren(graphics_, true);
    for (Graphic* g : graphics_) g->SetEnabled(shown_);
    if (!shown_) Release();
}

float TouchSteeringWheel::Step(const Input& in, const DrivingControls& controls, float dt, const ControlTuning& t) {
    const float r = RadiusPixels();
    if (held()) {
        const Touch* touch = in.FindTouchBySerial(touchSerial_);
        if (!touch || touch->ended) {
            // Only the hold ends here; angle_ stays, so the wheel eases back below, or a finger
            // landing this same frame takes over from the current angle.
            touchId_ = kNone;
        } else if (glm::length(touch->position - CenterPixels()) > 0.15f * r) {
            // Near the hub the angle jumps about; wait until the finger is out again.
            const float a = AngleAt(touch->position);
            // The remainder takes the short way round: from 179 to -179 degrees the raw difference
            // is -358, which becomes +2. As lastFingerAngle_ moves on even at the limit, turning
            // back takes effect at once.
            angle_ = glm::clamp(angle_ + std::remainder(a - lastFingerAngle_, 360.f), -t.wheelMaxAngle, t.wheelMaxAngle);
            lastFingerAngle_ = a;
        }
    }
    if (!held() && shown_) {
        for (int i = 0; i < in.touchCount(); ++i) {
            const Touch& touch = in.GetTouch(i);
            // Only a touch that began this frame can take hold, so a finger sliding onto the wheel
            // does not.
            if (!touch.began || touch.ended || !controls.TouchIsFree(touch) ||
                glm::length(touch.position - CenterPixels()) > r)
                continue;
            touchId_ = touch.id;
            touchSerial_ = touch.serial;
            // Later turns are measured from here, so gripping the rim anywhere does not make the
            // wheel jump.
            lastFingerAngle_ = AngleAt(touch.position);
            break;
        }
    }
    if (!held()) angle_ = MoveTowards(angle_, 0.f, t.wheelReturnSpeed * dt);
    ShowAngle();
    return angle_;
}

}  // namespace platform
