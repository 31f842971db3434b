#pragma once
// How the driving controls feel. Defaults suit a phone held in landscape and
// a keyboard; an asset document of this type can override them.
#include "platform/content/Assets.h"
#include "platform/content/FieldVisitor.h"

namespace platform {

struct ControlTuning : Asset {
    TARMAQ_ASSET(ControlTuning)

    // Digital steering (keys, touch arrows) ramps instead of snapping: units of
    // steer per second toward a pressed side, and back toward the centre.
    // The ramp itself speeds up the longer the key is held: it starts at
    // keySteerStartShare of keySteerSpeed and reaches the full speed after
    // keySteerRampTime seconds, so a tap nudges and a hold reaches full lock.
    float keySteerSpeed = 4.f;
    float keyReturnSpeed = 6.f;
    float keySteerStartShare = 0.25f;
    float keySteerRampTime = 0.5f;
    // Stick and trigger travel that counts as rest.
    float stickDeadZone = 0.15f;
    float triggerDeadZone = 0.05f;
    // On-screen wheel: degrees for full lock, spring-back speed, rest zone.
    float wheelMaxAngle = 135.f;
    float wheelReturnSpeed = 540.f;
    float wheelDeadZone = 4.f;
    // Tilt: degrees of roll for full lock, rest zone, smoothing time.
    float tiltMaxAngle = 28.f;
    float tiltDeadZone = 2.5f;
    float tiltSmoothing = 0.08f;
    // Degrees per second the desktop stand-in keys roll the "device".
    float tiltKeySpeed = 90.f;
    // The range the settings screen offers for the wheel's sensitivity.
    float wheelSensitivityMin = 0.5f;
    float wheelSensitivityMax = 1.5f;

    void Reflect(FieldVisitor& v) override {
        v.Field("keySteerSpeed", keySteerSpeed);
        v.Field("keyReturnSpeed", keyReturnSpeed);
        v.Field("keySteerStartShare", keySteerStartShare);
        v.Field("keySteerRampTime", keySteerRampTime);
        v.Field("stickDeadZone", stickDeadZone);
        v.Field("triggerDeadZone", triggerDeadZone);
        v.Field("wheelMaxAngle", wheelMaxAngle);
        v.Field("wheelReturnSpeed", wheelReturnSpeed);
        v.Field("wheelDeadZone", wheelDeadZone);
        v.Field("tiltMaxAngle", tiltMaxAngle);
        v.Field("tiltDeadZone", tiltDeadZone);
        v.Field("tiltSmoothing", tiltSmoothing);
        v.Field("tiltKeySpeed", tiltKeySpeed);
        v.Field("wheelSensitivityMin", wheelSensitivityMin);
        v.Field("wheelSensitivityMax", wheelSensitivityMax);
    }
};

// |v| inside `zone` reads as 0; the rest is stretched back to the full range.
inline float ApplyDeadZone(float v, float zone, float full = 1.f) {
    const float a = v < 0.f ? -v : v;
    if (a <= zone || full <= zone) return 0.f;
    const float out = (a >= full ? 1.f : (a - zone) / (full - zone));
    return v < 0.f ? -out : out;
}

}  // namespace platform
