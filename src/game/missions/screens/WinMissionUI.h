#pragma once
// The mission-won screen: reward, bonus, total, the multiplier and the
// multiplied total, with a button that pays the multiplied total for
// watching a rewarded ad (hidden once that has paid).
#include "game/missions/screens/MissionResultUI.h"

namespace platform {
class GameObject;
}

namespace game {

class WinMissionUI : public MissionResultUI {
    TARMAQ_COMPONENT(WinMissionUI)
public:
    platform::Ref<platform::GameObject> X2Button;

    void Show(Mission& mission) override;
    void Reflect(platform::FieldVisitor& v) override;

protected:
    void OnReceivedReward() override;
};

}  // namespace game
