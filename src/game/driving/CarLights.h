#pragma once
// The player's lights outlast the car: every switch of the player's car is
// kept in the settings store, and each car spawned as the player's (after a
// wreck, a mission, the garage or the next start) comes on with them.
#include "platform/core/Signal.h"

namespace platform {
class VehicleController;
class VehicleManager;
}  // namespace platform

namespace game {

class CarLights {
public:
    static constexpr const char* LIGHTS_KEY = "car_lights";  // 0 off, 1 low beam, 2 high beam

    // The stored lights, off until a switch was stored; a stored value that
    // is no beam reads as off.
    static int Stored();
    static void Store(int beam);
    // The stored lights on `car`.
    static void Apply(platform::VehicleController& car);

    static void Install(platform::VehicleManager& vm, platform::Connections& hooks);
};

}  // namespace game
