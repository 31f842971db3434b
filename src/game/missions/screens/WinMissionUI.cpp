#include "game/missions/screens/WinMissionUI.h"

#include "game/missions/Mission.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::WinMissionUI);

void WinMissionUI::Reflect(platform::FieldVisitor& v) {
    MissionResultUI::Reflect(v);
    v.Field("X2Button", X2Button);
}

void WinMissionUI::Show(Mission& mission) {
    platform::Log::Info("Mission won: {} (reward {}, bonus {}, total {}, X{}, {})", mission.missionName, mission.reward,
                        mission.bonus, mission.Total(), mission.multiply, mission.AfterTotal());
    MissionResultUI::Show(mission);
    if (X2Button) X2Button->SetActive(true);
}

void WinMissionUI::OnReceivedReward() {
    MissionResultUI::OnReceivedReward();
    if (X2Button) X2Button->SetActive(false);
}

}  // namespace game
