/*
 * Turns a saved dent into JSON and back, with vectors as arrays of three numbers and the rotation
 * as x, y, z, w.
 */
#include "game/progress/DeformationForce.h"

namespace game {
namespace {
nlohmann::json Vec(const platform::Vec3& v) { return {v.x, v.y, v.z}; }
platform::Vec3 Vec(const nlohmann::json& j) { return {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()}; }
}  // namespace

void to_json(nlohmann::json& j, const DeformationForce& d) {
    nlohmann::json points = nlohmann::json::array();
    for (const platform::Vec3& p : d.contactPoints) points.push_back(Vec(p));
    j = {{"carPos", Vec(d.carPos)},
         {"carRot", {d.carRot.x, d.carRot.y, d.carRot.z, d.carRot.w}},
         {"impulse", d.impulse},
         {"contactPoints", std::move(points)}};
}

void from_json(const nlohmann::json& j, DeformationForce& d) {
    d.carPos = Vec(j.at("carPos"));
    const nlohmann::json& r = j.at("carRot");
    // The constructor takes w first but the array stores it last, so index 3 leads: [0, 0, 0, 1]
    // becomes Quat(1, 0, 0, 0).
    d.carRot = platform::Quat(r.at(3).get<float>(), r.at(0).get<float>(), r.at(1).get<float>(), r.at(2).get<float>());
    d.impulse = j.at("impulse").get<float>();
    // Emptied first, so a reused record does not keep its old points.
    d.contactPoints.clear();
    for (const nlohmann::json& p : j.at("contactPoints")) d.contactPoints.push_back(Vec(p));
}

}  // namespace game
