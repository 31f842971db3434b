/*
 * Rewrites the air-time label when the base class passes on a reward event, choosing between
 * record and bonus wording by comparing with the saved best.
 */
#include "game/driving/rewards/InAirRewardUI.h"

#include <cmath>

#include "game/driving/rewards/LabelText.h"
#include "game/progress/GameConstants.h"
#include "game/progress/UserProgress.h"
#include "platform/ui/Label.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::InAirRewardUI);

const FreeRewardRecorderUI::RewardEvent& InAirRewardUI::ListenedEvent() const {
    return GameConstants::PLAYER_IN_AIR_REWARD_EVENT;
}

void InAirRewardUI::ShowText(float value, float comparedValue) {
    // The record is kept in tenths of a second.
    const int tenths = static_cast<int>(std::floor(value * 10.f));
    // The comparison is strict and in whole tenths: against a record of 23, a jump of 2.37 s
    // floors to 23 and stays a bonus.
    const bool best = UserProgress::BestAirTimeRecorder() < tenths;
    if (labelTxt) labelTxt->SetText(best ? "BEST AIR TIME " : "AIR TIME ");
    const int amount = static_cast<int>(value * comparedValue);
    if (best)
        SetLabelText(valueTxt.Get(), "{:.1f}S + {}", tenths / 10.0, amount);
    else
        SetLabelText(valueTxt.Get(), "{:.1f}S bonus {}", tenths / 10.0, amount);
}

}  // namespace game
