#pragma once
// One dent in a car's body: where the car stood and how it was turned when it
// was hit, how hard, and where. A car's dents are kept as a list and applied
// again whenever the car is loaded.
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/content/FieldVisitor.h"
#include "platform/core/Math.h"

namespace platform {

struct DeformationForce {
    Vec3 carPos{0.f};
    Quat carRot{1.f, 0.f, 0.f, 0.f};
    float impulse = 0.f;
    std::vector<Vec3> contactPoints;

    // The contact points in the car's own space.
    Vec3 LocalPoint(size_t i) const { return glm::inverse(carRot) * (contactPoints[i] - carPos); }

    void Reflect(FieldVisitor& v) {
        v.Field("carPos", carPos);
        v.Field("carRot", carRot);
        v.Field("impulse", impulse);
        v.Field("contactPoints", contactPoints);
    }
    bool operator==(const DeformationForce&) const = default;
};

// Saved form: {"carPos": [x,y,z], "carRot": [x,y,z,w], "impulse": f,
// "contactPoints": [[x,y,z], ...]}. A malformed record throws nlohmann's
// type_error, which the save file turns into an empty list.
void to_json(nlohmann::json& j, const DeformationForce& d);
void from_json(const nlohmann::json& j, DeformationForce& d);

}  // namespace platform
