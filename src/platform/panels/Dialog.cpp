/*
 * Fills in a dialog's parts, passes its answer on and slides its panel. Each part is tested before
 * use, so a template may leave some out. Ask stores the callback and counts the question, and
 * Reply compares that count to tell whether the callback asked again. Both slides share one tween
 * handle, so a new slide replaces the one before.
 */
#include "platform/panels/Dialog.h"

#include <utility>

#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UITween.h"

namespace platform {

void Dialog::ReflectParts(FieldVisitor& v, const char* header) {
    v.Field("okButton", okButton);
    v.Field("okButtonWithoutCancel", okButtonWithoutCancel);
    v.Field("cancelButton", cancelButton);
    v.Field(header, headerObject);
    v.Field("headerLabel", headerLabel);
    v.Field("textLabel", textLabel);
    v.Field("okTextLabel", okTextLabel);
    v.Field("cancelTextLabel", cancelTextLabel);
}

void Dialog::ConnectButtons(std::function<void()> ok, std::function<void()> cancel) {
    // `ok` is copied because two buttons may need it; `cancel` has one user and is moved.
    if (okButton) buttons_.Add(okButton->onClick.Connect(ok));
    if (okButtonWithoutCancel) buttons_.Add(okButtonWithoutCancel->onClick.Connect(ok));
    if (cancelButton) buttons_.Add(cancelButton->onClick.Connect(std::move(cancel)));
}

void Dialog::SetButtons(bool showCancelButton) {
    if (cancelButton) cancelButton->gameObject().SetActive(showCancelButton);
    // The two OK buttons are alternatives: with Cancel shown okButton is used, without it
    // okButtonWithoutCancel.
    if (okButton) okButton->gameObject().SetActive(showCancelButton);
    if (okButtonWithoutCancel) okButtonWithoutCancel->gameObject().SetActive(!showCancelButton);
}

void Dialog::SetCaptions(const char* ok, const char* cancel) {
    if (okTextLabel) okTextLabel->SetText(ok);
    if (cancelTextLabel) cancelTextLabel->SetText(cancel);
}

void Dialog::ShowHeader(bool shown, const std::string* text) {
    if (headerObject) headerObject->SetActive(shown);
    // Null leaves the label's old text in place, while an empty string clears it.
    if (text && headerLabel) headerLabel->SetText(*text);
}

void Dialog::SetText(const std::string& text) {
    if (textLabel) textLabel->SetText(text);
}

void Dialog::SetQuestion(const std::string* header, const std::string& text, const char* ok, const char* cancel,
                         bool showCancelButton) {
    ShowHeader(header != nullptr, header);
    SetButtons(showCancelButton);
    SetCaptions(ok, cancel);
    SetText(text);
}

void Dialog::Ask(Answer onFinish) {
    ++asked_;
    finishCallback = std::move(onFinish);
}

bool Dialog::Reply(bool yes) {
    const unsigned askedBefore = asked_;
    if (finishCallback) {
        // A copy: the callback may ask again and replace it.
        Answer answer = finishCallback;
        answer(yes);
    }
    // If the count was 1 and the callback called Ask, it is now 2 and the result is false, so the
    // caller keeps the dialog open.
    return asked_ == askedBefore;
}

void Dialog::SlideIn(RectTransform* panel, float y, float duration, Ref<CanvasGroup> input) {
    // Stopped first, or a slide out still going could land later and run its `closed` on the new
    // question.
    slide_.Kill();
    if (!panel) {
        if (input) input->SetInteractable(true);
        return;
    }
    slide_ = UITween::AnchorPosY(*panel, y, duration).SetUnscaled().OnComplete([input] {
        if (input) input->SetInteractable(true);
    });
}

void Dialog::SlideOut(RectTransform* panel, float y, float duration, std::function<void()> closed, Ease ease) {
    slide_.Kill();
    if (!panel) {
        if (closed) closed();
        return;
    }
    slide_ = UITween::AnchorPosY(*panel, y, duration).SetUnscaled().SetEase(ease).OnComplete(std::move(closed));
}

}  // namespace platform
