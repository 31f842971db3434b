#pragma once
// The game's modal question: a text, an optional header, OK and Cancel (or
// OK alone), and a callback that gets the answer. It pauses the game while
// it is open and slides in and out on its own clock. One instance lives for
// the whole run.
#include <functional>
#include <string>

#include "game/flow/PersistentSingleton.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Signal.h"
#include "platform/tween/Tween.h"

namespace platform {
class Button;
class CanvasGroup;
class GameObject;
class Label;
class RectTransform;
}  // namespace platform

namespace game {

class YesNoPopup : public PersistentSingleton<YesNoPopup> {
    TARMAQ_COMPONENT(YesNoPopup)
public:
    using Callback = std::function<void(bool)>;

    static constexpr float kShownY = 45.f;
    static constexpr float kHiddenY = 2000.f;
    static constexpr float kSlideInDuration = 0.2f;
    static constexpr float kSlideOutDuration = 0.1f;

    platform::Ref<platform::Button> okButton;
    platform::Ref<platform::Button> okButtonWithoutCancel;  // optional
    platform::Ref<platform::Button> cancelButton;
    platform::Ref<platform::GameObject> headerObject;
    platform::Ref<platform::GameObject> blocker;
    platform::Ref<platform::Label> headerLabel;
    platform::Ref<platform::Label> textLabel;
    platform::Ref<platform::Label> okTextLabel;
    platform::Ref<platform::Label> cancelTextLabel;
    platform::Ref<platform::RectTransform> panel;
    platform::Ref<platform::CanvasGroup> canvasGroup;
    Callback finishCallback;

    // Each does nothing (and never calls back) while no dialog exists.
    // No header, "OK" / "Cancel", blocker on.
    static void Show(const std::string& text, Callback onFinish, bool showCancelButton);
    // With the header, "OK" / "NO", blocker as it was.
    static void Show(const std::string& header, const std::string& text, Callback onFinish, bool showCancelButton);
    // Header unless it is empty, "YES" / "NO"; no slide, no pause, blocker as
    // it was. The panel is put in place and its buttons unlocked at once.
    static void ShowWithShop(const std::string& header, const std::string& text, Callback onFinish,
                             bool showCancelButton);

    // The instance side of the Show calls.
    void ShowDialog(const std::string& text, Callback onFinish, bool showCancelButton);
    void ShowDialog(const std::string& header, const std::string& text, Callback onFinish, bool showCancelButton);
    void ShowDialogWithShop(const std::string& header, const std::string& text, Callback onFinish,
                            bool showCancelButton);

    // The button handlers: unpause, answer, then slide out and close.
    void Ok();
    void Cancel();

    bool isOpen() const;

    void Reflect(platform::FieldVisitor& v) override;
    void OnStart() override;

protected:
    void OnSingletonCreate() override;

private:
    void SetButtons(bool showCancelButton);
    void SetCaptions(const char* ok, const char* cancel);
    void SetHeader(bool shown, const std::string& header);
    void Open(Callback onFinish, bool slideIn);
    void Answer(bool yes);

    platform::TweenHandle slide_;
    // Counts opens, so an answer whose callback opened the dialog again
    // leaves the new question up.
    unsigned opens_ = 0;
    platform::Connections buttons_;
};

}  // namespace game
