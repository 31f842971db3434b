/*
 * Gives each created vehicle a reset component and, on the reset control, moves the player's car
 * to the closest traffic lane. Update() filters out the other cars and hands over to
 * ResetToRoad(), which finds the lane point, works out a level heading and transports the car
 * there.
 */
#include "game/driving/CarReset.h"

#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/DrivingControls.h"
#include "platform/traffic/TrafficNetwork.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

namespace game {

using platform::Log;

namespace {

[[maybe_unused]] const bool g_installed = [] {
    platform::VehicleManager::AddInstaller([](platform::VehicleManager& vm, platform::Connections& hooks) {
        hooks.Add(vm.vehicleCreated.Connect([](platform::VehicleController& car) {
            // A car that already has the component keeps it, along with its own searchRadius and
            // lift.
            if (!car.GetComponent<CarReset>()) car.gameObject().AddComponent<CarReset>();
        }));
    });
    return true;
}();

}  // namespace

void CarReset::Reflect(platform::FieldVisitor& v) {
    v.Field("searchRadius", searchRadius);
    v.Field("lift", lift);
}

void CarReset::Update() {
    if (!platform::DrivingControls::Get().Current().reset) return;
    auto* car = GetComponent<platform::VehicleController>();
    // Every car carries one; only the player's answers the key.
    if (!car || platform::VehicleManager::Get().playerVehicle() != car) return;
    ResetToRoad(*car);
}

bool CarReset::ResetToRoad(platform::VehicleController& car) const {
    const platform::Vec3 from = car.transform().position();
    const auto hit = platform::TrafficNetwork::Current()->Closest(from, searchRadius);
    if (!hit) {
        Log::Info("Car reset: no road within {} m", searchRadius);
        return false;
    }
    platform::Vec3 dir = hit->container->DirectionAt(hit->lane, hit->along);
    // Dropping the vertical part keeps the car level on a sloping lane.
    dir.y = 0.f;
    // Normalising a near-zero vector would give an unusable rotation, so a lane direction that is
    // vertical or missing falls back to negative z.
    if (glm::dot(dir, dir) < 1e-6f) dir = platform::Vec3(0.f, 0.f, -1.f);
    car.Transport(hit->point + platform::Vec3(0.f, lift, 0.f), platform::LookRotation(glm::normalize(dir)));
    Log::Info("Car reset on the road at ({:.1f}, {:.1f})", hit->point.x, hit->point.z);
    return true;
}

}  // namespace game

TARMAQ_REGISTER_COMPONENT(game::CarReset);
