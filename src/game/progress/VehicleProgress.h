#pragma once
// Where the saved progress joins every car's life in the vehicle package:
// the player's bought upgrades on creation, on enabling and on registration
// as the player's car, and the stores of nitro charges, health and dents.
// Registered when the game's libraries load, so every world's vehicle
// manager has it.
namespace platform {
class Connections;
class VehicleController;
class VehicleManager;
}

namespace game {

class VehicleProgress {
public:
    static void Install(platform::VehicleManager& vm, platform::Connections& hooks);

    // The steps of each hook, callable on their own (tests, tools).
    static void OnVehicleCreated(platform::VehicleController& car);
    static void OnVehicleEnabled(platform::VehicleController& car);
    static void OnPlayerRegistered(platform::VehicleController& car);
    // Puts the rim and paint last confirmed in the garage on a catalogue car.
    static void ApplyLastUsedLook(platform::VehicleController& car);

    static constexpr float kMinTopSpeed = 10.f;
    static constexpr float kMaxTopSpeed = 400.f;
};

}  // namespace game
