/*
 * Writes a dent record to JSON and reads it back through two small vector helpers. Reading checks
 * array sizes and restores a unit rotation before the points are used.
 */
#include "platform/vehicle/DeformationForce.h"

#include <nlohmann/json.hpp>

namespace platform {

namespace {
nlohmann::json Vec(const Vec3& v) { return nlohmann::json::array({v.x, v.y, v.z}); }
Vec3 ReadVec(const nlohmann::json& j) {
    if (!j.is_array() || j.size() != 3) throw nlohmann::json::type_error::create(302, "expected [x, y, z]", &j);
    return Vec3(j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>());
}
}  // namespace

void to_json(nlohmann::json& j, const DeformationForce& d) {
    nlohmann::json points = nlohmann::json::array();
    for (const Vec3& p : d.contactPoints) points.push_back(Vec(p));
    j = nlohmann::json{{"carPos", Vec(d.carPos)},
                       {"carRot", nlohmann::json::array({d.carRot.x, d.carRot.y, d.carRot.z, d.carRot.w})},
                       {"impulse", d.impulse},
                       {"contactPoints", std::move(points)}};
}

// Fields are filled one after another, so a throw part way leaves d half read.
void from_json(const nlohmann::json& j, DeformationForce& d) {
    d.carPos = ReadVec(j.at("carPos"));
    const auto& r = j.at("carRot");
    if (!r.is_array() || r.size() != 4) throw nlohmann::json::type_error::create(302, "expected [x, y, z, w]", &r);
    // The file holds x, y, z, w while the Quat constructor takes w first, hence index 3 before 0.
    const Quat q(r.at(3).get<float>(), r.at(0).get<float>(), r.at(1).get<float>(), r.at(2).get<float>());
    // A rotation of near zero length can't be normalized, so it becomes the identity.
    d.carRot = glm::length(q) > 1e-6f ? glm::normalize(q) : Quat(1.f, 0.f, 0.f, 0.f);
    d.impulse = j.at("impulse").get<float>();
    d.contactPoints.clear();
    for (const auto& p : j.at("contactPoints")) d.contactPoints.push_back(ReadVec(p));
}

}  // namespace platform
