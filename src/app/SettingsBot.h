#pragma once
// A bot for --autopilot settings[:SCHEME] that plays a player changing the
// settings, every touch queued through Input as a person's would come: it
// opens the settings screen with the HUD's (or the garage's) settings
// button, watches the car stand still under the paused screen, drags the
// music slider to 0.3 and the sound slider to 0.6, picks SCHEME (wheel by
// default; buttons, tilt), closes, and in the city steers the car with the
// chosen on-screen controls, then opens the screen again, closes it with
// Esc, opens it with the phone's back key and leaves it open. Each step is
// a "Settings bot:" log line. With settings:SCHEME:alert it ends on the
// display page's reset question, left up on the alert panel.
//
// settings:keys rebinds the throttle to I on the KEYS page (the throttle's
// key button, then the I key), closes the screen and drives with I held;
// settings:keys:drive only drives with I held (after a restart);
// settings:keys:look rebinds and leaves the page open.
#include <SDL2/SDL.h>

#include <string>

#include "DialogAnswerer.h"
#include "Options.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

namespace platform {
class Component;
}

namespace app {

class SettingsBot : public platform::Behaviour {
public:
    explicit SettingsBot(const AutopilotMode& mode) : mode_(mode) {}
    void OnStart() override;
    // Closes the service stand-ins' consent form and ads as a player would.
    void Update() override;

private:
    platform::Routine Play();
    platform::Routine SteerWithWheel();
    platform::Routine SteerWithButton();
    platform::Routine SteerWithTilt();
    platform::Routine DriveWithRebound(bool rebind, bool leaveOpen);
    // A tap (down and up) at a screen point, for the next frame.
    static void Tap(platform::Vec2 at);
    // A key pressed and let go, for the next frame.
    static void PressKey(SDL_Scancode key);
    // The tap point of a widget: `along` (0..1) across its width, halfway up.
    static platform::Vec2 PointOn(const platform::Component& widget, float along = 0.5f);

    AutopilotMode mode_;
    DialogAnswerer answerer_;
};

}  // namespace app
