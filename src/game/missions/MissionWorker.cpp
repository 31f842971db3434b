/*
 * Keeps no mission state of its own; without a live controller, CurrentMission gives null and
 * Accept and Reject do nothing.
 */
#include "game/missions/MissionWorker.h"

#include "game/missions/MissionController.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::MissionWorker);

IMission* MissionWorker::CurrentMission() const {
    MissionController* c = MissionController::staticScript.Get();
    return c ? c->ActiveMission() : nullptr;
}

void MissionWorker::Accept(Mission* mission) {
    if (MissionController* c = MissionController::staticScript.Get()) c->ResignMission(mission, this);
}

// Clears whatever mission is running, whichever one is passed.
void MissionWorker::Reject(Mission*) {
    if (MissionController* c = MissionController::staticScript.Get()) c->CleanMission();
}

}  // namespace game
