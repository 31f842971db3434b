#pragma once
// The base of the two mission result screens: the mission's name, reward,
// bonus, total, multiplier and multiplied total, and the three ways out.
// Each way out pays exactly once: Missout the screen's amount on the way to
// the garage, WatchAds the multiplied amount after a rewarded ad, Restart
// the screen's amount as flying cash while the same course is built again.
#include <cstdint>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Signal.h"
#include "platform/tween/Tween.h"

namespace platform {
class Button;
class Label;
class RectTransform;
}  // namespace platform

namespace game {

class Mission;

class MissionResultUI : public platform::Behaviour {
public:
    static constexpr float kSlideDuration = 0.2f;
    static constexpr float kHiddenX = 3000.f;

    platform::Ref<platform::Label> missionTxt;
    platform::Ref<platform::Label> rewardAmountTxt;
    platform::Ref<platform::Label> bounusAmountTxt;
    platform::Ref<platform::Label> totalAmountTxt;
    platform::Ref<platform::Label> multiplyTxt;
    platform::Ref<platform::Label> totalAfterMultiplyTxt;
    platform::Ref<platform::RectTransform> rootTranform;
    // The buttons wired to the ways out (each optional).
    platform::Ref<platform::Button> missoutButton;
    platform::Ref<platform::Button> watchAdsButton;
    platform::Ref<platform::Button> restartButton;
    int32_t rewardAmount = 0;
    int32_t rewardAmountAfterMultiply = 0;

    virtual void Show(Mission& mission);
    virtual void WatchAds();
    virtual void Missout();
    virtual void Restart();
    void Hide();
    void AnimateInScene(std::function<void()> callback);
    void AnimateOutScene(std::function<void()> callback);

    void Reflect(platform::FieldVisitor& v) override;
    void OnCreate() override;

protected:
    virtual void OnReceivedReward();
    // Activates the screen and slides it in; `takeControl` takes the car
    // from the player once it has arrived.
    void Open(bool takeControl);

private:
    platform::Connections buttons_;
    platform::TweenHandle slide_;
};

}  // namespace game
