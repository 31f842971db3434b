#pragma once
// A navigation mesh over the drivable surfaces, built with Recast at load and
// searched with Detour. Built in square tiles so a whole city stays quick to
// build and small to search. Paths come back as corner points.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace platform {

struct NavMeshSettings {
    float cellSize = 0.6f;    // metres, horizontal voxel size
    float cellHeight = 0.2f;  // metres, vertical voxel size
    // The agent the mesh is made for: it keeps this far from walls and obstacles.
    float agentRadius = 1.f;
    float agentHeight = 1.6f;
    float agentMaxClimb = 0.5f;  // kerbs and steps it drives over
    float agentMaxSlope = 35.f;  // degrees
    int tileSize = 128;          // cells per tile side
    float maxEdgeLength = 12.f;  // metres
    float maxSimplificationError = 1.3f;
    float minRegionSize = 8.f;    // cells (side of the smallest island kept)
    float mergeRegionSize = 20.f;  // cells
    float detailSampleDistance = 6.f;   // cells
    float detailSampleMaxError = 1.f;   // cell heights
    // How far a query point may lie from the mesh (horizontally, vertically).
    float searchHorizontal = 3.f;
    float searchVertical = 5.f;
};

// Something standing on the drivable surface that cars cannot pass (a
// building's footprint): a convex outline in the XZ plane between two heights.
struct NavObstacle {
    std::vector<Vec2> outline;  // (x, z), either winding
    float bottom = -1.f;
    float top = 50.f;
    // An axis-aligned box standing on the ground.
    static NavObstacle Box(const Vec3& centre, const Vec3& size);
};

class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // The mesh agents use when they are given none (the city sets it).
    static NavMesh* Active() { return active_; }
    static void SetActive(NavMesh* mesh) { active_ = mesh; }

    // Triangles (three indices each) of the drivable surfaces in world space;
    // false, with `error()` saying why, when nothing could be built.
    bool Build(const std::vector<Vec3>& vertices, const std::vector<uint32_t>& indices,
               const std::vector<NavObstacle>& obstacles = {}, const NavMeshSettings& settings = {});
    bool built() const { return mesh_ != nullptr; }
    const std::string& error() const { return error_; }
    const NavMeshSettings& settings() const { return settings_; }
    int tileCount() const { return tiles_; }
    int polygonCount() const { return polygons_; }

    // The built mesh as bytes (Detour's tiles and how they are laid out),
    // and a mesh made again from them, for a cache. Load checks each tile
    // against its own header before Detour sees it; false, with error()
    // saying why, for anything that does not add up.
    bool Save(std::vector<uint8_t>& out) const;
    bool Load(const uint8_t* data, size_t size, const NavMeshSettings& settings);

    // Corner points of the shortest way from `from` to `to`, both ends
    // included. False (and `corners` empty) when either point is off the
    // mesh or `to` cannot be reached from `from`. Allocates nothing once
    // `corners` has grown to fit.
    bool FindPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners);
    static constexpr int kMaxPathCorners = 512;
    // The nearest point on the mesh within `maxDistance` (horizontally).
    bool SamplePosition(const Vec3& p, float maxDistance, Vec3& onMesh);

private:
    static constexpr int kMaxPolys = 2048;
    static constexpr int kMaxCorners = kMaxPathCorners;
    static inline NavMesh* active_ = nullptr;

    void Clear();
    bool FinishSetup();

    NavMeshSettings settings_;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    std::vector<uint32_t> polys_;  // dtPolyRef scratch
    std::vector<float> straight_;
    int tiles_ = 0;
    int polygons_ = 0;
    std::string error_;
};

}  // namespace platform
