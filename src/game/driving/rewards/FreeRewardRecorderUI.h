#pragma once
// A live free-ride message: a label and a value shown at every reward event,
// held fully visible while the events keep coming and faded out over
// showDuration after the last one. This class shows speed captures;
// DriftRewardUI and InAirRewardUI show drifts and jumps with their own texts.
#include <cstddef>

#include "platform/bus/Event.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Signal.h"
#include "platform/tween/Tween.h"

namespace platform {
class CanvasGroup;
class GameObject;
class Label;
}  // namespace platform

namespace game {

enum class RewardType : int;

class FreeRewardRecorderUI : public platform::Behaviour {
    TARMAQ_COMPONENT(FreeRewardRecorderUI)
public:
    using RewardEvent = platform::Event<RewardType, float, float>;
    static constexpr size_t kTextRoom = 32;  // characters

    // Shown and hidden as a whole; its CanvasGroup fades.
    platform::Ref<platform::GameObject> messageGO;
    float showDuration = 2.f;  // scaled seconds
    platform::Ref<platform::Label> labelTxt;
    platform::Ref<platform::Label> valueTxt;

    void Reflect(platform::FieldVisitor& v) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    // The event this message shows.
    virtual const RewardEvent& ListenedEvent() const;
    // Writes the label and the value for one event.
    virtual void ShowText(float value, float comparedValue);

private:
    void OnReward(float value, float comparedValue);
    void Hide();

    platform::Ref<platform::CanvasGroup> group_;
    platform::TweenHandle fade_;
    platform::Connection reward_;
};

}  // namespace game
