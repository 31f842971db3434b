#include "game/missions/checkers/HoldMissionChecker.h"

#include "game/missions/MissionHud.h"
#include "game/missions/MissionWorker.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/VehicleController.h"

namespace game {

void HoldMissionChecker::Reflect(platform::FieldVisitor& v) {
    BaseMissionChecker::Reflect(v);
    v.Field("duration", duration);
}

void HoldMissionChecker::OnCreate() { area_ = GetComponent<platform::Collider>(); }

void HoldMissionChecker::OnTriggerEnter(platform::Collider& other) {
    OnEnter();
    MissionWorker* found = FindWorker(other);
    if (!found) return;
    worker = found;
    isWaiting = true;
    isCarOnStage = true;
    elapsedTime = duration;
}

void HoldMissionChecker::OnTriggerStay(platform::Collider& other) {
    if (!FindWorker(other)) return;
    const platform::Collider* area = area_.Get();
    isCarOnStage = area && Inside(other.bounds(), area->bounds());
}

void HoldMissionChecker::OnTriggerExit(platform::Collider& other) {
    if (FindWorker(other)) isCarOnStage = false;
}

void HoldMissionChecker::Update() {
    if (stopCheck || !isWaiting) return;
    if (isCarOnStage)
        elapsedTime -= platform::Time::deltaTime();
    else
        elapsedTime = duration;
    if (elapsedTime > 0.f) return;
    isWaiting = false;
    platform::Log::Info(" Car is on the stage {}", isCarOnStage);
    if (increaseLevel) RaiseLevel();
    MissionWorker* taker = worker.Get();
    CheckMission(taker ? taker->CurrentMission() : nullptr);
}

namespace {

platform::Routine ShowWinLater(Mission* mission) {
    co_await platform::Wait(HoldMissionChecker::kWinScreenDelay);
    if (MissionHud* hud = MissionHud::Current(); hud && mission) hud->ShowWinMission(*mission);
}

}  // namespace

bool HoldMissionChecker::CheckMission(IMission* mission) {
    if (MissionHud* hud = MissionHud::Current()) {
        hud->CancelMissionTimer();
        hud->CancelMissionCollision();
        hud->ShowMissionUIFrame(false);
    }
    if (platform::VehicleController* car = PlayerCar()) car->SetCanControl(false);
    PlayWinFx();
    StartRoutine(ShowWinLater(dynamic_cast<Mission*>(mission)));
    return true;
}

}  // namespace game
