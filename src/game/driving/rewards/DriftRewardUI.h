#pragma once
// Drifts: the distance so far, and what it pays (a new best) or adds to the bonus pool.
#include "game/driving/rewards/FreeRewardRecorderUI.h"

namespace game {

class DriftRewardUI : public FreeRewardRecorderUI {
    TARMAQ_COMPONENT(DriftRewardUI)
protected:
    const RewardEvent& ListenedEvent() const override;
    void ShowText(float value, float comparedValue) override;
};

}  // namespace game
