/*
 * Registers the speed level as an asset type and names its fields for content loading.
 */
#include "game/missions/SpeedCaptureMission.h"

#include "platform/content/FieldVisitor.h"

namespace game {

TARMAQ_REGISTER_ASSET(game::SpeedCaptureMission);

void SpeedCaptureMission::Reflect(platform::FieldVisitor& v) {
    v.Field("level", level);
    v.Field("targetSpeed", targetSpeed);
    v.Field("rewardedCash", rewardedCash);
}

}  // namespace game
