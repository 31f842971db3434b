/*
 * Registers the course root as a component and reads its start positions from content.
 */
#include "game/missions/MissionPlatform.h"

#include "platform/content/FieldVisitor.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::MissionPlatform);

void MissionPlatform::Reflect(platform::FieldVisitor& v) { v.Field("StartPositions", StartPositions); }

}  // namespace game
