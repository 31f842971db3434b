/*
 * Turns an autopilot mode into the matching bot component on the holder. The free ride and park
 * bots take no settings; the others are handed the whole mode, so its choice, plan or mission id
 * travels with it.
 */
#include "Bots.h"

#include "Autopilot.h"
#include "GarageBot.h"
#include "MissionBot.h"
#include "ParkBot.h"
#include "PoliceBot.h"
#include "SettingsBot.h"
#include "ShopBot.h"
#include "TouchBot.h"
#include "platform/core/GameObject.h"

namespace app {

platform::Component* AddBot(platform::GameObject& holder, const AutopilotMode& mode) {
    switch (mode.kind) {
        case AutopilotMode::Kind::FreeRide: return holder.AddComponent<Autopilot>();
        case AutopilotMode::Kind::Mission: return holder.AddComponent<MissionBot>(mode);
        case AutopilotMode::Kind::Police: return holder.AddComponent<PoliceBot>(mode);
        case AutopilotMode::Kind::Garage: return holder.AddComponent<GarageBot>(mode);
        case AutopilotMode::Kind::Shop: return holder.AddComponent<ShopBot>(mode);
        case AutopilotMode::Kind::Park: return holder.AddComponent<ParkBot>();
        case AutopilotMode::Kind::Settings: return holder.AddComponent<SettingsBot>(mode);
        case AutopilotMode::Kind::Touch: return holder.AddComponent<TouchBot>(mode);
        case AutopilotMode::Kind::None: break;
    }
    // The switch has no default, so a Kind added without a case also ends here, with nothing put
    // on the holder.
    return nullptr;
}

}  // namespace app
