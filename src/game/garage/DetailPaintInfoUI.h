#pragma once
// The paints tab's detail panel: the chosen paint's price and its use or
// unlock button, for the car whose paints are listed.
#include "game/garage/DetailCarInfoUI.h"

namespace game {

class DetailPaintInfoUI : public DetailCarInfoUI {
    TARMAQ_COMPONENT(DetailPaintInfoUI)
public:
    // The car whose paints are shown; set by the garage before UpdateInfo.
    int CarId = 0;

    void UpdateInfo(const PersistantInfo& infor) override;
    // Called only after a purchase: the paint is owned now.
    void Refresh() override;
};

}  // namespace game
