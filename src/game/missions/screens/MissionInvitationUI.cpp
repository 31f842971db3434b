#include "game/missions/screens/MissionInvitationUI.h"

#include "game/flow/ExtensionMethods.h"
#include "game/missions/Mission.h"
#include "game/services/ManagerAds.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UITween.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::MissionInvitationUI);

void MissionInvitationUI::Reflect(platform::FieldVisitor& v) {
    v.Field("avatars", avatars);
    v.Field("avatarIcon", avatarIcon);
    v.Field("notificationTxt", notificationTxt);
    v.Field("autoAcceptDuration", autoAcceptDuration);
    v.Field("animatedPanel", animatedPanel);
    v.Field("okButton", okButton);
    v.Field("cancelButton", cancelButton);
    v.Field("okButtonWithoutCancel", okButtonWithoutCancel);
    v.Field("headerObject", headerObject);
    v.Field("blocker", blocker);
    v.Field("headerLabel", headerLabel);
    v.Field("textLabel", textLabel);
    v.Field("okTextLabel", okTextLabel);
    v.Field("cancelTextLabel", cancelTextLabel);
}

void MissionInvitationUI::OnSingletonCreate() {
    if (okButton) buttons_.Add(okButton->onClick.Connect([this] { Ok(); }));
    if (okButtonWithoutCancel) buttons_.Add(okButtonWithoutCancel->onClick.Connect([this] { Ok(); }));
    if (cancelButton) buttons_.Add(cancelButton->onClick.Connect([this] { Cancel(); }));
    gameObject().SetActive(false);
}

void MissionInvitationUI::Show(const IMission& mission, Callback onFinish, bool showCancelButton) {
    Show(mission.Description(), std::move(onFinish), showCancelButton);
}

void MissionInvitationUI::Show(const std::string& text, Callback onFinish, bool showCancelButton) {
    if (MissionInvitationUI* ui = Instance()) ui->ShowDialog(text, std::move(onFinish), showCancelButton);
}

void MissionInvitationUI::Show(const std::string& header, const std::string& text, Callback onFinish,
                               bool showCancelButton) {
    if (MissionInvitationUI* ui = Instance()) ui->ShowDialog(header, text, std::move(onFinish), showCancelButton);
}

void MissionInvitationUI::ShowWithShop(const std::string& header, const std::string& text, Callback onFinish,
                                       bool showCancelButton) {
    if (MissionInvitationUI* ui = Instance())
        ui->ShowDialogWithShop(header, text, std::move(onFinish), showCancelButton);
}

bool MissionInvitationUI::IsShowing() {
    const MissionInvitationUI* ui = Instance();
    return ui && ui->gameObject().activeSelf();
}

void MissionInvitationUI::SetButtons(bool showCancelButton) {
    if (okButton) okButton->gameObject().SetActive(showCancelButton);
    if (cancelButton) cancelButton->gameObject().SetActive(showCancelButton);
    if (okButtonWithoutCancel) okButtonWithoutCancel->gameObject().SetActive(!showCancelButton);
}

void MissionInvitationUI::SetCaptions(const char* ok, const char* cancel) {
    if (okTextLabel) okTextLabel->SetText(ok);
    if (cancelTextLabel) cancelTextLabel->SetText(cancel);
}

void MissionInvitationUI::ShowDialog(const std::string& text, Callback onFinish, bool showCancelButton) {
    // One offer at a time: the first keeps its callback.
    if (gameObject().activeSelf()) return;
    gameObject().SetActive(true);
    if (avatarIcon && !avatars.empty())
        avatarIcon->SetColor(avatars[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(avatars.size())))]);
    StartAutoAccept();
    slide_.Kill();
    if (animatedPanel) {
        const platform::Ref<platform::CanvasGroup> group = blocker;
        slide_ = platform::UITween::AnchorPosY(*animatedPanel, kShownY, kSlideDuration).SetUnscaled().OnComplete([group] {
            if (group) group->SetInteractable(true);
        });
    } else if (blocker) {
        blocker->SetInteractable(true);
    }
    if (headerObject) headerObject->SetActive(true);
    SetButtons(showCancelButton);
    SetCaptions("OK", "Cancel");
    if (textLabel) textLabel->SetText(text);
    finishCallback = std::move(onFinish);
}

void MissionInvitationUI::ShowDialog(const std::string& header, const std::string& text, Callback onFinish,
                                     bool showCancelButton) {
    SetButtons(showCancelButton);
    SetCaptions("OK", "Cancel");
    if (headerObject) headerObject->SetActive(true);
    if (headerLabel) headerLabel->SetText(header);
    if (textLabel) textLabel->SetText(text);
    finishCallback = std::move(onFinish);
    gameObject().SetActive(true);
}

void MissionInvitationUI::ShowDialogWithShop(const std::string& header, const std::string& text, Callback onFinish,
                                             bool showCancelButton) {
    SetButtons(showCancelButton);
    SetCaptions("YES", "NO");
    if (headerObject) headerObject->SetActive(!header.empty());
    if (headerLabel) headerLabel->SetText(header);
    if (textLabel) textLabel->SetText(text);
    finishCallback = std::move(onFinish);
    gameObject().SetActive(true);
}

void MissionInvitationUI::Ok() {
    if (ManagerAds* ads = ManagerAds::ins.Get()) ads->ShowInterstitial();
    if (finishCallback) {
        const Callback answer = finishCallback;  // the answer may offer again
        answer(true);
    }
    if (blocker) blocker->SetInteractable(false);
    Hide();
}

void MissionInvitationUI::Cancel() {
    if (finishCallback) {
        const Callback answer = finishCallback;
        answer(false);
    }
    if (blocker) blocker->SetInteractable(false);
    Hide();
}

void MissionInvitationUI::Hide() {
    StopAutoAccept();
    slide_.Kill();
    if (!animatedPanel) {
        gameObject().SetActive(false);
        return;
    }
    const platform::Ref<MissionInvitationUI> self(this);
    slide_ = platform::UITween::AnchorPosY(*animatedPanel, kHiddenY, kSlideDuration).SetUnscaled().OnComplete([self] {
        if (self) self->gameObject().SetActive(false);
    });
}

void MissionInvitationUI::StartAutoAccept() {
    StopAutoAccept();
    const platform::Ref<platform::Label> label = notificationTxt;
    const long from = static_cast<long>(autoAcceptDuration);
    if (label) label->SetText(ExtensionMethods::Grouped(from));
    const platform::Ref<MissionInvitationUI> self(this);
    autoAcceptingTween = platform::Tweens::Counter(from, 0, autoAcceptDuration,
                                                   [label](long n) {
                                                       if (label) label->SetText(ExtensionMethods::Grouped(n));
                                                   })
                             .OnComplete([self] {
                                 if (self) self->Ok();
                             });
}

void MissionInvitationUI::StopAutoAccept() {
    if (!autoAcceptingTween) return;
    autoAcceptingTween.Pause();
    autoAcceptingTween.Kill();
}

}  // namespace game
