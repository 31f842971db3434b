/*
 * Lets the player rebind an action by pressing a button on its row and then the wanted input.
 * OnCreate finds the widgets by name and connects their clicks to StartCapture, which only records
 * what is awaited; Update then polls the input each frame until something arrives. Bind gives the
 * new set to both the live driving controls and the settings store, so the two stay in step, and
 * Refresh redraws the captions from the live set.
 */
#include "game/ui/settings/KeyBindingsPage.h"

#include <string>

#include "game/ui/settings/StoredSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/DrivingControls.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::KeyBindingsPage);

using platform::InputAction;
using platform::InputBindings;

namespace {
// The component on the child at `path`, or null when either the child or the component is missing.
// Callers check the result, so an incomplete page still works with the widgets it has.
template <typename T>
T* Under(const platform::Transform& root, const std::string& path) {
    platform::Transform* t = root.Find(path);
    return t ? t->gameObject().GetComponent<T>() : nullptr;
}
}  // namespace

void KeyBindingsPage::OnCreate() {
    const platform::Transform& root = transform();
    for (int i = 0; i < platform::kInputActionCount; ++i) {
        // An action's number is also its index in rows_, which the button getters and StartCapture
        // rely on.
        const auto a = static_cast<InputAction>(i);
        const std::string row = "Rows/" + std::string(platform::InputActionName(a));
        Row& r = rows_[static_cast<size_t>(i)];
        r.key = Under<platform::Button>(root, row + "/Key");
        r.pad = Under<platform::Button>(root, row + "/Pad");
        r.keyCaption = Under<platform::Label>(root, row + "/Key/Caption");
        r.padCaption = Under<platform::Label>(root, row + "/Pad/Caption");
        if (!r.key || !r.pad) platform::Log::Error("Settings: the keys page has no row for {}", platform::InputActionName(a));
        if (r.key) buttons_.Add(r.key->onClick.Connect([this, a] { StartCapture(a, false); }));
        if (r.pad) buttons_.Add(r.pad->onClick.Connect([this, a] { StartCapture(a, true); }));
    }
    reset_ = Under<platform::Button>(root, "ResetKeys");
    notice_ = Under<platform::Label>(root, "Notice");
    if (reset_) buttons_.Add(reset_->onClick.Connect([this] { ResetKeys(); }));
}

void KeyBindingsPage::OnEnable() {
    capturing_.reset();
    Refresh();
    Say("Press a button, then the key or controller button to use");
}

// Without this, busy() would stay true while the page is hidden, and the pause key, which is
// ignored while the page is busy, would stop working.
void KeyBindingsPage::OnDisable() { capturing_.reset(); }

// The frame in which a capture ended still counts as busy. Otherwise the Esc that gave up the wait
// could also close the settings screen in the same frame, if the pause key is handled after this
// page.
bool KeyBindingsPage::busy() const { return capturing_.has_value() || endedFrame_ == platform::Time::frameCount(); }

platform::Button* KeyBindingsPage::keyButton(InputAction a) const { return rows_[static_cast<size_t>(a)].key; }
platform::Button* KeyBindingsPage::padButton(InputAction a) const { return rows_[static_cast<size_t>(a)].pad; }
platform::Button* KeyBindingsPage::resetButton() const { return reset_; }

void KeyBindingsPage::StartCapture(InputAction a, bool pad) {
    // Redrawn first, so that a row left showing "..." by a capture that was never finished gets
    // its real caption back.
    Refresh();
    capturing_ = a;
    capturingPad_ = pad;
    Row& r = rows_[static_cast<size_t>(a)];
    if (platform::Label* c = pad ? r.padCaption : r.keyCaption) c->SetText("...");
    Say(std::string(pad ? "Press a controller button or push a stick for " : "Press a key for ") +
        std::string(platform::InputActionCaption(a)) + " (Esc gives up)");
}

void KeyBindingsPage::EndCapture() {
    capturing_.reset();
    endedFrame_ = platform::Time::frameCount();
}

void KeyBindingsPage::Update() {
    if (!capturing_) return;
    const platform::Input& in = platform::Input::Get();
    const InputAction a = *capturing_;
    const SDL_Scancode key = in.FirstKeyDown();
    // Esc falls through only when a key for Pause is awaited, and is then bound like any other
    // key. While a controller input is awaited it gives up the wait, even for Pause.
    if (key == SDL_SCANCODE_ESCAPE && (capturingPad_ || a != InputAction::Pause)) {
        EndCapture();
        Refresh();
        Say("Nothing changed");
        return;
    }
    // A copy is edited here; the live bindings change only in Bind.
    InputBindings next = platform::DrivingControls::Get().bindings();
    if (!capturingPad_) {
        // No key went down this frame, so the wait goes on.
        if (key == SDL_SCANCODE_UNKNOWN) return;
        const std::optional<InputAction> from = next.BindKey(a, key);
        Bind(next, from, SDL_GetScancodeName(key));
        return;
    }
    platform::PadInput pad;
    // Buttons are tried before sticks, so a button wins when both arrive in the same frame.
    if (const int b = in.FirstGamepadButtonDown(); b >= 0) {
        pad = platform::PadInput::Button(static_cast<SDL_GameControllerButton>(b));
    } else {
        bool plus = true;
        const SDL_GameControllerAxis axis = in.FirstGamepadAxisPushed(plus);
        if (axis == SDL_CONTROLLER_AXIS_INVALID) return;
        pad = platform::PadInput::Axis(axis, plus);
    }
    const std::optional<InputAction> from = next.BindPad(a, pad);
    Bind(next, from, pad.Name());
}

void KeyBindingsPage::Bind(const InputBindings& next, std::optional<InputAction> from, const std::string& what) {
    // Needs an open capture. The action is copied out before EndCapture empties capturing_.
    const InputAction a = *capturing_;
    EndCapture();
    platform::DrivingControls::Get().SetBindings(next);
    StoredSettings::SetBindings(next);
    Refresh();
    const std::string action(platform::InputActionCaption(a));
    if (from) {
        const std::string old(platform::InputActionCaption(*from));
        Say(what + " is now " + action + "; " + old + " lost it");
        platform::Log::Info("Controls: {} bound to {}, taken from {}", what, platform::InputActionName(a),
                            platform::InputActionName(*from));
    } else {
        Say(what + " is now " + action);
        platform::Log::Info("Controls: {} bound to {}", what, platform::InputActionName(a));
    }
}

void KeyBindingsPage::ResetKeys() {
    // A wait still open is dropped, so the next press is not bound on top of the defaults.
    capturing_.reset();
    platform::DrivingControls::Get().SetBindings(InputBindings::Defaults());
    StoredSettings::SetBindings(InputBindings::Defaults());
    Refresh();
    Say("Every key is back as it first was");
    platform::Log::Info("Controls: the default keys are back");
}

void KeyBindingsPage::Refresh() {
    const InputBindings& b = platform::DrivingControls::Get().bindings();
    for (int i = 0; i < platform::kInputActionCount; ++i) {
        const Row& r = rows_[static_cast<size_t>(i)];
        const auto a = static_cast<InputAction>(i);
        if (r.keyCaption) r.keyCaption->SetText(b.KeysText(a));
        if (r.padCaption) r.padCaption->SetText(b.PadText(a));
    }
}

void KeyBindingsPage::Say(const std::string& text) {
    if (notice_) notice_->SetText(text);
}

}  // namespace game
