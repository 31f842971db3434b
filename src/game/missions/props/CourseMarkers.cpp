/*
 * Registers the marker types and the two renamed prop switches, so that courses can carry them as
 * components.
 */
#include "game/missions/props/CourseMarkers.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::Checkpoint);
TARMAQ_REGISTER_COMPONENT(game::CheckpointList);
TARMAQ_REGISTER_COMPONENT(game::QuestMap);
TARMAQ_REGISTER_COMPONENT(game::ResultQuestTrigger);
TARMAQ_REGISTER_COMPONENT(game::TriggerActiveRigid);
TARMAQ_REGISTER_COMPONENT(game::TriggerActiveRigidDeActive);

}  // namespace game
