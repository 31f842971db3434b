/*
 * Reads the speed levels from content and publishes the component through the static Instance on
 * creation.
 */
#include "game/missions/SpeedMission.h"

#include "platform/content/FieldVisitor.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::SpeedMission);

void SpeedMission::Reflect(platform::FieldVisitor& v) { v.Field("speedLevels", speedLevels); }

void SpeedMission::OnCreate() { Instance = platform::Ref<SpeedMission>(this); }

}  // namespace game
