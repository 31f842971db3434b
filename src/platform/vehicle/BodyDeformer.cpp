/*
 * Keeps dents as one offset per vertex in the car's space, separate from the undented vertices,
 * and rebuilds the displayed positions from both after each impact. The first Apply that finds a
 * renderer's mesh builds the subdivided copy; later ones only add to the offsets and refresh the
 * vertices. Clear zeroes the offsets but keeps that copy for the next dent. The car's root
 * transform is held by reference, so it must outlive this object.
 */
#include "platform/vehicle/BodyDeformer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace platform {

namespace {

Vertex Mid(const Vertex& a, const Vertex& b) {
    return Vertex{(a.position + b.position) * 0.5f, glm::normalize(a.normal + b.normal), (a.uv + b.uv) * 0.5f};
}

// Each triangle becomes four, `levels` times over, so a box has enough points
// to show a dent. Triangles stay in submesh order.
void Subdivide(std::vector<Vertex>& tris, int levels) {
    // The list is unindexed, three vertices per triangle. A triangle's descendants stay together,
    // so a submesh range remains contiguous and merely scales.
    std::vector<Vertex> next;
    for (int l = 0; l < levels; ++l) {
        next.clear();
        next.reserve(tris.size() * 4);
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            const Vertex& a = tris[i];
            const Vertex& b = tris[i + 1];
            const Vertex& c = tris[i + 2];
            const Vertex ab = Mid(a, b), bc = Mid(b, c), ca = Mid(c, a);
            // All four triangles keep the winding of a, b, c; otherwise the normals recomputed
            // after a dent would flip.
            for (const Vertex& v : {a, ab, ca, ab, b, bc, ca, bc, c, ab, bc, ca}) next.push_back(v);
        }
        tris.swap(next);
    }
}

constexpr int kLevels = 2;
// Must change together with kLevels, as the submesh ranges are scaled by it.
constexpr uint32_t kGrowth = 16;  // 4^kLevels

}  // namespace

struct BodyDeformer::Shell {
    Ref<MeshRenderer> renderer;
    std::shared_ptr<Mesh> original;
    std::shared_ptr<Mesh> working;
    std::vector<Vertex> base;  // subdivided, in the renderer's space
    std::vector<Vec3> push;    // accumulated dent per vertex, in the car's space
    std::vector<Mesh::SubMesh> subMeshes;
    Mat4 toCar{1.f};
    Mat4 fromCar{1.f};
    Vec3 centre{0.f};  // of the shell, in the car's space
    std::vector<Vertex> scratch;
    std::vector<uint32_t> indices;
};

BodyDeformer::BodyDeformer(Transform& carRoot, const std::vector<MeshRenderer*>& renderers) : root_(carRoot) {
    for (MeshRenderer* r : renderers) {
        if (!r) continue;
        auto s = std::make_unique<Shell>();
        s->renderer = Ref<MeshRenderer>(r);
        shells_.push_back(std::move(s));
    }
}

// Defined here because unique_ptr needs the complete Shell to destroy it.
BodyDeformer::~BodyDeformer() = default;

void BodyDeformer::Clear() {
    deepest_ = 0.f;
    for (auto& s : shells_) {
        std::fill(s->push.begin(), s->push.end(), Vec3(0.f));
        // A renderer that has since been given some other mesh is left alone.
        if (MeshRenderer* r = s->renderer.Get(); r && s->working && s->original && r->mesh() == s->working)
            r->SetMesh(s->original);
    }
}

