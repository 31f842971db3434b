#include "game/driving/rewards/BonusFreeRewardUI.h"

namespace game {

void BonusFreeRewardUI::Show(int, std::function<void(bool)>, bool) {}

}  // namespace game
