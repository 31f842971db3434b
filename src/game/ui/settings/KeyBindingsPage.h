#pragma once
// The settings screen's KEYS page: a row per driving and menu action with
// a button for its keys and one for its controller input. Pressing one
// waits for the next key (or controller button or axis) and binds it at
// once; a key another action had is taken from it, and the page says so.
// Esc gives up the wait (except for the pause action, which it binds).
// "RESET KEYS" puts every default back. Each change goes on the driving
// controls and into the settings store as it is made.
//
// Rows are children named after the actions ("Rows/throttle/Key",
// "Rows/throttle/Pad", each with a "Caption" label), beside "ResetKeys"
// and the "Notice" label.
#include <array>
#include <optional>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Signal.h"
#include "platform/input/InputBindings.h"

namespace platform {
class Button;
class Label;
}  // namespace platform

namespace game {

class KeyBindingsPage : public platform::Behaviour {
    TARMAQ_COMPONENT(KeyBindingsPage)
public:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Waiting for a press, or took one this frame (so Esc does nothing else).
    bool busy() const;
    // The widgets of an action's row (nothing when the page has no such row).
    platform::Button* keyButton(platform::InputAction a) const;
    platform::Button* padButton(platform::InputAction a) const;
    platform::Button* resetButton() const;

    // What the buttons do.
    void StartCapture(platform::InputAction a, bool pad);
    void ResetKeys();
    void Refresh();

private:
    struct Row {
        platform::Button* key = nullptr;
        platform::Button* pad = nullptr;
        platform::Label* keyCaption = nullptr;
        platform::Label* padCaption = nullptr;
    };
    void Bind(const platform::InputBindings& next, std::optional<platform::InputAction> from, const std::string& what);
    void EndCapture();
    void Say(const std::string& text);

    std::array<Row, platform::kInputActionCount> rows_{};
    platform::Button* reset_ = nullptr;
    platform::Label* notice_ = nullptr;
    std::optional<platform::InputAction> capturing_;
    bool capturingPad_ = false;
    long endedFrame_ = -1;
    platform::Connections buttons_;
};

}  // namespace game
