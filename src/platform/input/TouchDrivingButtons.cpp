/*
 * Finds which of a fixed set of screen areas have a finger on them, with no UI objects involved.
 * Evaluate rebuilds all the flags from the current touches, so nothing carries over between calls.
 */
#include "platform/input/TouchDrivingButtons.h"

#include "platform/core/Screen.h"
#include "platform/input/DrivingControls.h"
#include "platform/input/Input.h"

namespace platform {

TARMAQ_REGISTER_COMPONENT(platform::TouchDrivingButtons);

void TouchDrivingButtons::Reflect(FieldVisitor& v) {
    // Same order as TouchButton, whose values index `areas`.
    static constexpr const char* kNames[] = {"left", "right", "gas", "brake", "handbrake", "nitro"};
    for (size_t i = 0; i < areas.size(); ++i) v.Field(kNames[i], areas[i]);
}

void TouchDrivingButtons::OnEnable() { DrivingControls::Get().Register(this); }

void TouchDrivingButtons::OnDisable() {
    pressed_.fill(false);
    DrivingControls::Get().Unregister(this);
}

ScreenRect TouchDrivingButtons::RectOf(TouchButton b) const {
    const Vec4& a = areas[static_cast<size_t>(b)];
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return {a.x * w, a.y * h, a.z * w, a.w * h};
}

void TouchDrivingButtons::Evaluate(const Input& in, int64_t ignoreTouch) {
    for (size_t b = 0; b < pressed_.size(); ++b) {
        const ScreenRect r = RectOf(static_cast<TouchButton>(b));
        bool on = false;
        for (int i = 0; i < in.touchCount() && !on; ++i) {
            const Touch& t = in.GetTouch(i);
            on = !t.ended && t.id != ignoreTouch && r.Contains(t.position);
        }
        pressed_[b] = on;
    }
}

}  // namespace platform
