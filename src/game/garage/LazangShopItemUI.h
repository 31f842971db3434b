#pragma once
// A rim card: rims are owned per car, so the card knows which car it is for.
#include "game/catalogue/RimInfo.h"
#include "game/garage/ShopItemUI.h"

namespace game {

class LazangShopItemUI : public ShopItemUI {
    TARMAQ_COMPONENT(LazangShopItemUI)
public:
    // The car the rim is for; set before Init.
    int CarId = 0;

    void Init(const RimInfo& record) { ShopItemUI::Init(record); }
    bool IsUnlocked() const override;
    void SetIsUnlocked(bool value) override;
};

}  // namespace game
