/*
 * Leaves a car's ownership to its own record and adds the class label to the shared card refresh.
 */
#include "game/garage/ShopItemCarUI.h"

#include "platform/content/FieldVisitor.h"
#include "platform/ui/Label.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::ShopItemCarUI);

void ShopItemCarUI::Reflect(platform::FieldVisitor& v) {
    ShopItemUI::Reflect(v);
    v.Field("carTypeTxt", carTypeTxt);
}

bool ShopItemCarUI::IsUnlocked() const { return info && info->IsUnlocked(); }

void ShopItemCarUI::SetIsUnlocked(bool value) {
    // The card holds its record as const, so the cast is needed to write ownership through it.
    if (info) const_cast<PersistantInfo*>(info)->SetIsUnlocked(value);
}

void ShopItemCarUI::UpdateGUI() {
    ShopItemUI::UpdateGUI();
    // The downcast relies on Init here accepting only a CarInfo.
    if (info) UpdateCarType(static_cast<const CarInfo*>(info)->carType);
}

void ShopItemCarUI::UpdateCarType(CarType carType) {
    if (platform::Label* label = carTypeTxt.Get()) label->SetText(CarInfo::GetCarTypeLabel(carType));
}

}  // namespace game
