/*
 * Counts down while the car stays in the area and declares the win at zero. The trigger callbacks
 * only record state: entry arms the count, stay measures the car again and exit marks it as gone.
 * Update alone runs the clock, raises the level and calls CheckMission, which clears the HUD,
 * takes control and schedules the win screen. Subclasses supply the inside test, the level and the
 * effect.
 */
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
    // Taken as inside on entry; the next stay callback replaces this with the measured answer.
    isCarOnStage = true;
    elapsedTime = duration;
}

void HoldMissionChecker::OnTriggerStay(platform::Collider& other) {
    MissionWorker* found = FindWorker(other);
    if (!found) return;
    const platform::Collider* area = area_.Get();
    isCarOnStage = area && Inside(CarBounds(*found, other), area->bounds());
}

platform::Bounds HoldMissionChecker::CarBounds(const MissionWorker& worker, const platform::Collider& other) {
    // The whole car, not the one collider that reported: a car whose cabin is
    // in the lot and whose body sticks out of it is not parked.
    parts_.clear();
    worker.gameObject().GetComponentsInChildren<platform::Collider>(parts_);
    // Starting from the reporting collider keeps the box valid even when no part passes the filter
    // below.
    platform::Bounds b = other.bounds();
    platform::Vec3 mn = b.center - b.extents, mx = b.center + b.extents;
    for (const platform::Collider* c : parts_) {
        // Triggers and inactive colliders are not bodywork and would make the car seem larger than
        // it is.
        if (c->isTrigger() || !c->isActiveAndEnabled()) continue;
        const platform::Bounds cb = c->bounds();
        mn = glm::min(mn, cb.center - cb.extents);
        mx = glm::max(mx, cb.center + cb.extents);
    }
    return platform::Bounds::FromMinMax(mn, mx);
}

void HoldMissionChecker::OnTriggerExit(platform::Collider& other) {
    if (FindWorker(other)) isCarOnStage = false;
}

void HoldMissionChecker::Update() {
    if (stopCheck || !isWaiting) return;
    // With a duration of 4, three seconds inside leave 1; a single frame outside puts it back to
    // 4.
    if (isCarOnStage)
        elapsedTime -= platform::Time::deltaTime();
    else
        elapsedTime = duration;
    if (elapsedTime > 0.f) return;
    // Disarmed before the win is handled, so the next frame cannot win again.
    isWaiting = false;
    platform::Log::Info(" Car is on the stage {}", isCarOnStage);
    if (increaseLevel) RaiseLevel();
    MissionWorker* taker = worker.Get();
    CheckMission(taker ? taker->CurrentMission() : nullptr);
}

namespace {

// The HUD is looked up after the wait, so the screen opens on whichever HUD is current then, or
// not at all.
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
    // A null mission, or one that is not a Mission, becomes null here: the win still counts but no
    // screen opens.
    StartRoutine(ShowWinLater(dynamic_cast<Mission*>(mission)));
    return true;
}

}  // namespace game
