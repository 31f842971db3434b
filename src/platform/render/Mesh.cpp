/*
 * Holds mesh data on the CPU side and builds the stock shapes. Each change of a mesh's vertices
 * goes through Refresh, which recomputes the bounds and raises the version. The shapes are
 * assembled in a Builder, wound counter-clockwise as seen from outside, and cached by name, so
 * callers asking for the same shape share one Mesh.
 */
#include "platform/render/Mesh.h"

#include <cmath>
#include <map>
#include <mutex>
#include <string>

#include "platform/render/GL.h"

namespace platform {

Mesh::Mesh(std::vector<Vertex> vertices, std::vector<uint32_t> indices) {
    Set(std::move(vertices), std::move(indices));
}

Mesh::~Mesh() {
    // Static caches can destroy meshes after the renderer is gone, so the GL calls run only while
    // the context that made these objects is current.
    if (gpu_.vao && gpu_.contextSerial == gl::ContextSerial()) {
        gl::f.DeleteVertexArrays(1, &gpu_.vao);
        gl::f.DeleteBuffers(1, &gpu_.vbo);
        gl::f.DeleteBuffers(1, &gpu_.ibo);
    }
}

void Mesh::Set(std::vector<Vertex> vertices, std::vector<uint32_t> indices, std::vector<SubMesh> subMeshes) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    subMeshes_ = std::move(subMeshes);
    // Without submeshes, one range covers all indices, so the list is never empty: 36 indices give
    // {0, 36}.
    if (subMeshes_.empty()) subMeshes_.push_back({0, uint32_t(indices_.size())});
    Refresh();
}

// Indices and submeshes stay as they are, so the new array must still contain every vertex the
// indices refer to.
void Mesh::SetVertices(const std::vector<Vertex>& vertices) {
    vertices_ = vertices;
    Refresh();
}

void Mesh::Refresh() {
    bounds_ = Bounds{};
    for (size_t i = 0; i < vertices_.size(); ++i) {
        // Starting from the first vertex with zero size keeps the origin out of the box when the
        // mesh lies away from it. An empty mesh keeps default bounds.
        if (i == 0)
            bounds_ = Bounds(vertices_[i].position, Vec3(0.f));
        else
            bounds_.Encapsulate(vertices_[i].position);
    }
    ++version_;
}

namespace {

struct Builder {
    std::vector<Vertex> v;
    std::vector<uint32_t> i;

