#include "game/ui/panels/AlertPanel.h"

#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace game {

namespace {
// A persistent manager that removes its late copy takes the copy's panels
// with it; they must not take over from the ones that stay.
bool BeingRemoved(const platform::GameObject& go) {
    for (const platform::Transform* t = &go.transform(); t; t = t->parent())
        if (t->gameObject().pendingDestroy()) return true;
    return false;
}
}  // namespace

TARMAQ_REGISTER_COMPONENT(game::AlertPanel);

void AlertPanel::Reflect(platform::FieldVisitor& v) {
    AnimatedPanel::Reflect(v);
    v.Field("buttonGrid", buttonGrid);
    v.Field("okButton", okButton);
    v.Field("okButtonWithoutCancel", okButtonWithoutCancel);
    v.Field("cancelButton", cancelButton);
    v.Field("headerObject", headerObject);
    v.Field("blocker", blocker);
    v.Field("headerLabel", headerLabel);
    v.Field("textLabel", textLabel);
    v.Field("okTextLabel", okTextLabel);
    v.Field("cancelTextLabel", cancelTextLabel);
}

void AlertPanel::OnCreate() {
    AnimatedPanel::OnCreate();
    if (!BeingRemoved(gameObject())) instance_ = platform::Ref<AlertPanel>(this);
    if (okButton) buttons_.Add(okButton->onClick.Connect([this] { Ok(); }));
    if (okButtonWithoutCancel) buttons_.Add(okButtonWithoutCancel->onClick.Connect([this] { Ok(); }));
    if (cancelButton) buttons_.Add(cancelButton->onClick.Connect([this] { Cancel(); }));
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

void AlertPanel::SetButtons(bool showCancelButton) {
    if (cancelButton) cancelButton->gameObject().SetActive(showCancelButton);
    if (okButton) okButton->gameObject().SetActive(showCancelButton);
    if (okButtonWithoutCancel) okButtonWithoutCancel->gameObject().SetActive(!showCancelButton);
}

void AlertPanel::SetCaptions(const char* ok, const char* cancel) {
    if (okTextLabel) okTextLabel->SetText(ok);
    if (cancelTextLabel) cancelTextLabel->SetText(cancel);
}

void AlertPanel::SetHeader(bool shown, const std::string& header) {
    if (headerObject) headerObject->SetActive(shown);
    if (shown && headerLabel) headerLabel->SetText(header);
}

void AlertPanel::ShowAlert(const std::string& text, Answer onFinish, bool showCancelButton) {
    SetHeader(false, {});
    SetButtons(showCancelButton);
    if (blocker) blocker->SetActive(true);
    SetCaptions("OK", "Cancel");
    Open(text, std::move(onFinish));
}

void AlertPanel::ShowAlert(const std::string& header, const std::string& text, Answer onFinish,
                           bool showCancelButton) {
    SetHeader(true, header);
    SetButtons(showCancelButton);
    SetCaptions("OK", "Cancel");
    Open(text, std::move(onFinish));
}

void AlertPanel::ShowAlertWithShop(const std::string& header, const std::string& text, Answer onFinish,
                                   bool showCancelButton) {
    SetHeader(!header.empty(), header);
    SetButtons(showCancelButton);
    SetCaptions("YES", "NO");
    Open(text, std::move(onFinish));
}

void AlertPanel::Open(const std::string& text, Answer onFinish) {
    ++opens_;
    if (textLabel) textLabel->SetText(text);
    finishCallback = std::move(onFinish);
    AnimatedPanel::Show();
}

void AlertPanel::Ok() { Reply(true); }
void AlertPanel::Cancel() { Reply(false); }

void AlertPanel::Reply(bool yes) {
    const unsigned opensBefore = opens_;
    if (finishCallback) {
        // A copy: the callback may ask again and replace it.
        Answer answer = finishCallback;
        answer(yes);
    }
    if (opens_ != opensBefore) return;  // a new question is up
    if (blocker) blocker->SetActive(false);
    AnimatedPanel::Hide();
}

}  // namespace game
