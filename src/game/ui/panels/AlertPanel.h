#pragma once
// A question on the panel framework: the calling surface and answers of the
// question dialog (a text, an optional header, OK and Cancel or OK alone, a
// callback that gets the answer), opened and closed by the panel's own
// animations. It does not pause the game. The newest one is the instance;
// it lives with its scene (or with the object that holds it).
#include <functional>
#include <string>

#include "platform/core/Signal.h"
#include "platform/panels/AnimatedPanel.h"

namespace platform {
class Button;
class GameObject;
class Label;
class RectTransform;
}  // namespace platform

namespace game {

class AlertPanel : public platform::AnimatedPanel {
    TARMAQ_COMPONENT(AlertPanel)
public:
    using Answer = std::function<void(bool)>;

    static AlertPanel* instance() { return instance_.Get(); }

    platform::Ref<platform::RectTransform> buttonGrid;  // the holder of the buttons
    platform::Ref<platform::Button> okButton;
    platform::Ref<platform::Button> okButtonWithoutCancel;
    platform::Ref<platform::Button> cancelButton;
    platform::Ref<platform::GameObject> headerObject;
    platform::Ref<platform::GameObject> blocker;
    platform::Ref<platform::Label> headerLabel;
    platform::Ref<platform::Label> textLabel;
    platform::Ref<platform::Label> okTextLabel;
    platform::Ref<platform::Label> cancelTextLabel;
    Answer finishCallback;

    // Each does nothing (and never calls back) while no alert exists.
    // No header, "OK" / "Cancel", blocker on.
    static void Show(const std::string& text, Answer onFinish, bool showCancelButton);
    // With the header, "OK" / "Cancel", blocker as it was.
    static void Show(const std::string& header, const std::string& text, Answer onFinish, bool showCancelButton);
    // Header unless it is empty, "YES" / "NO", blocker as it was.
    static void ShowWithShop(const std::string& header, const std::string& text, Answer onFinish,
                             bool showCancelButton);

    void ShowAlert(const std::string& text, Answer onFinish, bool showCancelButton);
    void ShowAlert(const std::string& header, const std::string& text, Answer onFinish, bool showCancelButton);
    void ShowAlertWithShop(const std::string& header, const std::string& text, Answer onFinish,
                           bool showCancelButton);

    // The button handlers: answer, blocker off, close.
    void Ok();
    void Cancel();

    void Reflect(platform::FieldVisitor& v) override;
    void OnCreate() override;

private:
    void SetButtons(bool showCancelButton);
    void SetCaptions(const char* ok, const char* cancel);
    void SetHeader(bool shown, const std::string& header);
    void Open(const std::string& text, Answer onFinish);
    void Reply(bool yes);

    // Counts opens, so an answer whose callback asks again leaves the new question up.
    unsigned opens_ = 0;
    platform::Connections buttons_;
    static inline platform::Ref<AlertPanel> instance_;
};

}  // namespace game
