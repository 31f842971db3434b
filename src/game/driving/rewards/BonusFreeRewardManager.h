#pragma once
// The bonus pool: free-ride drifts and jumps that beat no record add to it,
// and the HUD offers it to the player every minute. Lives for the whole run
// of the game (not across restarts).
#include "game/flow/PersistentSingleton.h"
#include "platform/content/ComponentRegistry.h"

namespace game {

class BonusFreeRewardManager : public PersistentSingleton<BonusFreeRewardManager> {
    TARMAQ_COMPONENT(BonusFreeRewardManager)
public:
    int bonusReward = 0;

    void AddBonusReward(int amount) { bonusReward += amount; }
    int GetTotalReward() const { return bonusReward; }
    void ClearReward() { bonusReward = 0; }

    void Reflect(platform::FieldVisitor& v) override;
};

}  // namespace game
