#pragma once
// One set of driving controls fed by every device at once: keyboard, game
// controllers and the touch scheme the player chose. The car reads
// Current(); the autopilot and tests can take over with Override().
//
//   keyboard   and controller as bound (InputBindings; the player rebinds
//              them on the settings screen); by default W/Up gas, S/Down
//              brake, A/D or Left/Right steer, Space handbrake, Shift or N
//              nitro, H horn, C camera, Escape or P pause, R reset, L lights,
//              and the triggers, the left stick, A, X/right shoulder, B, Y,
//              Start, Back and the left shoulder on a controller
//   touch      the chosen scheme: buttons, on-screen wheel, or tilt (with
//              the pedal buttons for gas and brake)
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Signal.h"
#include "platform/core/System.h"
#include "platform/input/ControlTuning.h"
#include "platform/input/DrivingInput.h"
#include "platform/input/InputBindings.h"
#include "platform/input/TiltSteering.h"
#include "platform/input/TouchLayout.h"

namespace platform {

class TouchDrivingButton;
struct Touch;
class TouchSteeringWheel;

enum class ControlScheme { Buttons = 0, SteeringWheel = 1, Tilt = 2 };

class DrivingControls : public System {
public:
    // The current world's controls: one of its services (a new world starts
    // from the defaults).
    static DrivingControls& Get();

    // At the input step, once Input has applied this frame's events.
    static constexpr int kOrder = -10;
    DrivingControls();

    // This frame's input (the override while one is set).
    const DrivingInput& Current() const { return current_; }

    ControlScheme scheme() const { return scheme_; }
    void SetScheme(ControlScheme s);
    Signal<ControlScheme> schemeChanged;

    // Multiplies the steering of every scheme and device; above 1 full lock
    // comes sooner.
    float steeringSensitivity() const { return sensitivity_; }
    void SetSteeringSensitivity(float s);
    // The range the settings screen offers for a scheme (x min, y max).
    Vec2 SensitivityRange(ControlScheme s) const;

    // Replaces every device until cleared. The edge flags (camera, pause,
    // reset) of an override count once, on the frame after it is given.
    void Override(const DrivingInput& in);
    void ClearOverride();
    bool overridden() const { return overridden_; }

    const ControlTuning& tuning() const { return tuning_; }
    void SetTuning(const ControlTuning& t);
    // Loads a ControlTuning asset by name; keeps the current tuning on failure.
    bool LoadTuning(std::string_view assetName);

    // The keys and controller inputs of every action, used from the next input step.
    const InputBindings& bindings() const { return bindings_; }
    void SetBindings(const InputBindings& b) { bindings_ = b; }
    // The lights key went down this frame (the player's car switches its lamps: VehicleLamps).
    bool lightsPressed() const { return lights_; }

    // Where the player put the on-screen controls of each scheme; the
    // controls on screen move at once.
    const TouchLayout& touchLayout() const { return layout_; }
    void SetTouchLayout(const TouchLayout& l);

    TiltSteering& tilt() { return tilt_; }
    // The wheel the touch scheme shows, if one is on screen.
    TouchSteeringWheel* wheel() const { return wheels_.empty() ? nullptr : wheels_.front(); }

    void Register(TouchDrivingButton* b);
    void Unregister(TouchDrivingButton* b);
    void Register(TouchSteeringWheel* w);
    void Unregister(TouchSteeringWheel* w);

    // Whether a finger is the driving controls' to read: false when it landed
    // on a UI widget that is not one of theirs.
    bool TouchIsFree(const Touch& t) const;

    void OnInput() override;
    // Raised at the input step with the input just decided, before anything
    // reads it: a recorder notes it, a replay puts the recorded one in its place.
    Signal<DrivingInput&> decided;

private:
    void ReadDevices();
    struct Claim {
        uint32_t serial;  // Touch::serial: an id comes back with the next finger
        bool free;
    };
    void UpdateClaims();
    float RampDigital(float current, float target, float dt);

    ControlScheme scheme_ = ControlScheme::Buttons;
    float sensitivity_ = 1.f;
    ControlTuning tuning_;
    TiltSteering tilt_;
    InputBindings bindings_;
    TouchLayout layout_;
    bool lights_ = false;
    DrivingInput current_;
    DrivingInput override_;
    bool overridden_ = false;
    float digitalSteer_ = 0.f;
    float digitalTarget_ = 0.f;  // the side pressed last frame
    float digitalHeld_ = 0.f;    // seconds it has been held
    std::vector<TouchDrivingButton*> buttons_;
    static constexpr int kMaxFingers = 10;
    std::array<Claim, kMaxFingers> claims_{}, nextClaims_{};
    int claimCount_ = 0;
    std::vector<TouchSteeringWheel*> wheels_;
};

}  // namespace platform