void BodyDeformer::Apply(const DeformationForce& dent, const Settings& set) {
    // With the default settings an impulse of 20000 gives 0.05 * 2 = 0.10 m; 40000 would give 0.20
    // and is capped at 0.16.
    const float depth = std::min(set.maxDepth, set.depthPerImpulse * dent.impulse / 10000.f);
    if (depth <= 0.f || dent.contactPoints.empty() || set.radius <= 0.f) return;
    const Mat4 rootInv = glm::inverse(root_.localToWorld());
    for (auto& s : shells_) {
        MeshRenderer* r = s->renderer.Get();
        if (!r) continue;
        // Renderers make their mesh when they are created, which may be after us.
        if (!s->original) s->original = r->mesh();
        if (!s->original) continue;
        if (s->base.empty()) {
            // First dent: a finer private copy of the shell.
            const auto& verts = s->original->vertices();
            const auto& idx = s->original->indices();
            for (uint32_t i : idx) s->base.push_back(verts[i]);
            Subdivide(s->base, kLevels);
            // A submesh starting at index 36 with 12 indices becomes one starting at 576 with 192.
            for (const auto& sm : s->original->subMeshes())
                s->subMeshes.push_back({sm.firstIndex * kGrowth, sm.indexCount * kGrowth});
            s->push.assign(s->base.size(), Vec3(0.f));
            s->indices.resize(s->base.size());
            for (uint32_t i = 0; i < s->indices.size(); ++i) s->indices[i] = i;
            s->working = std::make_shared<Mesh>();
        }
        // Worked out afresh for each dent, since the renderer may have moved relative to the car.
        s->toCar = rootInv * r->transform().localToWorld();
        s->fromCar = glm::inverse(s->toCar);
        s->centre = Vec3(s->toCar * Vec4(s->original->bounds().center, 1.f));

        for (size_t c = 0; c < dent.contactPoints.size(); ++c) {
            const Vec3 p = dent.LocalPoint(c);
            // Dents go towards the shell's centre; a contact at the centre itself has no
            // direction, so it pushes down.
            Vec3 in = s->centre - p;
            in = glm::length(in) > 1e-4f ? glm::normalize(in) : Vec3(0.f, -1.f, 0.f);
            for (size_t i = 0; i < s->base.size(); ++i) {
                // Distance is taken from the already dented position. Coincident vertices of
                // neighbouring triangles get equal offsets, so the surface does not tear.
                const Vec3 v = Vec3(s->toCar * Vec4(s->base[i].position, 1.f)) + s->push[i];
                const float d = glm::length(v - p);
                if (d >= set.radius) continue;
                // Squared falloff: full depth at the contact, a quarter of it at half the radius.
                const float w = (1.f - d / set.radius) * (1.f - d / set.radius);
                // The depth is shared among the contacts, so a dent reported with many points is
                // not deeper for it.
                Vec3 pushed = s->push[i] + in * (depth * w / static_cast<float>(dent.contactPoints.size()));
                const float len = glm::length(pushed);
                // Shortens the total offset but keeps its direction, so repeated hits cannot
                // exceed maxDepth.
                if (len > set.maxDepth) pushed *= set.maxDepth / len;
                s->push[i] = pushed;
                deepest_ = std::max(deepest_, glm::length(pushed));
            }
        }

        // Starts from the undented vertices, as push already holds the sum of all dents; UVs carry
        // over unchanged.
        s->scratch = s->base;
        for (size_t i = 0; i < s->scratch.size(); ++i) {
            const Vec3 car = Vec3(s->toCar * Vec4(s->base[i].position, 1.f)) + s->push[i];
            s->scratch[i].position = Vec3(s->fromCar * Vec4(car, 1.f));
        }
        // Flat normals again, so the dent catches the light.
        for (size_t i = 0; i + 2 < s->scratch.size(); i += 3) {
            const Vec3 n = glm::cross(s->scratch[i + 1].position - s->scratch[i].position,
                                      s->scratch[i + 2].position - s->scratch[i].position);
            const float l = glm::length(n);
            // A triangle with almost no area keeps its earlier normals rather than dividing by
            // zero.
            if (l < 1e-9f) continue;
            for (int k = 0; k < 3; ++k) s->scratch[i + k].normal = n / l;
        }
        // The new working mesh is filled whole once; afterwards the topology is fixed and only
        // vertices change.
        if (s->working->vertices().size() == s->scratch.size())
            s->working->SetVertices(s->scratch);
        else
            s->working->Set(s->scratch, s->indices, s->subMeshes);
        if (r->mesh() != s->working) r->SetMesh(s->working);
    }
}

}  // namespace platform
