/*
 * Turns the frame's touches into a held or released state for one on-screen control, and shows
 * that state as a tint on its pictures. ApplyScheme settles the place and visibility for a scheme,
 * and Evaluate then tests touches against that rect, skipping them while hidden. Both change the
 * pressed state through SetPressed, so flag and tint stay in step. The button is on
 * DrivingControls' list between OnEnable and OnDisable.
 */
#include "platform/input/TouchDrivingButton.h"

#include <string>

#include "platform/content/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/input/DrivingControls.h"
#include "platform/input/Input.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace platform {

TARMAQ_REGISTER_COMPONENT(platform::TouchDrivingButton);

// ApplyScheme casts a TouchButton straight to TouchControl, so an entry put before Nitro in just
// one of the enums stops the build here.
static_assert(static_cast<int>(TouchButton::Nitro) == static_cast<int>(TouchControl::Nitro),
              "a button's layout entry is the one of the same number");

namespace {
constexpr const char* kNames[] = {"left", "right", "gas", "brake", "handbrake", "nitro"};
}

const char* TouchButtonName(TouchButton b) {
    const auto i = static_cast<size_t>(b);
    return i < std::size(kNames) ? kNames[i] : "";
}

TouchButton TouchButtonFromName(std::string_view name) {
    for (size_t i = 0; i < std::size(kNames); ++i)
        if (name == kNames[i]) return static_cast<TouchButton>(i);
    return TouchButton::Count;
}

void TouchDrivingButton::Reflect(FieldVisitor& v) {
    std::string name = TouchButtonName(control_);
    v.Field("control", name);
    // Only reading goes on to parse the name; an unknown one is logged and leaves control_ as it
    // was.
    if (!v.reading()) return;
    const TouchButton b = TouchButtonFromName(name);
    if (b == TouchButton::Count)
        Log::Error("TouchDrivingButton control \"{}\" is not one of left, right, gas, brake, handbrake, nitro", name);
    else
        control_ = b;
}

void TouchDrivingButton::OnEnable() { DrivingControls::Get().Register(this); }

void TouchDrivingButton::OnDisable() {
    SetPressed(false);
    DrivingControls::Get().Unregister(this);
}

bool TouchDrivingButton::ShownIn(ControlScheme s) const {
    const bool arrow = control_ == TouchButton::Left || control_ == TouchButton::Right;
    return !arrow || s == ControlScheme::Buttons;
}

void TouchDrivingButton::ApplyScheme(ControlScheme s, const TouchLayout& layout) {
    if (RectTransform* rt = RectTransform::Of(gameObject()))
        place_.Apply(*rt, layout.Get(s, static_cast<TouchControl>(control_)));
    shown_ = ShownIn(s);
    graphics_.clear();
    gameObject().GetComponentsInChildren(graphics_, true);
    for (Graphic* g : graphics_) g->SetEnabled(shown_);
    if (!shown_) SetPressed(false);
}

void TouchDrivingButton::SetPressed(bool on) {
    // Evaluate ends here on every call, so this keeps the search through the children to real
    // changes.
    if (on == pressed_) return;
    pressed_ = on;
    graphics_.clear();
    gameObject().GetComponentsInChildren(graphics_, true);
    for (Graphic* g : graphics_) g->SetStateTint(on ? pressedTint : Color(1.f));
}

void TouchDrivingButton::Evaluate(const Input& in, const DrivingControls& controls, uint32_t ignoreSerial) {
    bool on = false;
    if (shown_) {
        const RectTransform* rt = RectTransform::Of(gameObject());
        for (int i = 0; rt && i < in.touchCount() && !on; ++i) {
            const Touch& t = in.GetTouch(i);
            // An ignoreSerial of 0 means no finger is excluded, which is what the wheel's
            // touchSerial() gives while nobody holds it.
            on = !t.ended && (ignoreSerial == 0 || t.serial != ignoreSerial) && controls.TouchIsFree(t) && rt->ContainsScreenPoint(t.position);
        }
    }
    SetPressed(on);
}

}  // namespace platform
