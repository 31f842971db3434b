#pragma once
// A question on the panel framework: the calling surface and answers of the
// question dialog (a text, an optional header, OK and Cancel or OK alone, a
// callback that gets the answer), opened and closed by the panel's own
// animations. It does not pause the game. The newest one is the instance;
// it lives with its scene (or with the object that holds it).
#include <functional>
#include <string>

#include "platform/panels/AnimatedPanel.h"
#include "platform/panels/Dialog.h"

namespace platform {
class GameObject;
class RectTransform;
}  // namespace platform

namespace game {

class AlertPanel : public platform::AnimatedPanel, public platform::Dialog {
    TARMAQ_COMPONENT(AlertPanel)
public:

    static AlertPanel* instance() { return instance_.Get(); }

    // Besides the dialog's parts.
    platform::Ref<platform::RectTransform> buttonGrid;  // the holder of the buttons
    platform::Ref<platform::GameObject> blocker;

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
    void Open(Answer onFinish);
    void Close(bool yes);

    static inline platform::Ref<AlertPanel> instance_;
};

}  // namespace game
