/*
 * Registers three checker types that add no behaviour to their base.
 */
#include "game/missions/checkers/MissionCheckerKinds.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::JumpMissionChecker);
TARMAQ_REGISTER_COMPONENT(game::RaceMissionChecker);
TARMAQ_REGISTER_COMPONENT(game::RampMissionChecker);

}  // namespace game
