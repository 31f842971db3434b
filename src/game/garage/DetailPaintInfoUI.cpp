/*
 * Shows a chosen paint's name and price, with a use or unlock button depending on whether the car
 * in CarId owns it.
 */
#include "game/garage/DetailPaintInfoUI.h"

#include "game/progress/UserProgress.h"
#include "platform/core/Log.h"
#include "platform/ui/Label.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::DetailPaintInfoUI);

// carInfo stays unset, so the inherited upgrade code does nothing here.
void DetailPaintInfoUI::UpdateInfo(const PersistantInfo& infor) {
    platform::Log::Info("User click {}", infor.id);
    UpdateRelateButtonState(UserProgress::GetPaintUnlocked(CarId, infor.id));
    if (platform::Label* l = carNameTxt.Get()) l->SetText(infor.moduleName);
    ShowPrice(infor.price);
}

void DetailPaintInfoUI::Refresh() { UpdateRelateButtonState(true); }

}  // namespace game
