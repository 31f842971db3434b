/*
 * Fills the failed-mission screen with halved amounts and stores the halved total in
 * `rewardAmount`, the sum that the inherited Missout and Restart pay.
 */
#include "game/missions/screens/FailMissionUI.h"

#include <charconv>
#include <string_view>

#include "game/missions/Mission.h"
#include "platform/core/Log.h"
#include "platform/ui/Label.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::FailMissionUI);

namespace {

// The longest int32_t, -2147483648, takes 11 characters, so to_chars cannot run out of room.
void WriteInt(const platform::Ref<platform::Label>& label, int32_t value) {
    if (!label) return;
    char text[16];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    label->SetText(std::string_view(text, static_cast<size_t>(end - text)));
}

}  // namespace

void FailMissionUI::Show(Mission& mission) {
    // The zone or checker that failed the mission has already taken the car.
    platform::Log::Info("Mission failed: {} (pays {})", mission.missionName, mission.Total() / 2);
    Open(false);
    if (missionTxt) missionTxt->SetText(mission.missionName);
    // Integer division drops the remainder: a reward of 101 shows 50 and a bonus of 51 shows 25,
    // while a total of 152 shows 76.
    WriteInt(rewardAmountTxt, mission.reward / 2);
    WriteInt(bounusAmountTxt, mission.bonus / 2);
    WriteInt(totalAmountTxt, mission.Total() / 2);
    rewardAmount = mission.Total() / 2;
}

}  // namespace game
