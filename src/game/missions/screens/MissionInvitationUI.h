#pragma once
// The mission offer: a panel slides up with the mission giver's face, the
// mission's text and OK / Cancel. Left alone it accepts itself after
// autoAcceptDuration seconds of game time, so the slow motion of the offer
// stretches the wait. One instance lives for the whole run; only one offer
// can be up at a time (later offers are dropped while it shows).
#include <functional>
#include <string>
#include <vector>

#include "game/flow/PersistentSingleton.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Math.h"
#include "platform/panels/Dialog.h"
#include "platform/tween/Tween.h"

namespace platform {
class CanvasGroup;
class Image;
class Label;
class RectTransform;
}  // namespace platform

namespace game {

class IMission;

class MissionInvitationUI : public PersistentSingleton<MissionInvitationUI>, public platform::Dialog {
    TARMAQ_COMPONENT(MissionInvitationUI)
public:
    using Callback = Answer;

    static constexpr float kSlideDuration = 0.4f;  // s of real time
    static constexpr float kShownY = 0.f;
    static constexpr float kHiddenY = -1000.f;

    // Faces of the mission giver (tints of the avatar picture); one is
    // picked at random for each offer.
    std::vector<platform::Color> avatars;
    platform::Ref<platform::Image> avatarIcon;
    platform::Ref<platform::Label> notificationTxt;
    float autoAcceptDuration = 5.f;
    platform::TweenHandle autoAcceptingTween;
    // Besides the dialog's parts (OK alone is optional).
    platform::Ref<platform::RectTransform> animatedPanel;
    platform::Ref<platform::CanvasGroup> blocker;

    // Each does nothing while no instance exists (the callback never runs).
    static void Show(const IMission& mission, Callback onFinish, bool showCancelButton);
    static void Show(const std::string& text, Callback onFinish, bool showCancelButton);
    static void Show(const std::string& header, const std::string& text, Callback onFinish, bool showCancelButton);
    static void ShowWithShop(const std::string& header, const std::string& text, Callback onFinish,
                             bool showCancelButton);

    // An offer is up (sliding in, shown or sliding out).
    static bool IsShowing();

    // The instance side of the Show calls.
    void ShowDialog(const std::string& text, Callback onFinish, bool showCancelButton);
    void ShowDialog(const std::string& header, const std::string& text, Callback onFinish, bool showCancelButton);
    void ShowDialogWithShop(const std::string& header, const std::string& text, Callback onFinish,
                            bool showCancelButton);

    // The buttons. OK also asks for an interstitial ad, without waiting for it.
    void Ok();
    void Cancel();

    void Reflect(platform::FieldVisitor& v) override;

protected:
    void OnSingletonCreate() override;

private:
    void Open(Callback onFinish);
    void Close(bool yes);
    void StartAutoAccept();
    void StopAutoAccept();
};

}  // namespace game
