/*
 * Keeps the running mission and its worker, and finds missions and zones by id in the lists the
 * scene supplies. ResignMission records a mission as taken and CleanMission forgets it; between
 * the two, GetActivator leads from the mission to its zone, which is how the restart button finds
 * the place to put the car.
 */
#include "game/missions/MissionController.h"

#include "game/flow/GameSceneControl.h"
#include "game/missions/zones/MissionActivator.h"
#include "game/missions/MissionWorker.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::MissionController);

void MissionController::OnCreate() {
    staticScript = platform::Ref<MissionController>(this);
    // The driving scene's restart button, in mission mode: back to the start
    // of the running mission's course.
    GameSceneControl::MissionRestart() = [] {
        // The controller is looked up at each press, not captured, so the handler holds no pointer
        // to this object. With no running mission the press does nothing.
        MissionController* controller = staticScript.Get();
        if (MissionActivator* zone = controller ? controller->GetActivator() : nullptr) zone->SetPlayerLocation();
    };
}

void MissionController::OnDestroy() {
    // A controller already replaced in staticScript leaves the handler alone, since it now serves
    // the newer one.
    if (staticScript.Get() == this) GameSceneControl::MissionRestart() = nullptr;
}

void MissionController::Reflect(platform::FieldVisitor& v) {
    v.Field("missionPool", missionPool);
    v.Field("missionActivators", missionActivators);
}

game::MissionWorker* MissionController::MissionWorker() const { return worker_.Get(); }

void MissionController::SetMissionWorker(game::MissionWorker* w) { worker_ = platform::Ref<game::MissionWorker>(w); }

Mission* MissionController::GetMission(int id) const {
    for (const auto& ref : missionPool)
        if (Mission* m = ref.Get(); m && m->id == id) return m;
    return nullptr;
}

MissionActivator* MissionController::GetActivator(int missionId) const {
    for (const auto& ref : missionActivators) {
        MissionActivator* zone = ref.Get();
        if (!zone) continue;
        if (Mission* m = zone->mission.Get(); m && m->id == missionId) return zone;
    }
    return nullptr;
}

// The zone is matched by mission id, not by pointer, so if two zones share an id the earlier in
// the list is returned.
MissionActivator* MissionController::GetActivator() const {
    return activeMission_ ? GetActivator(activeMission_->id) : nullptr;
}

void MissionController::ResignMission(Mission* mission, game::MissionWorker* missionWorker) {
    // Held as a plain pointer without ownership: the mission must stay alive until CleanMission or
    // another call replaces it.
    activeMission_ = mission;
    SetMissionWorker(missionWorker);
}

void MissionController::CleanMission() {
    activeMission_ = nullptr;
    worker_.Reset();
}

// The running mission's own zone is switched off too; empty references are skipped.
void MissionController::HideMissionActivators() {
    for (const auto& ref : missionActivators) {
        MissionActivator* zone = ref.Get();
        if (!zone) continue;
        zone->gameObject().SetActive(false);
        zone->HideMiniMapEntity();
    }
}

void MissionController::ShowMissionActivators() {
    for (const auto& ref : missionActivators) {
        MissionActivator* zone = ref.Get();
        if (!zone) continue;
        zone->gameObject().SetActive(true);
        zone->ShowMiniMapEntity();
    }
}

}  // namespace game
