#include "game/ui/YesNoPopup.h"

#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UITween.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::YesNoPopup);

using platform::Time;

void YesNoPopup::Reflect(platform::FieldVisitor& v) {
    v.Field("okButton", okButton);
    v.Field("okButtonWithoutCancel", okButtonWithoutCancel);
    v.Field("cancelButton", cancelButton);
    v.Field("headerObject", headerObject);
    v.Field("blocker", blocker);
    v.Field("headerLabel", headerLabel);
    v.Field("textLabel", textLabel);
    v.Field("okTextLabel", okTextLabel);
    v.Field("cancelTextLabel", cancelTextLabel);
    v.Field("panel", panel);
    v.Field("canvasGroup", canvasGroup);
}

void YesNoPopup::OnSingletonCreate() {
    if (okButton) buttons_.Add(okButton->onClick.Connect([this] { Ok(); }));
    if (okButtonWithoutCancel) buttons_.Add(okButtonWithoutCancel->onClick.Connect([this] { Ok(); }));
    if (cancelButton) buttons_.Add(cancelButton->onClick.Connect([this] { Cancel(); }));
}

void YesNoPopup::OnStart() {
    // Starts closed, unless someone asked a question before its first frame.
    if (opens_ == 0) gameObject().SetActive(false);
}

bool YesNoPopup::isOpen() const { return gameObject().activeSelf(); }

void YesNoPopup::Show(const std::string& text, Callback onFinish, bool showCancelButton) {
    if (YesNoPopup* p = Instance()) p->ShowDialog(text, std::move(onFinish), showCancelButton);
}

void YesNoPopup::Show(const std::string& header, const std::string& text, Callback onFinish, bool showCancelButton) {
    if (YesNoPopup* p = Instance()) p->ShowDialog(header, text, std::move(onFinish), showCancelButton);
}

void YesNoPopup::ShowWithShop(const std::string& header, const std::string& text, Callback onFinish,
                              bool showCancelButton) {
    if (YesNoPopup* p = Instance()) p->ShowDialogWithShop(header, text, std::move(onFinish), showCancelButton);
}

void YesNoPopup::SetButtons(bool showCancelButton) {
    if (cancelButton) cancelButton->gameObject().SetActive(showCancelButton);
    if (okButton) okButton->gameObject().SetActive(showCancelButton);
    if (okButtonWithoutCancel) okButtonWithoutCancel->gameObject().SetActive(!showCancelButton);
}

void YesNoPopup::SetCaptions(const char* ok, const char* cancel) {
    if (okTextLabel) okTextLabel->SetText(ok);
    if (cancelTextLabel) cancelTextLabel->SetText(cancel);
}

void YesNoPopup::SetHeader(bool shown, const std::string& header) {
    if (headerObject) headerObject->SetActive(shown);
    if (shown && headerLabel) headerLabel->SetText(header);
}

void YesNoPopup::ShowDialog(const std::string& text, Callback onFinish, bool showCancelButton) {
    SetHeader(false, {});
    SetButtons(showCancelButton);
    if (blocker) blocker->SetActive(true);
    SetCaptions("OK", "Cancel");
    if (textLabel) textLabel->SetText(text);
    Open(std::move(onFinish), true);
}

void YesNoPopup::ShowDialog(const std::string& header, const std::string& text, Callback onFinish,
                            bool showCancelButton) {
    SetHeader(true, header);
    SetButtons(showCancelButton);
    SetCaptions("OK", "NO");
    if (textLabel) textLabel->SetText(text);
    Open(std::move(onFinish), true);
}

void YesNoPopup::ShowDialogWithShop(const std::string& header, const std::string& text, Callback onFinish,
                                    bool showCancelButton) {
    SetHeader(!header.empty(), header);
    SetButtons(showCancelButton);
    SetCaptions("YES", "NO");
    if (textLabel) textLabel->SetText(text);
    Open(std::move(onFinish), false);
    // No slide and no pause, but the question must be seen and answered: the
    // panel rests off screen and locked until a slide-in would unlock it, and
    // a close still sliding out would shut this dialog when it lands.
    slide_.Kill();
    if (panel) panel->SetAnchoredPositionY(kShownY);
    if (canvasGroup) canvasGroup->SetInteractable(true);
}

void YesNoPopup::Open(Callback onFinish, bool slideIn) {
    ++opens_;
    gameObject().SetActive(true);
    finishCallback = std::move(onFinish);
    if (!slideIn) return;
    // A close still sliding out would shut the dialog again when it lands.
    slide_.Kill();
    if (panel) {
        platform::Ref<platform::CanvasGroup> group = canvasGroup;
        slide_ = platform::UITween::AnchorPosY(*panel, kShownY, kSlideInDuration).SetUnscaled().OnComplete([group] {
            if (group) group->SetInteractable(true);
        });
    }
    Time::SetTimeScale(0.f);
}

void YesNoPopup::Ok() { Answer(true); }
void YesNoPopup::Cancel() { Answer(false); }

void YesNoPopup::Answer(bool yes) {
    Time::SetTimeScale(1.f);
    const unsigned opensBefore = opens_;
    if (finishCallback) {
        // A copy: the callback may open the dialog again and replace it.
        Callback answer = finishCallback;
        answer(yes);
    }
    if (opens_ != opensBefore) return;  // a new question is up
    if (canvasGroup) canvasGroup->SetInteractable(false);
    slide_.Kill();
    if (!panel) {
        if (blocker) blocker->SetActive(false);
        gameObject().SetActive(false);
        return;
    }
    platform::Ref<YesNoPopup> self(this);
    slide_ = platform::UITween::AnchorPosY(*panel, kHiddenY, kSlideOutDuration)
                 .SetEase(platform::Ease::InExpo)
                 .OnComplete([self] {
                     if (!self) return;
                     if (self->blocker) self->blocker->SetActive(false);
                     self->gameObject().SetActive(false);
                 });
}

}  // namespace game
