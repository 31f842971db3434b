#pragma once
// Pictures of the cars for the garage's cards and detail panel: each car is
// rendered once, small and off screen, and the picture kept for the visit.
// Without a renderer (headless) there are no pictures and the cards show
// their plain colour.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {
class Texture;
class VehicleController;
}  // namespace platform

namespace game {

class CarPreviews {
public:
    static constexpr int kWidth = 256;
    static constexpr int kHeight = 144;

    // Objects left out of the pictures (the showroom around the car), by
    // name; the car stands on a clear background that the picture leaves
    // transparent, so a card can darken it to a silhouette.
    std::vector<std::string> hiddenObjects;

    // Renders `car` (a shown car, before it is hidden) unless its id has a picture.
    void Render(platform::VehicleController& car);
    // Null when the car has none.
    std::shared_ptr<platform::Texture> Picture(int carId) const;

private:
    std::unordered_map<int, std::shared_ptr<platform::Texture>> pictures_;
};

}  // namespace game
