#pragma once
// A paint card: paints are owned per car, so the card knows which car it is
// for. Its picture is a swatch of the paint's first colour.
#include "game/catalogue/PaintInfo.h"
#include "game/garage/ShopItemUI.h"

namespace game {

class PaintShopItemUI : public ShopItemUI {
    TARMAQ_COMPONENT(PaintShopItemUI)
public:
    // The car the paint is for; set before Init.
    int CarId = 0;

    void Init(const PaintInfo& record) { ShopItemUI::Init(record); }
    bool IsUnlocked() const override;
    void SetIsUnlocked(bool value) override;
    platform::Color OwnedTint() const override;
};

}  // namespace game
