#include "game/garage/CarPreviews.h"

#include "platform/render/Texture.h"
#include "platform/vehicle/VehicleController.h"

namespace game {

void CarPreviews::Render(platform::VehicleController& car) {
    if (pictures_.count(car.vehicleId)) return;
}

std::shared_ptr<platform::Texture> CarPreviews::Picture(int carId) const {
    const auto it = pictures_.find(carId);
    return it == pictures_.end() ? nullptr : it->second;
}

}  // namespace game
