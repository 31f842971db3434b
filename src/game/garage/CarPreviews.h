#pragma once
// Pictures of the cars for the garage's cards and detail panel: each car is
// rendered once, small and off screen, and the picture kept for the visit.
// Without a renderer (headless) there are no pictures and the cards show
// their plain colour.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"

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
    // Renders every wheel model once (rim n is model n), standing at `at`.
    void RenderRims(const platform::Vec3& at);
    // Null when the car or rim has none.
    std::shared_ptr<platform::Texture> Picture(int carId) const;
    std::shared_ptr<platform::Texture> RimPicture(int rimId) const;

private:
    // The 3D view alone from `from` towards `look`, shrunk to a picture.
    std::shared_ptr<platform::Texture> Shoot(const platform::Vec3& from, const platform::Vec3& look, float fieldOfView);

    std::unordered_map<int, std::shared_ptr<platform::Texture>> pictures_;
    std::unordered_map<int, std::shared_ptr<platform::Texture>> rimPictures_;
};

}  // namespace game
