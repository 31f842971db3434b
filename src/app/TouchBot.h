#pragma once
// A bot for --autopilot touch[:PLAN] that plays a phone player: every press
// is a finger (SDL finger events with finger ids, as a phone sends them),
// several at once, through Input, on the city's on-screen controls and its
// buttons. Each step is a "Touch bot:" log line.
//
//   touch          drives with the button scheme: a finger holds the gas,
//                  another lands on the right arrow while it holds, then a
//                  third lands on the brake and the gas finger lifts (the
//                  steering stays)
//   touch:layout   first opens the settings and the touch layout editor with
//                  fingers, drags the gas up, pinches the brake larger and
//                  drags it to the middle, tries to drag the gas onto the
//                  handbrake (refused), DONE, closes, then presses the old
//                  place of the gas (nothing) and drives as `touch` does
//   touch:edit     the editor's moves, then leaves the editor open
#include <string>

#include "DialogAnswerer.h"
#include "Options.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

namespace platform {
class Component;
class RectTransform;
}  // namespace platform

namespace app {

class TouchBot : public platform::Behaviour {
public:
    explicit TouchBot(const AutopilotMode& mode) : mode_(mode) {}
    void OnStart() override;
    // Closes the service stand-ins' consent form and ads as a player would.
    void Update() override;

private:
    platform::Routine Play();
    platform::Routine EditLayout(bool leaveOpen);
    platform::Routine Drive();
    // A finger's tap at a screen point, for the next frame.
    static void Tap(platform::Vec2 at);
    // A finger that lands, slides to `to` in steps and lifts.
    static void Drag(platform::Vec2 from, platform::Vec2 to);
    // Two fingers about `centre`, spread from one distance to another.
    static void Pinch(platform::Vec2 centre, float fromSpread, float toSpread);
    // A control of the city's HUD (null when there is none).
    static platform::RectTransform* HudControl(const char* name);

    AutopilotMode mode_;
    DialogAnswerer answerer_;
    platform::Vec2 oldGas_{0.f};
    bool edited_ = false;
};

}  // namespace app
