/*
 * Fails the mission when the car enters: the timer stops, the car is made invulnerable and loses
 * control, the mission frame is hidden and a routine opens the fail screen after a delay.
 */
#include "game/missions/checkers/TriggerWaitGameOver.h"

#include "game/missions/MissionHud.h"
#include "game/missions/MissionWorker.h"
#include "game/missions/checkers/BaseMissionChecker.h"
#include "platform/core/Routine.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::TriggerWaitGameOver);

namespace {

// Holds a reference to the worker and asks for its mission only after the wait. If the worker or
// its mission is gone by then, or there is no HUD, no screen opens.
platform::Routine ShowFailLater(platform::Ref<MissionWorker> worker) {
    co_await platform::Wait(TriggerWaitGameOver::kFailScreenDelay);
    MissionWorker* w = worker.Get();
    auto* mission = w ? dynamic_cast<Mission*>(w->CurrentMission()) : nullptr;
    if (MissionHud* hud = MissionHud::Current(); hud && mission) hud->ShowFailMission(*mission);
}

}  // namespace

void TriggerWaitGameOver::OnTriggerEnter(platform::Collider& other) {
    MissionWorker* found = BaseMissionChecker::FindWorker(other);
    if (!found) return;
    worker = found;
    if (MissionHud* hud = MissionHud::Current()) hud->CancelMissionTimer();
    if (platform::VehicleController* car = platform::VehicleManager::Get().playerVehicle()) {
        car->SetAutoBalance(true);
        car->SetInvulnerable(true);
        car->SetCanControl(false);
    }
    if (MissionHud* hud = MissionHud::Current()) hud->ShowMissionUIFrame(false);
    StartRoutine(ShowFailLater(worker));
}

}  // namespace game
