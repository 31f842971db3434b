#pragma once
// The rims tab's detail panel: the chosen rim's price and its use or unlock
// button, for the car whose rims are listed.
#include "game/garage/DetailCarInfoUI.h"

namespace game {

class DetailLazangInfoUI : public DetailCarInfoUI {
    TARMAQ_COMPONENT(DetailLazangInfoUI)
public:
    // The car whose rims are shown; set by the garage before UpdateInfo.
    int CarId = 0;

    void UpdateInfo(const PersistantInfo& infor) override;
    // Called only after a purchase: the rim is owned now.
    void Refresh() override;
};

}  // namespace game
