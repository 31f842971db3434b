/*
 * Shows one shared question panel and passes the player's yes or no to the caller's callback. The
 * static Show calls forward to the instance, whose dialog methods fill in the texts and then call
 * Open to activate the object, hand the callback to Ask and slide the panel in. Buttons and
 * countdown end in Ok or Cancel, and Close delivers the answer before the panel slides out. The
 * object's active state doubles as the "offer is up" flag, so it is cleared only when that slide
 * has ended.
 */
#include "game/missions/screens/MissionInvitationUI.h"

#include "game/flow/ExtensionMethods.h"
#include "game/missions/Mission.h"
#include "game/services/ManagerAds.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::MissionInvitationUI);

void MissionInvitationUI::Reflect(platform::FieldVisitor& v) {
    v.Field("avatars", avatars);
    v.Field("avatarIcon", avatarIcon);
    v.Field("notificationTxt", notificationTxt);
    v.Field("autoAcceptDuration", autoAcceptDuration);
    v.Field("animatedPanel", animatedPanel);
    ReflectParts(v);
    v.Field("blocker", blocker);
}

void MissionInvitationUI::OnSingletonCreate() {
    // The buttons are connected once for the life of the instance, whichever kind of question is
    // shown later.
    ConnectButtons([this] { Ok(); }, [this] { Cancel(); });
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

void MissionInvitationUI::ShowDialog(const std::string& text, Callback onFinish, bool showCancelButton) {
    // One offer at a time: the first keeps its callback.
    if (gameObject().activeSelf()) return;
    // This relies on Range excluding its upper bound: three avatars need an index from 0 to 2.
    if (avatarIcon && !avatars.empty())
        avatarIcon->SetColor(avatars[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(avatars.size())))]);
    // Of the three dialog methods only this one starts the countdown.
    StartAutoAccept();
    // The header keeps the text it has.
    ShowHeader(true);
    SetButtons(showCancelButton);
    SetCaptions("OK", "Cancel");
    SetText(text);
    Open(std::move(onFinish));
}

void MissionInvitationUI::ShowDialog(const std::string& header, const std::string& text, Callback onFinish,
                                     bool showCancelButton) {
    SetQuestion(&header, text, "OK", "Cancel", showCancelButton);
    Open(std::move(onFinish));
}

void MissionInvitationUI::ShowDialogWithShop(const std::string& header, const std::string& text, Callback onFinish,
                                             bool showCancelButton) {
    // An empty header goes on as null here, whereas ShowDialog passes its header on even when it
    // is empty.
    SetQuestion(header.empty() ? nullptr : &header, text, "YES", "NO", showCancelButton);
    Open(std::move(onFinish));
}

void MissionInvitationUI::Open(Callback onFinish) {
    gameObject().SetActive(true);
    Ask(std::move(onFinish));
    SlideIn(animatedPanel.Get(), kShownY, kSlideDuration, blocker);
}

// The countdown ends here too, so an offer that accepts itself also asks for the ad.
void MissionInvitationUI::Ok() {
    if (ManagerAds* ads = ManagerAds::ins.Get()) ads->ShowInterstitial();
    Close(true);
}

void MissionInvitationUI::Cancel() { Close(false); }

// Reply comes first because the callback may ask a new question on this same panel. In that case
// it returns false, and the panel, blocker and countdown are left alone; sliding out would hide
// the new question.
void MissionInvitationUI::Close(bool yes) {
    if (!Reply(yes)) return;  // the answer asked again
    // Input is switched off for the slide out, since the object stays active until the slide ends.
    if (blocker) blocker->SetInteractable(false);
    StopAutoAccept();
    const platform::Ref<MissionInvitationUI> self(this);
    SlideOut(animatedPanel.Get(), kHiddenY, kSlideDuration, [self] {
        if (self) self->gameObject().SetActive(false);
    });
}

// Counts from the whole part of autoAcceptDuration down to 0 and then accepts. The fraction is cut
// from the display only: 5.5 starts at 5 but still takes 5.5 s. A countdown that is still running
// is stopped first, so it cannot accept the new offer early.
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

// Does nothing without a countdown, so Close can call it for questions that never started one.
void MissionInvitationUI::StopAutoAccept() {
    if (!autoAcceptingTween) return;
    autoAcceptingTween.Pause();
    autoAcceptingTween.Kill();
}

}  // namespace game
