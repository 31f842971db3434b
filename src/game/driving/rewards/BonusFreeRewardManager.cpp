/*
 * Registers the bonus pool component and exposes its running total as the field "bonusReward".
 */
#include "game/driving/rewards/BonusFreeRewardManager.h"

#include "platform/content/FieldVisitor.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::BonusFreeRewardManager);

void BonusFreeRewardManager::Reflect(platform::FieldVisitor& v) { v.Field("bonusReward", bonusReward); }

}  // namespace game
