#pragma once
// The on-screen driving buttons: steer left and right, gas, brake, handbrake
// and nitro. A button is pressed while any finger is on it, so one hand can
// steer while the other holds the gas. With the wheel or tilt scheme only the
// pedals count. Areas are screen fractions: x, y of the top-left corner, width, height.
#include <array>
#include <cstdint>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class Input;

enum class TouchButton { Left, Right, Gas, Brake, Handbrake, Nitro, Count };

struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

class TouchDrivingButtons : public Behaviour {
    TARMAQ_COMPONENT(TouchDrivingButtons)

public:
    std::array<Vec4, static_cast<size_t>(TouchButton::Count)> areas{{
        {0.02f, 0.66f, 0.11f, 0.30f},  // left
        {0.15f, 0.66f, 0.11f, 0.30f},  // right
        {0.87f, 0.58f, 0.11f, 0.38f},  // gas
        {0.74f, 0.70f, 0.11f, 0.26f},  // brake
        {0.74f, 0.40f, 0.11f, 0.26f},  // handbrake
        {0.87f, 0.26f, 0.11f, 0.28f},  // nitro
    }};

    void Reflect(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // Reads this frame's touches; `ignoreTouch` is a finger the wheel already holds.
    void Evaluate(const Input& in, int64_t ignoreTouch);
    bool pressed(TouchButton b) const { return pressed_[static_cast<size_t>(b)]; }
    ScreenRect RectOf(TouchButton b) const;

private:
    std::array<bool, static_cast<size_t>(TouchButton::Count)> pressed_{};
};

}  // namespace platform
