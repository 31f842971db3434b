/*
 * Writes the label and value texts for drift events, while the base class does the showing and
 * fading. It reads the stored record to choose the wording, but saves no record and pays nothing.
 */
#include "game/driving/rewards/DriftRewardUI.h"

#include <cmath>

#include "game/driving/rewards/LabelText.h"
#include "game/progress/GameConstants.h"
#include "game/progress/UserProgress.h"
#include "platform/ui/Label.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::DriftRewardUI);

const FreeRewardRecorderUI::RewardEvent& DriftRewardUI::ListenedEvent() const {
    return GameConstants::PLAYER_DRIFT_REWARD_EVENT;
}

void DriftRewardUI::ShowText(float value, float comparedValue) {
    // Beating the record pays at once ("+"); anything else goes to the pool.
    const bool best = static_cast<float>(UserProgress::BestDriftDistanceRecorder()) < value;
    if (labelTxt) labelTxt->SetText(best ? "BEST DRIFT DISTANCE" : "DRIFT DISTANCE");
    // Both numbers are cut down, not rounded: 57.8 with a comparedValue of 2 gives 57 and 115.
    const int metres = static_cast<int>(std::floor(value));
    const int amount = static_cast<int>(std::floor(value * comparedValue));
    if (best)
        SetLabelText(valueTxt.Get(), "{}M + {}", metres, amount);
    else
        SetLabelText(valueTxt.Get(), "{}M bonus {}", metres, amount);
}

}  // namespace game
