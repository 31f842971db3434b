#pragma once
// Triangle meshes: position, normal, uv. Procedural shapes are built once and
// shared; GPU buffers are made the first time a renderer draws the mesh.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Bounds.h"
#include "platform/core/Math.h"

namespace platform {

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};


class Mesh {
public:
    // A range of indices drawn with one material (the i-th of a renderer).
    struct SubMesh {
        uint32_t firstIndex;
        uint32_t indexCount;
    };

    Mesh() = default;
    Mesh(std::vector<Vertex> vertices, std::vector<uint32_t> indices);
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<SubMesh>& subMeshes() const { return subMeshes_; }
    const Bounds& bounds() const { return bounds_; }
    // Replaces the geometry (one submesh unless `subMeshes` says otherwise).
    void Set(std::vector<Vertex> vertices, std::vector<uint32_t> indices, std::vector<SubMesh> subMeshes = {});
    // New positions and normals for the same vertices, copied into the
    // mesh's own storage (a dent pressed in allocates nothing).
    void SetVertices(const std::vector<Vertex>& vertices);
    // Bumped on every Set (GPU copies follow it).
    uint32_t version() const { return version_; }

    // GPU side, for the renderer.
    struct Gpu {
        unsigned vao = 0, vbo = 0, ibo = 0;
        uint64_t contextSerial = 0;
        uint32_t version = 0;
    };
    Gpu& gpu() const { return gpu_; }

private:
    void Refresh();
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<SubMesh> subMeshes_;
    Bounds bounds_;
    uint32_t version_ = 0;
    mutable Gpu gpu_;
};

// The shared procedural shapes, each a unit shape centred on the origin
// (1 m across) unless said otherwise.
namespace Meshes {
std::shared_ptr<Mesh> Box();
// Axis along Y, radius 0.5, height 1.
std::shared_ptr<Mesh> Cylinder(int segments = 16);
// 1 x 1 in XZ, facing +Y.
std::shared_ptr<Mesh> Plane();
// A ramp: full height (1) at -Z, zero at +Z, base on y = -0.5.
std::shared_ptr<Mesh> Wedge();
std::shared_ptr<Mesh> Sphere(int segments = 16);
// By name as content documents write it: "Box", "Cylinder", "Plane", "Wedge",
// "Sphere" (null when unknown).
std::shared_ptr<Mesh> ByName(std::string_view name);
}  // namespace Meshes

}  // namespace platform
