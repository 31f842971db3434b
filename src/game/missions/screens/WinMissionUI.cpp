/*
 * Adds `X2Button` to the result screen: Show makes it visible, and OnReceivedReward, reached
 * through the base's WatchAds, hides it after the payment.
 */
#include "game/missions/screens/WinMissionUI.h"

#include "game/missions/Mission.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Label.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::WinMissionUI);

void WinMissionUI::Reflect(platform::FieldVisitor& v) {
    MissionResultUI::Reflect(v);
    v.Field("X2Button", X2Button);
}

void WinMissionUI::Show(Mission& mission) {
    MissionResultUI::Show(mission);
    // Switched on at each showing, since an earlier payment may have left it hidden.
    if (X2Button) X2Button->SetActive(true);
    // The log reads the labels back, so the base Show must have filled them; a missing label
    // appears as "-".
    auto text = [](const platform::Ref<platform::Label>& l) { return l ? l->text() : std::string("-"); };
    platform::Log::Info("Mission won: {} (reward {}, bonus {}, total {}, {}, {})", text(missionTxt),
                        text(rewardAmountTxt), text(bounusAmountTxt), text(totalAmountTxt), text(multiplyTxt),
                        text(totalAfterMultiplyTxt));
}

void WinMissionUI::OnReceivedReward() {
    MissionResultUI::OnReceivedReward();
    if (X2Button) X2Button->SetActive(false);
}

}  // namespace game
