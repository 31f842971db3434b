/*
 * Keeps paint ownership in UserProgress per car and paint, and supplies the tint of an owned card.
 */
#include "game/garage/PaintShopItemUI.h"

#include "game/progress/UserProgress.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::PaintShopItemUI);

bool PaintShopItemUI::IsUnlocked() const { return UserProgress::GetPaintUnlocked(CarId, ID()); }

void PaintShopItemUI::SetIsUnlocked(bool value) { UserProgress::SetPaintUnlocked(CarId, ID(), value); }

platform::Color PaintShopItemUI::OwnedTint() const {
    const auto* paint = static_cast<const PaintInfo*>(info);
    if (!paint || paint->namedColors.empty()) return platform::Color(1.f);
    platform::Color c = paint->namedColors.front().color;
    // Forces the swatch opaque: a first colour of (1, 0, 0, 0.3) gives (1, 0, 0, 1).
    c.w = 1.f;
    return c;
}

}  // namespace game
