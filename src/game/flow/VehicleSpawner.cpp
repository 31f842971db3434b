/*
 * On start, the object's own position and rotation go to the vehicle manager, which spawns the
 * selected car in player mode; a car that comes back is then made the target of the minimap and
 * the player of the traffic. Both steps are static and use no spawner state, so either can be
 * called without a spawner in the scene.
 */
#include "game/flow/VehicleSpawner.h"

#include "game/progress/UserProgress.h"
#include "platform/core/GameObject.h"
#include "platform/minimap/Minimap.h"
#include "platform/traffic/TrafficNetwork.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::VehicleSpawner);

using platform::VehicleManager;

platform::VehicleController* VehicleSpawner::SpawnPlayer(const platform::Vec3& position,
                                                          const platform::Quat& rotation) {
    return VehicleManager::Get().SpawnById(UserProgress::SelectedVehicleID(), position, rotation,
                                           VehicleManager::SpawnMode::Player);
}

void VehicleSpawner::FollowPlayer(platform::VehicleController& car) {
    if (platform::Minimap* map = platform::Minimap::Active()) map->SetTarget(&car.transform());
    // The traffic is told even without a minimap: with no player it would
    // spawn no cars at all.
    platform::TrafficNetwork::Current()->SetPlayer(&car.transform());
}

void VehicleSpawner::OnStart() {
    // A failed spawn gives null and ends here, because FollowPlayer takes a reference and must
    // have a car.
    if (platform::VehicleController* car = SpawnPlayer(transform().position(), transform().rotation()))
        FollowPlayer(*car);
}

}  // namespace game
