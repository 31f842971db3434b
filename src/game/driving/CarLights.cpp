/*
 * Carries the player's beam setting from one car to the next through the settings store. A static
 * initialiser registers Install(), whose hooks store the beam on each switch of the player's car
 * and apply it when a player car is registered.
 */
#include "game/driving/CarLights.h"

#include "platform/core/Log.h"
#include "platform/save/SettingsStore.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

namespace game {
namespace {

[[maybe_unused]] const bool g_installed = [] {
    platform::VehicleManager::AddInstaller(&CarLights::Install);
    return true;
}();

}  // namespace

int CarLights::Stored() {
    const int v = platform::SettingsStore::Default().GetInt(LIGHTS_KEY, 0);
    return v >= 0 && v <= 2 ? v : 0;
}

void CarLights::Store(int beam) { platform::SettingsStore::Default().SetInt(LIGHTS_KEY, beam); }

void CarLights::Apply(platform::VehicleController& car) {
    const int beam = Stored();
    car.lowBeam = beam >= 1;
    car.highBeam = beam == 2;
    if (beam > 0) platform::Log::Info("Lights: {}, as last left", beam == 2 ? "high beam" : "low beam");
}

void CarLights::Install(platform::VehicleManager& vm, platform::Connections& hooks) {
    hooks.Add(vm.playerRegistered.Connect([](platform::VehicleController& car) { Apply(car); }));
    hooks.Add(vm.lightsSwitched.Connect([&vm](platform::VehicleController& car) {
        // High beam is tested first because Apply() turns on both flags for 2; testing low beam
        // first would store 1.
        if (vm.IsPlayer(&car)) Store(car.highBeam ? 2 : car.lowBeam ? 1 : 0);
    }));
}

}  // namespace game
