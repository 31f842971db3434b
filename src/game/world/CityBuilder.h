#pragma once
// Builds the open city from a few authored numbers: a square grid of blocks
// with two-way streets between them, one avenue with two lanes each way, and
// blocks that are towers, parks, plazas or a hill with ramps; a harbour quay
// and water past the east edge. Traffic lanes run on every street. The same
// seed always gives the same city, so gameplay objects authored in the scene
// (gates, zones, cash) can be placed at grid coordinates (docs/city.md).
#include <random>
#include <string>
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace game {

class CityBuilder : public platform::Behaviour {
    TARMAQ_COMPONENT(CityBuilder)
public:
    // Blocks per side, the side of one block (sidewalk included) and the
    // width of a street, kerb to kerb, in metres.
    static constexpr int kMaxBlocks = 24;
    int blocks = 9;
    float blockSize = 150.f;
    float streetWidth = 16.f;
    // The street row (0..blocks, along X) that is the four-lane avenue.
    int avenueRow = 4;
    uint32_t seed = 7;
    float streetSpeed = 13.f;  // m/s for traffic (about 47 km/h)
    float avenueSpeed = 19.f;
    // Block kinds by "x,z" (0-based); the rest are towers.
    std::vector<std::string> parks{"2,2", "6,6", "2,6", "5,1"};
    std::vector<std::string> plazas{"4,4", "1,7", "7,2"};
    std::vector<std::string> hills{"7,7"};
    // Layer of static scenery (what the car's wheels drive on).
    int groundLayer = 0;

    // The centre line of street `i` (0..blocks) on either axis.
    float StreetCentre(int i) const;
    // The centre of block (x, z).
    platform::Vec3 BlockCentre(int x, int z) const;
    // Half the city's width, outer sidewalks included.
    float HalfExtent() const;

    // Drivable surfaces for the navigation mesh (triangles, world space).
    const std::vector<platform::Vec3>& driveVertices() const { return driveVertices_; }
    const std::vector<uint32_t>& driveIndices() const { return driveIndices_; }
    int buildingCount() const { return buildings_; }

    void Reflect(platform::FieldVisitor& v) override;
    void OnCreate() override;

private:
    enum class Kind { Towers, Park, Plaza, Hill };
    Kind KindOf(int x, int z) const;
    platform::GameObject* Box(const std::string& name, const platform::Vec3& centre, const platform::Vec3& size,
                              const platform::Color& colour, bool collider, platform::Transform* parent);
    void BuildGround(platform::Transform* root);
    void BuildBlock(int x, int z, platform::Transform* root);
    void BuildTowers(const platform::Vec3& c, float inner, platform::Transform* parent);
    void BuildPark(const platform::Vec3& c, float inner, platform::Transform* parent);
    void BuildPlaza(const platform::Vec3& c, float inner, platform::Transform* parent);
    void BuildHill(const platform::Vec3& c, float inner, platform::Transform* parent);
    void BuildHarbour(platform::Transform* root);
    void BuildMarkings(platform::Transform* root);
    void BuildTraffic(platform::Transform* root);
    void Ramp(const std::string& name, const platform::Vec3& base, float yawDeg, const platform::Vec3& size,
              platform::Transform* parent);
    void AddDriveQuad(const platform::Vec3& a, const platform::Vec3& b, const platform::Vec3& c,
                      const platform::Vec3& d);
    float Rand(float lo, float hi);

    std::mt19937 rng_;
    std::vector<platform::Vec3> driveVertices_;
    std::vector<uint32_t> driveIndices_;
    int buildings_ = 0;
};

}  // namespace game
