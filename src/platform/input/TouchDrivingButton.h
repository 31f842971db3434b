#pragma once
// One on-screen driving button (steer left or right, gas, brake, handbrake,
// nitro) on a UI object: pressed while any finger is on its rect, so one
// hand can steer while the other holds the gas. A finger that the UI gave to
// another widget (a HUD button, a dialog) does not press it. The steering
// arrows show only with the button scheme; the pedals show with every scheme.
#include <cstdint>
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/input/TouchLayout.h"

namespace platform {

class Input;
class DrivingControls;
class Graphic;
class RectTransform;
enum class ControlScheme;

enum class TouchButton { Left, Right, Gas, Brake, Handbrake, Nitro, Count };

class TouchDrivingButton : public Behaviour {
    TARMAQ_COMPONENT(TouchDrivingButton)

public:
    TouchButton control() const { return control_; }
    void SetControl(TouchButton b) { control_ = b; }
    // Multiplies the colour of its pictures while held.
    Color pressedTint{0.7f, 0.7f, 0.7f, 1.f};

    // Authored: "control": "left", "right", "gas", "brake", "handbrake" or "nitro".
    void Reflect(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    bool pressed() const { return pressed_; }
    bool shown() const { return shown_; }
    bool ShownIn(ControlScheme s) const;

    // Called by the driving controls each frame and when the scheme changes.
    void Evaluate(const Input& in, const DrivingControls& controls, uint32_t ignoreSerial);
    // Shows it or not for the scheme and puts it where the layout has it for that scheme.
    void ApplyScheme(ControlScheme s, const TouchLayout& layout);

private:
    void SetPressed(bool on);

    TouchButton control_ = TouchButton::Gas;
    bool pressed_ = false;
    bool shown_ = true;
    AuthoredPlace place_;
    std::vector<Graphic*> graphics_;
};

// The name content uses for a button ("gas"), and back; Count when unknown.
const char* TouchButtonName(TouchButton b);
TouchButton TouchButtonFromName(std::string_view name);

}  // namespace platform
