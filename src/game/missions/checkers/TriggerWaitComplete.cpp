/*
 * Starts a fixed wait when the car enters and decides once, when the wait ends. Entry stops the
 * mission timer and takes control from the car; Update then runs the clock, and the trigger exit
 * only clears isCarOnStage. A win may raise the ramp level before CheckMission hides the mission
 * frame and opens the win screen.
 */
#include "game/missions/checkers/TriggerWaitComplete.h"

#include "game/missions/MissionHud.h"
#include "game/missions/MissionWorker.h"
#include "game/progress/UserProgress.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::TriggerWaitComplete);

void TriggerWaitComplete::Reflect(platform::FieldVisitor& v) {
    BaseMissionChecker::Reflect(v);
    v.Field("duration", duration);
}

void TriggerWaitComplete::OnTriggerEnter(platform::Collider& other) {
    MissionWorker* found = FindWorker(other);
    if (!found) return;
    worker = found;
    elapsedTime = duration;
    isWaiting = true;
    isCarOnStage = true;
    if (MissionHud* hud = MissionHud::Current()) hud->CancelMissionTimer();
    TakeCar(false);
}

void TriggerWaitComplete::OnTriggerExit(platform::Collider& other) {
    if (FindWorker(other)) isCarOnStage = false;
}

void TriggerWaitComplete::Update() {
    if (stopCheck || !isWaiting) return;
    // Runs down whether or not the car is inside, unlike the hold checkers, whose count restarts.
    elapsedTime -= platform::Time::deltaTime();
    if (elapsedTime > 0.f) return;
    // Cleared before the inside test, so a car that has left also ends the wait; a new entry
    // starts a full one.
    isWaiting = false;
    if (!isCarOnStage) return;
    platform::Log::Info(" Car is on the stage {}", isCarOnStage);
    MissionWorker* taker = worker.Get();
    IMission* running = taker ? taker->CurrentMission() : nullptr;
    // The cast gives null when no mission is running, and then no level is raised.
    if (auto* m = dynamic_cast<Mission*>(running); increaseLevel && m && m->id == 1)
        UserProgress::SetRampingMissionLevel(UserProgress::RampingMissionLevel() + 1);
    CheckMission(running);
}

bool TriggerWaitComplete::CheckMission(IMission* mission) {
    if (MissionHud* hud = MissionHud::Current()) {
        hud->ShowMissionUIFrame(false);
        if (auto* m = dynamic_cast<Mission*>(mission)) hud->ShowWinMission(*m);
    }
    return true;
}

}  // namespace game
