/*
 * Tests the player's vehicle once per update against a square round the guard and a minimum
 * height, and transports it to the respawn point when it is outside.
 */
#include "game/world/OffMapGuard.h"

#include <cmath>

#include "game/progress/UserProgress.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::OffMapGuard);

void OffMapGuard::Reflect(platform::FieldVisitor& v) {
    v.Field("respawnPoint", respawnPoint);
    v.Field("halfSize", halfSize);
    v.Field("floor", floor);
}

// The sides are measured from the guard, but the floor is a world height, so raising the guard
// does not move it. With the guard at x = 100 and halfSize 845, a car at x = 945 is still inside.
bool OffMapGuard::IsOffMap(const platform::Transform& car) const {
    const platform::Vec3 p = car.position() - transform().position();
    return std::abs(p.x) > halfSize || std::abs(p.z) > halfSize || car.position().y < floor;
}

void OffMapGuard::Update() {
    platform::VehicleController* car = platform::VehicleManager::Get().playerVehicle();
    const platform::Transform* home = respawnPoint.Get();
    if (!car || !home || !IsOffMap(car->transform())) return;
    // Mission courses lie outside the city, with their own ways back.
    if (UserProgress::PlayingMode() == PlayingMode::MissionMode) return;
    const platform::Vec3 at = car->transform().position();
    platform::Log::Info("The player's car left the map at ({:.0f}, {:.0f}, {:.0f}); back at the respawn point", at.x,
                        at.y, at.z);
    car->Transport(home->position(), home->rotation());
}

}  // namespace game
