/*
 * Restarts play or swaps the player's car. A click on the restart button leads to RestartScene,
 * which branches on the playing mode: mission mode calls the function held by MissionRestart, any
 * other mode reloads the scene through LevelLoader. Spawn stands apart from that path and relies
 * on VehicleSpawner to make the new car.
 */
#include "game/flow/GameSceneControl.h"

#include "game/flow/LevelLoader.h"
#include "game/flow/VehicleSpawner.h"
#include "game/progress/UserProgress.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::GameSceneControl);

void GameSceneControl::Reflect(platform::FieldVisitor& v) { v.Field("restartBttn", restartBttn); }

void GameSceneControl::OnCreate() {
    if (restartBttn) restartClick_ = restartBttn->onClick.Connect([this] { RestartScene(); });
}

// Returned by reference so that the installer can assign to it; it is empty until then, which
// RestartScene checks before calling.
std::function<void()>& GameSceneControl::MissionRestart() {
    static std::function<void()> restart;
    return restart;
}

void GameSceneControl::RestartScene() {
    if (UserProgress::PlayingMode() == PlayingMode::MissionMode) {
        if (auto& restart = MissionRestart())
            restart();
        else
            platform::Log::Error("Restart in mission mode: no mission controller to restart the mission");
        return;
    }
    LevelLoader* loader = LevelLoader::Instance();
    if (!loader) {
        platform::Log::Error("Restart: no LevelLoader in this scene; cannot reload {}", LevelLoader::GAME_SCENE);
        return;
    }
    loader->LoadLevel(LevelLoader::GAME_SCENE);
}

void GameSceneControl::Spawn() {
    auto& vm = platform::VehicleManager::Get();
    platform::VehicleController* old = vm.playerVehicle();
    platform::Vec3 position{0.f};
    platform::Quat rotation{1.f, 0.f, 0.f, 0.f};
    if (old) {
        position = old->transform().position();
        rotation = old->transform().rotation();
    }
    // An exact zero position stands for "no car", so a car standing precisely at the origin also
    // takes the camera's place and rotation.
    if (position == platform::Vec3(0.f))
        if (platform::Camera* cam = platform::Camera::main()) {
            position = cam->transform().position();
            rotation = cam->transform().rotation();
        }
    // Only the turn about the vertical axis is kept, so the new car stands upright.
    platform::Quat upright(rotation.w, 0.f, rotation.y, 0.f);
    // Dropping x and z shortens the quaternion, so it is scaled back to unit length: (0.5, 0.5,
    // 0.5, 0.5) becomes (0.5, 0, 0.5, 0), then about (0.707, 0, 0.707, 0), a quarter turn. If w
    // and y are both near zero there is no heading to keep, and identity avoids a division by
    // zero.
    const float len = glm::length(upright);
    upright = len > 1e-6f ? upright / len : platform::Quat(1.f, 0.f, 0.f, 0.f);
    if (old) {
        // Gone before the new car exists, so the two bodies never overlap.
        vm.DeregisterPlayerVehicle();
        platform::GameObject::DestroyImmediate(&old->gameObject());
    }
    if (platform::VehicleController* car = VehicleSpawner::SpawnPlayer(position, upright))
        VehicleSpawner::FollowPlayer(*car);
}

}  // namespace game
