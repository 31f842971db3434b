/*
 * Carries a mission zone from the player's car driving in to a failed end. Entering shows an
 * invitation, and its answer reaches OnAnswer, which switches the playing mode and gives the
 * loader two callbacks: the first picks the level, builds the course and places the car, the
 * second plays the banner. When the banner ends, the car gets its control back and the clock
 * starts; its expiry calls FailMission. These steps run later from callbacks, so each tests its
 * Ref to the zone before using it.
 */
#include "game/missions/zones/MissionActivator.h"

#include "game/flow/LevelLoader.h"
#include "game/flow/TimeManager.h"
#include "game/missions/MissionController.h"
#include "game/missions/MissionHud.h"
#include "game/missions/MissionWorker.h"
#include "game/missions/checkers/BaseMissionChecker.h"
#include "game/missions/screens/MissionInvitationUI.h"
#include "game/progress/GameConstants.h"
#include "game/progress/UserProgress.h"
#include "platform/bus/Bus.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/minimap/Minimap.h"
#include "platform/minimap/MinimapIcon.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::MissionActivator);

namespace {

// Looked up on each call and possibly null, so every caller tests it first.
platform::VehicleController* PlayerCar() { return platform::VehicleManager::Get().playerVehicle(); }

}  // namespace

void MissionActivator::Reflect(platform::FieldVisitor& v) {
    v.Field("spawnLocation", spawnLocation);
    v.Field("existLocation", existLocation);
    v.Field("checker", checker);
    v.Field("mission", mission);
    v.Field("canJoinMision", canJoinMision);
}

void MissionActivator::OnCreate() { miniMapEntity = GetComponent<platform::MinimapIcon>(); }

void MissionActivator::OnEnable() {
    // The flag is the inverse of the payload: chase on (true) stops new invitations, chase off
    // allows them again.
    chase_ = platform::Bus::Listen(GameConstants::CHASE_PLAYER_EVENT, [this](bool chased) { canJoinMision = !chased; });
}

// The listener captures a bare this, so it must be cut off before the zone can go away.
void MissionActivator::OnDisable() { chase_.Disconnect(); }

void MissionActivator::HideMiniMapEntity() {
    if (miniMapEntity) miniMapEntity->Hide();
}

void MissionActivator::ShowMiniMapEntity() {
    if (miniMapEntity) miniMapEntity->Show();
}

// ---- the offer ------------------------------------------------------------------

void MissionActivator::OnTriggerEnter(platform::Collider& other) {
    if (!canJoinMision) return;
    // Only the player's car takes missions: its worker sits on the collider's own object.
    MissionWorker* worker = other.gameObject().GetComponent<MissionWorker>();
    if (!worker || !mission) return;
    // The answer comes after this call has returned, when the zone or the car may be gone, so the
    // callback holds Refs instead of bare pointers.
    const platform::Ref<MissionActivator> self(this);
    const platform::Ref<MissionWorker> taker(worker);
    MissionInvitationUI::Show(
        *mission.Get(),
        [self, taker](bool accepted) {
            if (self) self->OnAnswer(accepted, taker.Get());
        },
        true);
    // Time stays slow while the invitation is open; OnAnswer restores it for a yes and a no alike.
    if (TimeManager* time = TimeManager::Instance()) time->DoSlowMotion();
}

void MissionActivator::OnAnswer(bool accepted, MissionWorker* worker) {
    if (accepted && mission) {
        UserProgress::SetPlayingMode(PlayingMode::MissionMode);
        if (worker) worker->Accept(mission.Get());
        const platform::Ref<MissionActivator> self(this);
        // The order matters: the level is chosen first because the course is built from it, and
        // the car is placed last because the course kinds set spawnLocation from their course.
        auto onStart = [self] {
            if (!self) return;
            self->GetMissionLevel();
            self->SetUpEnvironment();
            self->SetPlayerLocation();
        };
        auto onFinish = [self] {
            if (self) self->ShowMissionMessage();
        };
        if (LevelLoader* loader = LevelLoader::Instance()) {
            loader->FakeLoad(onStart, onFinish);
        } else {
            // Without a loading screen both halves still run, in the same order, so an accepted
            // mission starts anyway.
            platform::Log::Error("Mission {}: no LevelLoader for the loading screen; setting up at once", mission->id);
            onStart();
            onFinish();
        }
    }
    if (TimeManager* time = TimeManager::Instance()) time->DoNormalMotion();
}

// ---- set-up ---------------------------------------------------------------------

void MissionActivator::SetUpEnvironment() {
    // The course kinds call this first and then add their own steps, which may undo part of it, as
    // parking does with the minimap.
    platform::Log::Info("Set up environment for Mission");
    if (MissionController* controller = MissionController::staticScript.Get()) controller->HideMissionActivators();
    if (platform::Minimap* map = platform::Minimap::Active()) map->Hide();
    if (MissionHud* hud = MissionHud::Current()) {
        hud->SetControlBtns(true);
        hud->SetQuitMissionButton(true);
        hud->ShowMissionTimer();
    }
}

void MissionActivator::PrepairMission() {
    // GetMissionLevel is not called here, so a restart does not draw a new level; the banner and
    // the clock are not started either.
    SetUpEnvironment();
    SetPlayerLocation();
}

void MissionActivator::SetPlayerLocation() {
    platform::VehicleController* car = PlayerCar();
    platform::Transform* start = spawnLocation.Get();
    if (!car || !start) return;
    // A start at height 0 puts the car at height 1, with the other two coordinates unchanged.
    car->Transport(start->position() + platform::Vec3(0.f, 1.f, 0.f), start->rotation());
    // FailMission switches both of these back on.
    car->SetInvulnerable(false);
    car->SetAutoBalance(false);
}

void MissionActivator::ShowMissionMessage() { PlayStartBanner({}); }

void MissionActivator::PlayStartBanner(std::function<void()> limits) {
    // The car is held still for the banner; the go callback below hands control back.
    if (platform::VehicleController* car = PlayerCar()) car->SetCanControl(false);
    const std::string name = mission ? mission->missionName : std::string();
    const platform::Ref<MissionActivator> self(this);
    auto go = [self, limits] {
        if (!self) return;
        if (platform::VehicleController* car = PlayerCar()) car->SetCanControl(true);
        if (MissionHud* hud = MissionHud::Current())
            hud->StartMissionTimer(kMissionTime, [self] {
                if (self) self->FailMission();
            });
        // ShowMissionMessage passes an empty function for zones with no further limit, and calling
        // an empty std::function throws.
        if (limits) limits();
    };
    // With no HUD there is no banner to wait for, so go runs at once; otherwise the car would stay
    // without control.
    if (MissionHud* hud = MissionHud::Current())
        hud->AnimateStartMissionMessage(name, go);
    else
        go();
}

// ---- the end ----------------------------------------------------------------------

void MissionActivator::FailMission() {
    // The flag stays raised after the failure; parking lowers it again in its set-up.
    if (BaseMissionChecker* c = checker.Get()) c->stopCheck = true;
    platform::Log::Info("Mission {} failed", mission ? mission->id : 0);
    if (MissionHud* hud = MissionHud::Current()) {
        if (mission) hud->ShowFailMission(*mission.Get());
        hud->ShowMissionUIFrame(false);
        // Both limits are cancelled whichever one ran out, so the other cannot fail the same
        // mission again.
        hud->CancelMissionTimer();
        hud->CancelMissionCollision();
    }
    if (platform::VehicleController* car = PlayerCar()) {
        car->SetAutoBalance(true);
        car->SetInvulnerable(true);
        car->SetCanControl(false);
    }
}

}  // namespace game
