/*
 * Registers the mission kinds as asset types and reads the extra field of ramp missions.
 */
#include "game/missions/MissionKinds.h"

#include "platform/content/FieldVisitor.h"

namespace game {

TARMAQ_REGISTER_ASSET(game::JumpMission);
TARMAQ_REGISTER_ASSET(game::Parking);
TARMAQ_REGISTER_ASSET(game::Ramping);
TARMAQ_REGISTER_ASSET(game::TrialMission);
TARMAQ_REGISTER_ASSET(game::RacingMission);

void Ramping::Reflect(platform::FieldVisitor& v) {
    // Without the base call, the id, texts and reward would keep their defaults.
    Mission::Reflect(v);
    v.Field("prefixRampingPlatformName", prefixRampingPlatformName);
}

}  // namespace game
