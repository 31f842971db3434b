/*
 * Shows reward events as a message that fades out. A subclass can change the event listened to and
 * the texts written; OnReward does the rest in order: write the text, activate the message, set
 * full alpha, then start or restart the fade, whose end calls Hide.
 */
#include "game/driving/rewards/FreeRewardRecorderUI.h"

#include <cmath>
#include <string_view>

#include "game/driving/rewards/LabelText.h"
#include "game/driving/rewards/RewardType.h"
#include "game/progress/GameConstants.h"
#include "platform/bus/Bus.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/UITween.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::FreeRewardRecorderUI);

void FreeRewardRecorderUI::Reflect(platform::FieldVisitor& v) {
    v.Field("messageGO", messageGO);
    v.Field("showDuration", showDuration);
    v.Field("labelTxt", labelTxt);
    v.Field("valueTxt", valueTxt);
}

void FreeRewardRecorderUI::OnCreate() {
    // The longest texts ("BEST DRIFT DISTANCE", "123M + 123") fit from the start.
    if (labelTxt) labelTxt->ReserveText(kTextRoom);
    if (valueTxt) valueTxt->ReserveText(kTextRoom);
    if (!messageGO) return;
    group_ = messageGO->GetComponent<platform::CanvasGroup>();
    if (!group_)
        platform::Log::Error("{} on \"{}\": messageGO \"{}\" has no CanvasGroup to fade", TypeName(),
                             gameObject().name(), messageGO->name());
}

const FreeRewardRecorderUI::RewardEvent& FreeRewardRecorderUI::ListenedEvent() const {
    return GameConstants::PLAYER_SPEED_REWARD_EVENT;
}

void FreeRewardRecorderUI::OnEnable() {
    // ListenedEvent is virtual, so a subclass subscribes to its own event through this same code.
    // The event already settles the kind of reward, which is why the RewardType goes unused.
    reward_ = platform::Bus::Listen(ListenedEvent(), [this](RewardType, float value, float comparedValue) {
        OnReward(value, comparedValue);
    });
}

void FreeRewardRecorderUI::OnDisable() { reward_.Disconnect(); }

void FreeRewardRecorderUI::ShowText(float value, float comparedValue) {
    if (labelTxt) labelTxt->SetText("SPEED CAPTURE");
    // Cuts to tenths without rounding up: 187.69 becomes 187.6.
    const float v = std::floor(value * 10.f) / 10.f;
    if (comparedValue != 0.f)
        SetLabelText(valueTxt.Get(), "{}/{}KMH", v, comparedValue);
    else
        SetLabelText(valueTxt.Get(), "{}KM/H", v);
}

void FreeRewardRecorderUI::OnReward(float value, float comparedValue) {
    ShowText(value, comparedValue);
    if (!messageGO) return;
    messageGO->SetActive(true);
    // Without a CanvasGroup there is no fade, and so no Hide: the message stays up.
    if (!group_) return;
    // A running fade may have left the alpha part way down.
    group_->SetAlpha(1.f);
    // Drifts and jumps send an event every frame: the running fade starts
    // over rather than being made again.
    if (fade_.IsActive()) {
        fade_.Restart();
        return;
    }
    // The fade may finish after this component is gone, so its callback checks a Ref first.
    platform::Ref<FreeRewardRecorderUI> self(this);
    fade_ = platform::UITween::Fade(*group_, 0.f, showDuration).OnComplete([self] {
        if (self) self->Hide();
    });
}

void FreeRewardRecorderUI::Hide() {
    // A missing label is logged as empty text.
    const auto text = [](const platform::Ref<platform::Label>& l) {
        return l ? std::string_view(l->text()) : std::string_view();
    };
    platform::Log::Info("Reward message: {} | {}", text(labelTxt), text(valueTxt));
    if (messageGO) messageGO->SetActive(false);
    if (group_) group_->SetAlpha(1.f);
}

}  // namespace game
