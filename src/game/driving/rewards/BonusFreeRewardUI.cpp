/*
 * Runs the bonus dialog from offer to answer. ShowOffer activates the object, starts the
 * countdown, slides the panel in and hands the callback to Ask; a button or the finished countdown
 * then leads to Close, which replies and slides the panel out. asking_ lets one answer through per
 * offer, while the object's active state refuses new offers until the slide-out has ended.
 */
#include "game/driving/rewards/BonusFreeRewardUI.h"

#include <cmath>
#include <utility>

#include "game/driving/rewards/LabelText.h"
#include "game/services/ManagerAds.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::BonusFreeRewardUI);

using platform::Log;
using platform::Ref;

void BonusFreeRewardUI::Reflect(platform::FieldVisitor& v) {
    v.Field("avatars", avatars);
    v.Field("avatarIcon", avatarIcon);
    v.Field("notificationTxt", notificationTxt);
    v.Field("autoAcceptDuration", autoAcceptDuration);
    v.Field("animatedPanel", animatedPanel);
    ReflectParts(v, "header");
    v.Field("blocker", blocker);
}

void BonusFreeRewardUI::OnSingletonCreate() {
    // Wired once for all offers; the object then goes inactive, which isOpen reads as closed.
    ConnectButtons([this] { Ok(); }, [this] { Cancel(); });
    gameObject().SetActive(false);
}

bool BonusFreeRewardUI::isOpen() const { return gameObject().activeSelf(); }

void BonusFreeRewardUI::Show(int reward, Callback callback, bool showCancelButton) {
    if (BonusFreeRewardUI* ui = Instance()) ui->ShowOffer(reward, std::move(callback), showCancelButton);
}

void BonusFreeRewardUI::ShowOffer(int reward, Callback callback, bool showCancelButton) {
    // Still up (or still sliding out): this offer is lost.
    if (isOpen()) return;
    gameObject().SetActive(true);
    asking_ = true;
    Log::Info("Free ride: bonus {} offered", reward);

    if (!avatars.empty()) {
        const int shown = platform::Random::Range(0, static_cast<int>(avatars.size()));
        for (size_t i = 0; i < avatars.size(); ++i)
            if (avatars[i]) avatars[i]->SetActive(static_cast<int>(i) == shown);
    }
    if (avatarIcon) avatarIcon->SetActive(true);

    // Whole seconds left, 5 down to 0, on the game's clock.
    countdown_.Kill();
    // The tween gets its own Ref to the label, so its update never has to reach through `this`.
    const Ref<platform::Label> countdownLabel = notificationTxt;
    // Written before the tween's first update, so the last number of an earlier offer does not
    // linger. Rounding up makes 4.2 seconds left read as 5, and 0 comes only at the very end.
    SetLabelText(countdownLabel.Get(), "{}", static_cast<int>(std::ceil(autoAcceptDuration)));
    Ref<BonusFreeRewardUI> self(this);
    countdown_ = platform::Tweens::To(autoAcceptDuration, 0.f, autoAcceptDuration,
                                      [countdownLabel](float left) {
                                          SetLabelText(countdownLabel.Get(), "{}", static_cast<int>(std::ceil(left)));
                                      })
                     .SetEase(platform::Ease::Linear)
                     .SetTarget(this)
                     .OnComplete([self] {
                         // Running out counts as a "No", even for an offer that hides the Cancel
                         // button.
                         if (self) self->Cancel();
                     });

    SlideIn(animatedPanel.Get(), kShownY, kSlideDuration, blocker);

    ShowHeader(true);
    // This dialog has no OK-alone button: OK shows with or without Cancel.
    if (cancelButton) cancelButton->gameObject().SetActive(showCancelButton);
    if (okButton) okButton->gameObject().SetActive(true);
    SetCaptions("Yes", "No");
    SetLabelText(textLabel.Get(), "{}", reward);
    Ask(std::move(callback));
}

void BonusFreeRewardUI::Ok() { Close(true); }
void BonusFreeRewardUI::Cancel() { Close(false); }

void BonusFreeRewardUI::Close(bool yes) {
    // A second press, or a press after the countdown has answered, stops here. The flag drops
    // before the ad and the reply, so a call back into Close from either of them does nothing.
    if (!asking_) return;
    asking_ = false;
    Log::Info(yes ? "Free ride: bonus answered yes" : "Free ride: bonus answered no");
    // No ad on hand does not hold the answer up.
    if (ManagerAds* ads = ManagerAds::ins.Get()) ads->ShowInterstitial(nullptr);
    // A new offer made by the answer is lost like any other while this one
    // is up, so the dialog always goes.
    Reply(yes);
    if (blocker) blocker->SetInteractable(false);
    countdown_.Kill();
    Ref<BonusFreeRewardUI> self(this);
    // The object stays active until the slide ends, so isOpen holds and new offers are refused for
    // these last 0.4 seconds too.
    SlideOut(animatedPanel.Get(), kHiddenY, kSlideDuration, [self] {
        if (self) self->gameObject().SetActive(false);
    });
}

}  // namespace game
