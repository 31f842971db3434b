#pragma once
// Jumps: the time in the air so far, in tenths of a second, and what it pays (a
// new best) or adds to the bonus pool.
#include "game/driving/rewards/FreeRewardRecorderUI.h"

namespace game {

class InAirRewardUI : public FreeRewardRecorderUI {
    TARMAQ_COMPONENT(InAirRewardUI)
protected:
    const RewardEvent& ListenedEvent() const override;
    void ShowText(float value, float comparedValue) override;
};

}  // namespace game
