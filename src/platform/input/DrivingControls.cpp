/*
 * Merges keys, controllers, touch widgets and tilt into one DrivingInput per input step. OnInput()
 * has ReadDevices() settle which fingers are free, step the wheel before the buttons, ramp the
 * digital steering and let the strongest source win, then offers the result to `decided`. While an
 * override is set, that whole device path is skipped. Wheels and buttons are held as raw pointers,
 * so each must unregister before it is destroyed.
 */
#include "platform/input/DrivingControls.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UISystem.h"
#include "platform/input/Input.h"
#include "platform/input/TouchDrivingButton.h"
#include "platform/input/TouchSteeringWheel.h"

namespace platform {

TARMAQ_REGISTER_ASSET(platform::ControlTuning);

DrivingControls& DrivingControls::Get() { return World::Current().Service<DrivingControls>(); }

DrivingControls::DrivingControls() : System(kOrder) {
    Input::Get();  // the devices the controls read
    buttons_.reserve(4);
    wheels_.reserve(4);
}

void DrivingControls::SetScheme(ControlScheme s) {
    if (s == scheme_) return;
    scheme_ = s;
    for (TouchSteeringWheel* w : wheels_) w->ApplyScheme(s, layout_);
    for (TouchDrivingButton* b : buttons_) b->ApplyScheme(s, layout_);
    // Steering starts over from the centre. digitalTarget_ is kept, so a key still held counts its
    // hold time up again from zero.
    digitalSteer_ = 0.f;
    digitalHeld_ = 0.f;
    tilt_.Reset();
    // Raised last, when the widgets already follow the new scheme.
    schemeChanged(s);
}

void DrivingControls::SetTouchLayout(const TouchLayout& l) {
    layout_ = l;
    for (TouchSteeringWheel* w : wheels_) w->ApplyScheme(scheme_, layout_);
    for (TouchDrivingButton* b : buttons_) b->ApplyScheme(scheme_, layout_);
}

void DrivingControls::SetSteeringSensitivity(float s) {
    // The finite check comes first because std::clamp would pass NaN through, and it would then
    // spread into every steer value.
    sensitivity_ = std::isfinite(s) ? std::clamp(s, 0.05f, 5.f) : 1.f;
}

Vec2 DrivingControls::SensitivityRange(ControlScheme s) const {
    if (s == ControlScheme::SteeringWheel) return {tuning_.wheelSensitivityMin, tuning_.wheelSensitivityMax};
    return {0.5f, 1.f};
}

void DrivingControls::Override(const DrivingInput& in) {
    // Taken at the next input step, like every device: the frame's input is
    // decided once, before anything reads it, whatever order the frame's
    // updates run in.
    override_ = in;
    overridden_ = true;
}

void DrivingControls::ClearOverride() {
    overridden_ = false;
    // current_ keeps the last override until the next input step reads the devices again.
    override_ = DrivingInput{};
}

void DrivingControls::SetTuning(const ControlTuning& t) {
    tuning_.keySteerSpeed = t.keySteerSpeed;
    tuning_.keyReturnSpeed = t.keyReturnSpeed;
    // The floor matters on the first frame of a press: digitalHeld_ is still 0 there, and a share
    // of 0 would not move the steering at all.
    tuning_.keySteerStartShare = std::clamp(t.keySteerStartShare, 0.01f, 1.f);
    // Zero is allowed and means full speed at once; RampDigital() checks for it before dividing.
    tuning_.keySteerRampTime = std::max(t.keySteerRampTime, 0.f);
    tuning_.stickDeadZone = t.stickDeadZone;
    tuning_.triggerDeadZone = t.triggerDeadZone;
    tuning_.wheelMaxAngle = std::max(t.wheelMaxAngle, 1.f);
    tuning_.wheelReturnSpeed = t.wheelReturnSpeed;
    tuning_.wheelDeadZone = t.wheelDeadZone;
    tuning_.tiltMaxAngle = std::max(t.tiltMaxAngle, 1.f);
    tuning_.tiltDeadZone = t.tiltDeadZone;
    tuning_.tiltSmoothing = t.tiltSmoothing;
    tuning_.tiltKeySpeed = t.tiltKeySpeed;
    tuning_.wheelSensitivityMin = t.wheelSensitivityMin;
    // A reversed pair collapses onto the minimum: 1.5 and 0.5 become 1.5 to 1.5.
    tuning_.wheelSensitivityMax = std::max(t.wheelSensitivityMax, t.wheelSensitivityMin);
}

bool DrivingControls::LoadTuning(std::string_view assetName) {
    auto t = Assets::Get<ControlTuning>(assetName);
    if (!t) return false;
    // Goes through SetTuning() so that its limits hold for the asset's numbers too.
    SetTuning(*t);
    return true;
}

void DrivingControls::Register(TouchDrivingButton* b) {
    if (std::find(buttons_.begin(), buttons_.end(), b) == buttons_.end()) buttons_.push_back(b);
    // Applied even on a repeated call, so a widget that registers late does not wait for the next
    // SetScheme().
    b->ApplyScheme(scheme_, layout_);
}
void DrivingControls::Unregister(TouchDrivingButton* b) { std::erase(buttons_, b); }
void DrivingControls::Register(TouchSteeringWheel* w) {
    if (std::find(wheels_.begin(), wheels_.end(), w) == wheels_.end()) wheels_.push_back(w);
    w->ApplyScheme(scheme_, layout_);
}
// wheel() returns the front entry, so removing that one hands the steering to the next wheel
// registered.
void DrivingControls::Unregister(TouchSteeringWheel* w) { std::erase(wheels_, w); }

bool DrivingControls::TouchIsFree(const Touch& t) const {
    for (int i = 0; i < claimCount_; ++i)
        if (claims_[static_cast<size_t>(i)].serial == t.serial) return claims_[static_cast<size_t>(i)].free;
    // A finger UpdateClaims() has not seen yet counts as not free.
    return false;
}

void DrivingControls::UpdateClaims() {
    // A finger's owner is decided where it landed and kept until it lifts.
    static_assert(kMaxFingers >= Input::kMaxTouches);
    const Input& in = Input::Get();
    int n = 0;
    for (int i = 0; i < in.touchCount() && n < static_cast<int>(nextClaims_.size()); ++i) {
        const Touch& t = in.GetTouch(i);
        bool known = false, free = false;
        for (int k = 0; k < claimCount_ && !known; ++k)
            if (claims_[static_cast<size_t>(k)].serial == t.serial) known = true, free = claims_[static_cast<size_t>(k)].free;
        if (!known) {
            // Tested where the finger landed, not where it is now, so sliding onto a pedal does
            // not change its owner. Hitting no graphic at all leaves it free.
            const Graphic* hit = UISystem::RaycastAt(t.startPosition);
            free = !hit || hit->gameObject().GetComponentInParent<TouchDrivingButton>() ||
                   hit->gameObject().GetComponentInParent<TouchSteeringWheel>();
        }
        // Written to a second array because claims_ is still being searched. Fingers no longer in
        // the touch list drop out this way.
        nextClaims_[static_cast<size_t>(n++)] = {t.serial, free};
    }
    claims_ = nextClaims_;
    claimCount_ = n;
}

float DrivingControls::RampDigital(float cur, float target, float dt) {
    // Toward the centre (or through it, when the other side is pressed) at the
    // return speed; out toward a pressed side at a speed that grows while the
    // side is held.
    const ControlTuning& t = tuning_;
    // Straight from one side to the other is a driver already at work (a
    // counter-steer): that ramp starts at full speed.
    if (target != 0.f && target == -digitalTarget_)
        digitalHeld_ = t.keySteerRampTime;
    else
        digitalHeld_ = target == 0.f || target != digitalTarget_ ? 0.f : digitalHeld_ + dt;
    // Stored only after the comparisons above, which need last frame's side.
    digitalTarget_ = target;
    const float share = t.keySteerRampTime > 0.f ? std::min(1.f, digitalHeld_ / t.keySteerRampTime) : 1.f;
    // With the defaults a press starts at 4 * 0.25 = 1 unit per second, runs at 2 after a quarter
    // of a second and at 4 from half a second on.
    const float out = t.keySteerSpeed * std::max(t.keySteerStartShare, share) * dt;
    if (target == 0.f || cur * target < 0.f) {
        // Time is not lost at the centre. At 0.05 right with the left side pressed straight after
        // and dt 0.02, the return step of 0.12 reaches 0, so the same frame moves on by 4 * 0.02
        // to -0.08.
        const float centred = MoveTowards(cur, 0.f, t.keyReturnSpeed * dt);
        return target == 0.f || centred != 0.f ? centred : MoveTowards(0.f, target, out);
    }
    return MoveTowards(cur, target, out);
}

void DrivingControls::OnInput() {
    ReadDevices();
    // Passed by reference: what a listener writes is what Current() returns. An override goes
    // through here as well.
    decided.Emit(current_);
}

void DrivingControls::ReadDevices() {
    if (overridden_) {
        lights_ = false;
        current_ = override_;
        // Cleared in the stored copy only, after current_ took them, so the edges last one step
        // while pedals and steering repeat.
        override_.cameraNext = override_.pause = override_.reset = false;
        return;
    }
    // Must run before the widgets are stepped: they are handed *this, and TouchIsFree() answers
    // from these claims.
    UpdateClaims();
    const Input& in = Input::Get();
    const float dt = Time::unscaledDeltaTime();
    const ControlTuning& t = tuning_;
    const InputBindings& keys = bindings_;
    using A = InputAction;

    // Touch: the wheel first, so the finger on it presses no button.
    float wheelSteer = 0.f;
    uint32_t wheelTouch = 0;
    if (TouchSteeringWheel* w = wheel(); w && scheme_ == ControlScheme::SteeringWheel) {
        // Scaled from degrees to -1..1. With the defaults 69.5 degrees gives (69.5 - 4) / (135 -
        // 4) = 0.5.
        wheelSteer = ApplyDeadZone(w->Step(in, *this, dt, t), t.wheelDeadZone, t.wheelMaxAngle);
        wheelTouch = w->touchSerial();
    }
    bool touch[static_cast<size_t>(TouchButton::Count)] = {};
    for (TouchDrivingButton* b : buttons_) {
        b->Evaluate(in, *this, wheelTouch);
        // Several buttons may share a control; one pressed is enough.
        if (b->pressed()) touch[static_cast<size_t>(b->control())] = true;
    }
    auto touched = [&touch](TouchButton b) { return touch[static_cast<size_t>(b)]; };
    const float tiltSteer = scheme_ == ControlScheme::Tilt ? tilt_.Update(in, dt, t) : 0.f;

    // Digital steering ramps; keys, controller buttons and the touch arrows share one ramp.
    auto digital = [&keys, &in](InputAction act) {
        for (SDL_Scancode k : keys.Get(act).keys)
            if (k != SDL_SCANCODE_UNKNOWN && in.GetKey(k)) return true;
        for (const PadInput& p : keys.Get(act).pads)
            if (p.kind == PadInput::Kind::Button && in.GetGamepadButton(static_cast<SDL_GameControllerButton>(p.index)))
                return true;
        return false;
    };
    bool left = digital(A::SteerLeft);
    bool right = digital(A::SteerRight);
    // The arrows count in this scheme only, while the touch pedals further down count in all of
    // them.
    if (scheme_ == ControlScheme::Buttons) {
        left = left || touched(TouchButton::Left);
        right = right || touched(TouchButton::Right);
    }
    // Both sides pressed give a target of 0, so the steering returns to the centre.
    digitalSteer_ = RampDigital(digitalSteer_, static_cast<float>(right) - static_cast<float>(left), dt);
    // Bound axes (the stick by default) steer by how far they are pushed.
    auto axisOnly = [&](InputAction act) {
        float v = 0.f;
        for (const PadInput& p : keys.Get(act).pads) {
            if (!p.bound() || p.kind == PadInput::Kind::Button) continue;
            float a = in.GetGamepadAxis(static_cast<SDL_GameControllerAxis>(p.index));
            // Flipped so that the bound half of the axis is positive; the other half is then cut
            // to 0. A stick at -0.575 bound as AxisMinus gives (0.575 - 0.15) / 0.85 = 0.5.
            if (p.kind == PadInput::Kind::AxisMinus) a = -a;
            v = std::max(v, ApplyDeadZone(std::max(a, 0.f), p.isTrigger() ? t.triggerDeadZone : t.stickDeadZone));
        }
        return v;
    };
    const float stick = axisOnly(A::SteerRight) - axisOnly(A::SteerLeft);

    // The device pushed furthest wins, so a resting stick cannot cancel a key.
    float steer = digitalSteer_;
    // Sources are compared, not added: a key at 0.3 and a stick at -0.6 steer -0.6. A tie keeps
    // the earlier one.
    for (float s : {stick, wheelSteer, tiltSteer})
        if (std::fabs(s) > std::fabs(steer)) steer = s;

    DrivingInput out;
    // Scaled before the clamp: a sensitivity of 2 reaches full lock at half travel, while 0.5
    // never steers past 0.5.
    out.steer = std::clamp(steer * sensitivity_, -1.f, 1.f);
    out.throttle = std::max(keys.Amount(A::Throttle, in, t.stickDeadZone, t.triggerDeadZone),
                            touched(TouchButton::Gas) ? 1.f : 0.f);
    out.brake = std::max(keys.Amount(A::Brake, in, t.stickDeadZone, t.triggerDeadZone),
                         touched(TouchButton::Brake) ? 1.f : 0.f);
    out.handbrake = keys.Held(A::Handbrake, in) || touched(TouchButton::Handbrake);
    out.nitro = keys.Held(A::Nitro, in) || touched(TouchButton::Nitro);
    out.horn = keys.Held(A::Horn, in);
    // Down, not Held: these must fire once per press, or a held key would switch the camera every
    // frame.
    out.cameraNext = keys.Down(A::Camera, in);
    out.pause = keys.Down(A::Pause, in);
    out.reset = keys.Down(A::Reset, in);
    lights_ = keys.Down(A::Lights, in);
    current_ = out;
}

}  // namespace platform
