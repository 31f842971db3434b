/*
 * Puts a DamageRules component on vehicles as they are created. Static initialisation registers
 * Install with VehicleManager, Install listens for new vehicles, and the added component's
 * OnCreate then plugs the scene test into the car's damage and turns its repaired signal into a
 * bus broadcast.
 */
#include "game/driving/health/DamageRules.h"

#include "game/flow/LevelLoader.h"
#include "game/progress/GameConstants.h"
#include "platform/bus/Bus.h"
#include "platform/content/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleDamage.h"
#include "platform/vehicle/VehicleManager.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::DamageRules);

namespace {

[[maybe_unused]] const bool g_installed = [] {
    platform::VehicleManager::AddInstaller(&DamageRules::Install);
    return true;
}();

}  // namespace

void DamageRules::Install(platform::VehicleManager& vm, platform::Connections& hooks) {
    hooks.Add(vm.vehicleCreated.Connect([](platform::VehicleController& car) {
        // Ids below 1 are passed over, as are cars without a damage component to rule; the last
        // test keeps a car from getting a second copy.
        if (car.vehicleId < 1 || !car.GetComponent<platform::VehicleDamage>() || car.GetComponent<DamageRules>())
            return;
        car.gameObject().AddComponent<DamageRules>();
    }));
}

bool DamageRules::CanTakeDamage() { return platform::SceneManager::ActiveSceneName() != LevelLoader::SHOP_SCENE; }

void DamageRules::OnCreate() {
    auto* damage = GetComponent<platform::VehicleDamage>();
    if (!damage) return;
    damage->canTakeDamage = &DamageRules::CanTakeDamage;
    repaired_ = damage->repaired.Connect([] { platform::Bus::Broadcast(GameConstants::CHASE_PLAYER_EVENT, false); });
}

}  // namespace game
