#pragma once
// A car card: ownership is the stored vehicle ownership; it shows the class letter.
#include "game/catalogue/CarInfo.h"
#include "game/garage/ShopItemUI.h"

namespace platform {
class Label;
}

namespace game {

class ShopItemCarUI : public ShopItemUI {
    TARMAQ_COMPONENT(ShopItemCarUI)
public:
    platform::Ref<platform::Label> carTypeTxt;

    void Init(const CarInfo& record) { ShopItemUI::Init(record); }
    bool IsUnlocked() const override;
    void SetIsUnlocked(bool value) override;
    void UpdateGUI() override;
    void UpdateCarType(CarType carType);

    void Reflect(platform::FieldVisitor& v) override;
};

}  // namespace game
