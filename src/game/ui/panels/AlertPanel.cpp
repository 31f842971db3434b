/*
 * Asks the player a question in an animated panel and hands the yes or no to a callback. The
 * static calls forward to the current instance, which sets the texts, takes the callback and
 * starts the show animation. Either button ends in Close, which gives the answer first and hides
 * the panel only if no new question has come up.
 */
#include "game/ui/panels/AlertPanel.h"

#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::AlertPanel);

void AlertPanel::Reflect(platform::FieldVisitor& v) {
    AnimatedPanel::Reflect(v);
    v.Field("buttonGrid", buttonGrid);
    ReflectParts(v);
    v.Field("blocker", blocker);
}

void AlertPanel::OnCreate() {
    AnimatedPanel::OnCreate();
    // A persistent manager that removes its late copy takes the copy's panels
    // with it; they must not take over from the ones that stay.
    if (!gameObject().pendingDestroyInHierarchy()) instance_ = platform::Ref<AlertPanel>(this);
    // Both buttons meet in Close and differ only in the answer they pass.
    ConnectButtons([this] { Ok(); }, [this] { Cancel(); });
}

void AlertPanel::Show(const std::string& text, Answer onFinish, bool showCancelButton) {
    if (AlertPanel* a = instance()) a->ShowAlert(text, std::move(onFinish), showCancelButton);
}

void AlertPanel::Show(const std::string& header, const std::string& text, Answer onFinish, bool showCancelButton) {
    if (AlertPanel* a = instance()) a->ShowAlert(header, text, std::move(onFinish), showCancelButton);
}

void AlertPanel::ShowWithShop(const std::string& header, const std::string& text, Answer onFinish,
                              bool showCancelButton) {
    if (AlertPanel* a = instance()) a->ShowAlertWithShop(header, text, std::move(onFinish), showCancelButton);
}

void AlertPanel::ShowAlert(const std::string& text, Answer onFinish, bool showCancelButton) {
    SetQuestion(nullptr, text, "OK", "Cancel", showCancelButton);
    if (blocker) blocker->SetActive(true);
    Open(std::move(onFinish));
}

void AlertPanel::ShowAlert(const std::string& header, const std::string& text, Answer onFinish,
                           bool showCancelButton) {
    SetQuestion(&header, text, "OK", "Cancel", showCancelButton);
    Open(std::move(onFinish));
}

void AlertPanel::ShowAlertWithShop(const std::string& header, const std::string& text, Answer onFinish,
                                   bool showCancelButton) {
    // An empty header is passed as null, the same as in the form without a header.
    SetQuestion(header.empty() ? nullptr : &header, text, "YES", "NO", showCancelButton);
    Open(std::move(onFinish));
}

void AlertPanel::Open(Answer onFinish) {
    // The callback is in place before the panel starts to show, so a button press finds it.
    Ask(std::move(onFinish));
    AnimatedPanel::Show();
}

void AlertPanel::Ok() { Close(true); }
void AlertPanel::Cancel() { Close(false); }

void AlertPanel::Close(bool yes) {
    // The callback may itself ask another question; hiding the panel or switching off the blocker
    // after that would take the new question away.
    if (!Reply(yes)) return;  // a new question is up
    if (blocker) blocker->SetActive(false);
    AnimatedPanel::Hide();
}

}  // namespace game
