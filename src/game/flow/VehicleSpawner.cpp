#include "game/flow/VehicleSpawner.h"

#include "game/progress/UserProgress.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/minimap/Minimap.h"
#include "platform/traffic/TrafficNetwork.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::VehicleSpawner);

using platform::VehicleManager;

platform::VehicleController* VehicleSpawner::SpawnPlayer(const platform::Vec3& position,
                                                          const platform::Quat& rotation) {
    VehicleManager& cars = VehicleManager::Get();
    const auto mode = VehicleManager::SpawnMode::Player;
    const int selected = UserProgress::SelectedVehicleID();
    const platform::VehicleTemplateList* list = cars.templates();
    if (!list) return nullptr;  // the asset loader has said why

    std::string why;
    if (const platform::VehicleTemplateEntry* entry = list->Find(selected)) {
        if (platform::VehicleController* car = cars.Spawn(entry->templateName, position, rotation, mode)) return car;
        why = fmt::format("could not be built from \"{}\"", entry->templateName);
    } else {
        why = fmt::format("is not in {}", cars.templateListName);
    }
    // A save edited by hand or written by another version must not leave the
    // player on foot on every start. The selection itself is left alone: the
    // garage is where the player chooses again.
    for (const platform::VehicleTemplateEntry& entry : list->cars) {
        if (entry.id == selected || entry.templateName.empty() || !UserProgress::GetVehicleUnlocked(entry.id)) continue;
        if (platform::VehicleController* car = cars.Spawn(entry.templateName, position, rotation, mode)) {
            platform::Log::Error("Selected car {} {}; driving car {}, the first one owned, instead (the save still "
                                 "selects {})",
                                 selected, why, entry.id, selected);
            return car;
        }
    }
    platform::Log::Error("Selected car {} {}, and no car owned could be spawned in its place", selected, why);
    return nullptr;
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
