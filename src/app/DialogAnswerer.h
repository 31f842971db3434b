#pragma once
// The bot's hand on the screen: when a question waits for a player it
// presses "Yes", when the wrecked-car dialog is up it presses its free
// repair (or the button named in repairButton), when the service stand-ins
// wait for one (not headless) it
// accepts their consent form and closes their full-screen ads. Every press
// is a pointer press and release queued through Input at the button's
// place on screen, the way a person's click comes in, so it reaches the
// button only if a person's would.
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace platform {
class Button;
class Component;
class GameObject;
class Label;
}  // namespace platform

namespace app {

class DialogAnswerer {
public:
    DialogAnswerer() {
        buttons_.reserve(256);
        labels_.reserve(16);
    }
    // Seconds between looks at the screen, and after a press before the next.
    static constexpr float kScanInterval = 0.25f;
    static constexpr float kPressInterval = 0.5f;
    // Seconds a full-screen ad stays up before the bot closes it.
    static constexpr float kAdWatch = 6.f;

    // The wrecked-car dialog's button the bot presses: its object's name and caption.
    std::string_view repairButton = "FreeRepair";
    std::string_view repairCaption = "FREE REPAIR";

    // One frame of `unscaledDt` seconds. True while the stand-ins' overlay
    // holds the game up (the drive waits); a question does not.
    bool Update(float unscaledDt);

    // The active, interactable button captioned `caption` (any case), or
    // named `objectName`, under an active canvas, that a press at its
    // centre would reach; null when there is none. An empty caption matches
    // by name only.
    platform::Button* FindButton(std::string_view caption, std::string_view objectName);

    // A press and release at the centre of a widget (a button, a toggle, a
    // card), queued as a person's.
    void Press(const platform::Component& widget);
    // A press at the widget's centre would land on it: it is on screen and
    // nothing is drawn over it.
    static bool Reachable(const platform::Component& widget);
    // Presses the button FindButton finds, unless a press went in less than
    // kPressInterval ago; true when it pressed.
    bool PressButton(std::string_view caption, std::string_view objectName);

private:
    bool AnswerOverlay(float unscaledDt);
    platform::Button* FindButtonUnder(platform::GameObject& root, std::string_view caption,
                                      std::string_view objectName);
    void Press(const platform::Vec2& at);

    float sinceScan_ = kScanInterval;
    float sincePress_ = kPressInterval;
    float adShown_ = 0.f;
    std::vector<platform::Button*> buttons_;
    std::vector<platform::Label*> labels_;
};

}  // namespace app
