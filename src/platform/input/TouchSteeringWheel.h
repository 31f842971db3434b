#pragma once
// The on-screen steering wheel, on a UI object whose pivot is the wheel's
// hub. A finger that lands on it turns it by following its angle around the
// hub; let go, it springs back. The object turns with it, so its picture
// shows the angle. It shows only with the wheel scheme.
#include <cstdint>
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/input/ControlTuning.h"
#include "platform/input/TouchLayout.h"

namespace platform {

class Input;
class DrivingControls;
class Graphic;
enum class ControlScheme;

class TouchSteeringWheel : public Behaviour {
    TARMAQ_COMPONENT(TouchSteeringWheel)

public:
    void OnEnable() override;
    void OnDisable() override;

    // Follows this frame's touches; returns the wheel angle in degrees (+ clockwise).
    float Step(const Input& in, const DrivingControls& controls, float dt, const ControlTuning& tuning);
    // Lets go at once and stands straight (the scheme changed).
    void Release();
    // Shows it or not for the scheme and puts it where the layout has it for that scheme.
    void ApplyScheme(ControlScheme s, const TouchLayout& layout);

    float angle() const { return angle_; }
    bool held() const { return touchId_ != kNone; }
    int64_t touchId() const { return touchId_; }
    uint32_t touchSerial() const { return held() ? touchSerial_ : 0; }
    bool shown() const { return shown_; }
    // The hub and the reach of the wheel in screen pixels.
    Vec2 CenterPixels() const;
    float RadiusPixels() const;

private:
    static constexpr int64_t kNone = INT64_MIN;
    float AngleAt(Vec2 p) const;
    void ShowAngle();

    float angle_ = 0.f;
    float shownAngle_ = 0.f;
    float lastFingerAngle_ = 0.f;
    int64_t touchId_ = kNone;
    uint32_t touchSerial_ = 0;  // the finger itself: its id may come back on another
    bool shown_ = true;
    AuthoredPlace place_;
    std::vector<Graphic*> graphics_;
};

}  // namespace platform
