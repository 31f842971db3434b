#pragma once
// One dent of a car's body as it was applied: enough to apply it again after
// a scene load or a restart of the game.
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"

namespace game {

struct DeformationForce {
    platform::Vec3 carPos{0.f};
    platform::Quat carRot{1.f, 0.f, 0.f, 0.f};
    float impulse = 0.f;
    std::vector<platform::Vec3> contactPoints;

    bool operator==(const DeformationForce&) const = default;
};

void to_json(nlohmann::json& j, const DeformationForce& d);
void from_json(const nlohmann::json& j, DeformationForce& d);

}  // namespace game
