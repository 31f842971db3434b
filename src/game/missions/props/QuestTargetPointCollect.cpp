/*
 * Passes a fixed score to whoever listens on the bus when BaseMissionChecker accepts the collider
 * that entered. It adds nothing up itself, so keeping a total is left to the listeners.
 */
#include "game/missions/props/QuestTargetPointCollect.h"

#include "game/missions/checkers/BaseMissionChecker.h"
#include "game/progress/GameConstants.h"
#include "platform/bus/Bus.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::QuestTargetPointCollect);

void QuestTargetPointCollect::Reflect(platform::FieldVisitor& v) { v.Field("score", score); }

void QuestTargetPointCollect::OnTriggerEnter(platform::Collider& other) {
    if (!BaseMissionChecker::FindWorker(other)) return;
    platform::Log::Info("Jump target {}: score {}", gameObject().name(), score);
    platform::Bus::Broadcast(GameConstants::JUMP_MISSION_UPDATE_SCORE, static_cast<int>(score));
}

}  // namespace game
