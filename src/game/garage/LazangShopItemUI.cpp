/*
 * Stores rim ownership in UserProgress under the pair of CarId and rim id, so CarId must precede
 * Init.
 */
#include "game/garage/LazangShopItemUI.h"

#include "game/progress/UserProgress.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::LazangShopItemUI);

bool LazangShopItemUI::IsUnlocked() const { return UserProgress::GetRimUnlocked(CarId, ID()); }

void LazangShopItemUI::SetIsUnlocked(bool value) { UserProgress::SetRimUnlocked(CarId, ID(), value); }

}  // namespace game
