#pragma once
// The on-screen steering wheel: a finger that lands on it turns it by
// following its angle around the centre; let go, it springs back.
// Placement is in screen fractions (centre from the top left; the radius is
// a fraction of the screen height) so the wheel keeps its shape.
#include <cstdint>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/input/ControlTuning.h"

namespace platform {

class Input;

class TouchSteeringWheel : public Behaviour {
    TARMAQ_COMPONENT(TouchSteeringWheel)

public:
    Vec2 center{0.17f, 0.68f};
    float radius = 0.22f;

    void Reflect(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // Follows this frame's touches; returns the wheel angle in degrees (+ clockwise).
    float Step(const Input& in, float dt, const ControlTuning& tuning);
    // Lets go at once and stands straight (the scheme changed).
    void Release();

    float angle() const { return angle_; }
    bool held() const { return touchId_ != kNone; }
    int64_t touchId() const { return touchId_; }
    Vec2 CenterPixels() const;
    float RadiusPixels() const;

private:
    static constexpr int64_t kNone = INT64_MIN;
    float AngleAt(Vec2 p) const;

    float angle_ = 0.f;
    float lastFingerAngle_ = 0.f;
    int64_t touchId_ = kNone;
};

}  // namespace platform