    // A flat quad; corners in order around it, turned so it faces `n`.
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
        // A negative dot product means the corners run clockwise seen from the side n points to.
        // Swapping b and d reverses them, and the texture coordinates below are swapped to match,
        // so each corner keeps its own.
        if (glm::dot(glm::cross(b - a, c - a), n) < 0.f) {
            std::swap(b, d);
            const uint32_t base = uint32_t(v.size());
            v.push_back({a, n, {0, 0}});
            v.push_back({b, n, {0, 1}});
            v.push_back({c, n, {1, 1}});
            v.push_back({d, n, {1, 0}});
            i.insert(i.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            return;
        }
        const uint32_t base = uint32_t(v.size());
        v.push_back({a, n, {0, 0}});
        v.push_back({b, n, {1, 0}});
        v.push_back({c, n, {1, 1}});
        v.push_back({d, n, {0, 1}});
        // Indices count from base, so a second quad, with base 4, adds 4, 5, 6 and 4, 6, 7.
        i.insert(i.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    void Triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 n, Vec2 ua, Vec2 ub, Vec2 uc) {
        if (glm::dot(glm::cross(b - a, c - a), n) < 0.f) {
            std::swap(b, c);
            std::swap(ub, uc);
        }
        const uint32_t base = uint32_t(v.size());
        v.push_back({a, n, ua});
        v.push_back({b, n, ub});
        v.push_back({c, n, uc});
        i.insert(i.end(), {base, base + 1, base + 2});
    }
    // Moves the arrays out, so a Builder makes one mesh.
    std::shared_ptr<Mesh> Make() { return std::make_shared<Mesh>(std::move(v), std::move(i)); }
};

// Faces don't share vertices, since each corner needs three different normals: 24 vertices, 36
// indices.
std::shared_ptr<Mesh> MakeBox() {
    Builder b;
    const float h = 0.5f;
    b.Quad({h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
    b.Quad({-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
    b.Quad({-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
    b.Quad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
    b.Quad({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    b.Quad({h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
    return b.Make();
}

std::shared_ptr<Mesh> MakePlane() {
    Builder b;
    b.Quad({-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}, {0, 1, 0});
    return b.Make();
}

// Full height at z = -0.5, sloping down to the bottom edge at z = +0.5.
std::shared_ptr<Mesh> MakeWedge() {
    Builder b;
    const float h = 0.5f;
    b.Quad({-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}, {0, -1, 0});
    b.Quad({h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
    const Vec3 slope = glm::normalize(Vec3(0, 1, 1));
    b.Quad({-h, -h, h}, {h, -h, h}, {h, h, -h}, {-h, h, -h}, slope);
    b.Triangle({h, -h, h}, {h, -h, -h}, {h, h, -h}, {1, 0, 0}, {1, 0}, {0, 0}, {0, 1});
    b.Triangle({-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-1, 0, 0}, {0, 0}, {1, 0}, {1, 1});
    return b.Make();
}

std::shared_ptr<Mesh> MakeCylinder(int segments) {
    segments = std::max(3, segments);
    Builder b;
    const float r = 0.5f, h = 0.5f;
    const float step = 2.f * float(M_PI) / float(segments);
    // Sides: smooth normals, one ring top and bottom.
    for (int s = 0; s <= segments; ++s) {
        const float a = float(s) * step;
        const Vec3 n(std::cos(a), 0.f, -std::sin(a));
        const float u = float(s) / float(segments);
        b.v.push_back({Vec3(n.x * r, -h, n.z * r), n, {u, 0.f}});
        b.v.push_back({Vec3(n.x * r, h, n.z * r), n, {u, 1.f}});
    }
    for (int s = 0; s < segments; ++s) {
        // Even indices are the bottom ring and odd ones the top, so k, k + 2 and k + 3 are bottom,
        // next bottom and next top.
        const uint32_t k = uint32_t(s * 2);
        b.i.insert(b.i.end(), {k, k + 2, k + 3, k, k + 3, k + 1});
    }
    // Caps.
    for (int side = 0; side < 2; ++side) {
        const float y = side ? h : -h;
        const Vec3 n(0.f, side ? 1.f : -1.f, 0.f);
        const uint32_t centre = uint32_t(b.v.size());
        b.v.push_back({Vec3(0.f, y, 0.f), n, {0.5f, 0.5f}});
        for (int s = 0; s <= segments; ++s) {
            const float a = float(s) * step;
            const float c = std::cos(a), sn = -std::sin(a);
            b.v.push_back({Vec3(c * r, y, sn * r), n, {0.5f + c * 0.5f, 0.5f + sn * 0.5f}});
        }
        for (int s = 0; s < segments; ++s) {
            const uint32_t a0 = centre + 1 + uint32_t(s), a1 = a0 + 1;
            // Angles run counter-clockwise seen from above, so the bottom cap needs the reverse
            // order to face down.
            if (side)
                b.i.insert(b.i.end(), {centre, a0, a1});
            else
                b.i.insert(b.i.end(), {centre, a1, a0});
        }
    }
    return b.Make();
}

std::shared_ptr<Mesh> MakeSphere(int segments) {
    segments = std::max(4, segments);
    const int rings = std::max(2, segments / 2);
    Builder b;
    for (int y = 0; y <= rings; ++y) {
        const float theta = float(y) / float(rings) * float(M_PI);
        for (int x = 0; x <= segments; ++x) {
            const float phi = float(x) / float(segments) * 2.f * float(M_PI);
            // Row 0 is the bottom pole and the last row the top one. All vertices of a pole row
            // share a position but differ in u.
            const Vec3 n(std::sin(theta) * std::cos(phi), -std::cos(theta), -std::sin(theta) * std::sin(phi));
            b.v.push_back({n * 0.5f, n, {float(x) / float(segments), float(y) / float(rings)}});
        }
    }
    const uint32_t row = uint32_t(segments + 1);
    for (int y = 0; y < rings; ++y)
        for (int x = 0; x < segments; ++x) {
            // a is on the lower row and c directly above it. With 4 segments a row has 5 vertices,
            // so y = 1, x = 2 gives a = 7 and c = 12.
            const uint32_t a = uint32_t(y) * row + uint32_t(x), c = a + row;
            b.i.insert(b.i.end(), {a, a + 1, c + 1, a, c + 1, c});
        }
    return b.Make();
}

// The statics exist once per Fn type: Box, Plane and Wedge pass the same function pointer type and
// share a map, while each lambda has its own. The lock is held during make, so make must not come
// back here with the same Fn type. Changing a returned mesh changes it for all its users.
template <class Fn>
std::shared_ptr<Mesh> Cached(const std::string& key, Fn make) {
    static std::mutex m;
    static std::map<std::string, std::shared_ptr<Mesh>> cache;
    std::lock_guard lock(m);
    auto& slot = cache[key];
    if (!slot) slot = make();
    return slot;
}

}  // namespace

namespace Meshes {
std::shared_ptr<Mesh> Box() { return Cached("Box", MakeBox); }
std::shared_ptr<Mesh> Plane() { return Cached("Plane", MakePlane); }
std::shared_ptr<Mesh> Wedge() { return Cached("Wedge", MakeWedge); }
std::shared_ptr<Mesh> Cylinder(int segments) {
    return Cached("Cylinder" + std::to_string(segments), [segments] { return MakeCylinder(segments); });
}
std::shared_ptr<Mesh> Sphere(int segments) {
    return Cached("Sphere" + std::to_string(segments), [segments] { return MakeSphere(segments); });
}
// Names are case-sensitive, and an unknown one gives null, which the caller must handle.
std::shared_ptr<Mesh> ByName(std::string_view name) {
    if (name == "Box" || name == "Cube") return Box();
    if (name == "Cylinder") return Cylinder();
    if (name == "Plane") return Plane();
    if (name == "Wedge" || name == "Ramp") return Wedge();
    if (name == "Sphere") return Sphere();
    return nullptr;
}
}  // namespace Meshes

}  // namespace platform
