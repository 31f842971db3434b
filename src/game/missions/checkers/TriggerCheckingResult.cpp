/*
 * Follows the announced jump score while enabled and compares it with the stored high score when
 * the car enters the trigger.
 */
#include "game/missions/checkers/TriggerCheckingResult.h"

#include "game/missions/checkers/BaseMissionChecker.h"
#include "game/progress/GameConstants.h"
#include "game/progress/UserProgress.h"
#include "platform/bus/Bus.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/Log.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::TriggerCheckingResult);

void TriggerCheckingResult::Reflect(platform::FieldVisitor& v) {
    v.Field("levelId", levelId);
    v.Field("score", score);
}

int TriggerCheckingResult::HighScore() const { return UserProgress::GetJumpMissionHighScore(levelId); }

void TriggerCheckingResult::OnEnable() {
    // The listener captures this object, so the connection is kept for OnDisable to cut.
    scores_ = platform::Bus::Listen(GameConstants::JUMP_MISSION_UPDATE_SCORE, [this](int s) { score = s; });
}

void TriggerCheckingResult::OnDisable() { scores_.Disconnect(); }

void TriggerCheckingResult::OnTriggerEnter(platform::Collider& other) {
    if (!BaseMissionChecker::FindWorker(other)) return;
    // A tie is no improvement: 300 against a stored 300 leaves the record alone. Only a higher
    // score gets past this test.
    if (HighScore() >= score) {
        platform::Log::Info("Show fail panel");
        return;
    }
    UserProgress::SetJumpMissionHighScore(levelId, score);
    platform::Log::Info("Show win panel");
}

}  // namespace game
