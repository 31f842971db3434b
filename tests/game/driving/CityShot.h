#pragma once
// The start the city's picture programs share: the city loaded and settled,
// the player's car driven by `drive`, seen by its chase camera.
#include "platform/content/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

namespace testing_support {

struct CityShot {
    platform::VehicleController* car = nullptr;
    platform::VehicleCamera* cam = nullptr;
};

// False when the city, its player car or the chase camera is missing.
inline bool OpenCity(platform::World& world, platform::VehicleInput& drive, CityShot& city) {
    platform::VehicleManager::Get().SetPlayerInput([&drive] { return drive; });
    if (!platform::SceneManager::LoadSceneNow("GameScene")) return false;
    world.Step(60);
    city.car = platform::VehicleManager::Get().playerVehicle();
    platform::Camera* main = platform::Camera::main();
    city.cam = main ? main->GetComponent<platform::VehicleCamera>() : nullptr;
    return city.car && city.cam;
}

}  // namespace testing_support
