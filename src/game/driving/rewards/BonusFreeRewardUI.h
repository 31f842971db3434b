#pragma once
// The bonus offer: the pooled free-ride money in a dialog that slides in,
// asks "Yes" or "No", and answers "No" by itself when its countdown runs
// out. Either answer asks for an interstitial ad. One instance lives for the
// whole run; it starts hidden.
#include <functional>
#include <vector>

#include "game/flow/PersistentSingleton.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/panels/Dialog.h"
#include "platform/tween/Tween.h"

namespace platform {
class CanvasGroup;
class GameObject;
class Label;
class RectTransform;
}  // namespace platform

namespace game {

class BonusFreeRewardUI : public PersistentSingleton<BonusFreeRewardUI>, public platform::Dialog {
    TARMAQ_COMPONENT(BonusFreeRewardUI)
public:
    using Callback = Answer;

    static constexpr float kShownY = 0.f;
    static constexpr float kHiddenY = -1000.f;
    static constexpr float kSlideDuration = 0.4f;  // unscaled seconds, in and out

    // Pictures of the one who offers; one of them, at random, is shown in
    // avatarIcon for each offer.
    std::vector<platform::Ref<platform::GameObject>> avatars;
    platform::Ref<platform::GameObject> avatarIcon;
    // Seconds left before the offer answers "No" by itself.
    platform::Ref<platform::Label> notificationTxt;
    float autoAcceptDuration = 5.f;  // scaled seconds
    platform::Ref<platform::RectTransform> animatedPanel;
    // The dialog's header object goes by this name here.
    platform::Ref<platform::GameObject>& header = headerObject;
    // Takes the player's input while the dialog is up.
    platform::Ref<platform::CanvasGroup> blocker;

    // Offers `reward`; `callback` gets the answer. Ignored while the dialog
    // is up, and without a live instance.
    static void Show(int reward, Callback callback, bool showCancelButton);
    void ShowOffer(int reward, Callback callback, bool showCancelButton);

    // The buttons.
    void Ok();
    void Cancel();

    bool isOpen() const;

    void Reflect(platform::FieldVisitor& v) override;

protected:
    void OnSingletonCreate() override;

private:
    void Close(bool yes);

    platform::TweenHandle countdown_;
    // Between an offer and its answer.
    bool asking_ = false;
};

}  // namespace game
