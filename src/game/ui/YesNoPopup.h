#pragma once
// The game's modal question: a text, an optional header, OK and Cancel (or
// OK alone), and a callback that gets the answer. It pauses the game while
// it is open and slides in and out on its own clock. One instance lives for
// the whole run.
#include <functional>
#include <string>

#include "game/flow/PersistentSingleton.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/panels/Dialog.h"

namespace platform {
class CanvasGroup;
class GameObject;
class RectTransform;
}  // namespace platform

namespace game {

class YesNoPopup : public PersistentSingleton<YesNoPopup>, public platform::Dialog {
    TARMAQ_COMPONENT(YesNoPopup)
public:
    using Callback = Answer;

    static constexpr float kShownY = 45.f;
    static constexpr float kHiddenY = 2000.f;
    static constexpr float kSlideInDuration = 0.2f;
    static constexpr float kSlideOutDuration = 0.1f;

    // Besides the dialog's parts (OK alone is optional).
    platform::Ref<platform::GameObject> blocker;
    platform::Ref<platform::RectTransform> panel;
    platform::Ref<platform::CanvasGroup> canvasGroup;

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
    void Open(Callback onFinish, bool slideIn);
    void Close(bool yes);
};

}  // namespace game
