// Renderer: blob shadows under flagged objects, and the transparent things
// drawn far to near after the opaque pass (meshes, lines, particles).
#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/GL.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RendererInternal.h"

namespace platform {

using namespace render_detail;

// Lays one flat dark quad under each caster, as an instance of shadowGroup. The mesh's box is
// measured along the heading and across it, its middle is dropped to the ground, and the opacity
// falls with height. The list is cleared before the strength test, so turning shadows off also
// removes the last frame's.
void Renderer::Impl::BuildShadows() {
    shadowGroup.moving.clear();
    const float strength = std::clamp(RenderSettings::Current().shadowStrength, 0.f, 1.f);
    if (strength <= 0.f) return;
    for (MeshRenderer* mr : shadowCasters) {
        const Mesh& m = *mr->mesh();
        Mat4 model = mr->transform().localToWorld();
        Interpolated(*mr, model);
        // The footprint: the mesh's box seen from above, along the object's heading.
        Vec3 fwd = Vec3(model[2]);
        fwd.y = 0.f;
        // An object pointing straight up or down has no heading on the ground, and normalising a
        // zero vector would give NaN, so +z stands in.
        if (glm::dot(fwd, fwd) < 1e-8f) fwd = Vec3(0.f, 0.f, 1.f);
        fwd = glm::normalize(fwd);
        const Vec3 side(fwd.z, 0.f, -fwd.x);
        float minF = 1e30f, maxF = -1e30f, minS = 1e30f, maxS = -1e30f, minY = 1e30f;
        const Vec3 lo = m.bounds().min(), hi = m.bounds().max();
        for (int i = 0; i < 8; ++i) {
            // The bits of i pick the corner: 5 is binary 101, which takes hi.x, lo.y, hi.z.
            const Vec3 c((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
            const Vec3 w = Vec3(model * Vec4(c, 1.f));
            minF = std::min(minF, glm::dot(w, fwd));
            maxF = std::max(maxF, glm::dot(w, fwd));
            minS = std::min(minS, glm::dot(w, side));
            maxS = std::max(maxS, glm::dot(w, side));
            minY = std::min(minY, w.y);
        }
        const float cf = (minF + maxF) * 0.5f, cs = (minS + maxS) * 0.5f;
        // fwd and side are unit vectors at right angles in the ground plane, so the two midpoints
        // add up to the middle's world x and z.
        Vec3 centre = fwd * cf + side * cs;
        const float length = (maxF - minF) * mr->blobShadowScale, width = (maxS - minS) * mr->blobShadowScale;
        Vec3 point(centre.x, 0.f, centre.z), normal = kUp;
        // Without a ground query the ground is the plane y = 0; with one, a false answer means no
        // shadow.
        if (ground) {
            if (!ground(Vec3(centre.x, minY + 0.5f, centre.z), 20.f, point, normal)) continue;
        } else if (minY < -0.25f) {
            continue;  // below the default ground
        }
        const float height = std::max(0.f, minY - point.y);
        // Lean the spot away from the sun so it shows beside the object.
        if (const Light* sun = Light::sun()) {
            const Vec3 d = sun->direction();
            // The 0.35 floor keeps a low sun from throwing the spot far off, and the cap holds it
            // to a quarter of the shorter side. For a 1 x 1 spot at height 0 and sun (0.6, -0.8,
            // 0), 0.3125 is capped to 0.25, then scaled by the flat length 0.6 to a shift of 0.15.
            const float lean = std::min(0.5f * (height + 0.5f) / std::max(0.35f, -d.y), 0.25f * std::min(length, width));
            const Vec3 flat(d.x, 0.f, d.z);
            if (glm::dot(flat, flat) > 1e-6f) point += glm::normalize(flat) * lean * glm::length(flat);
        }
        // A 2 x 2 footprint one unit up fades to 0.5 and is gone at two units; small objects still
        // fade over 1.5.
        const float fade = 1.f - std::clamp(height / std::max(1.5f, std::min(length, width)), 0.f, 1.f);
        if (fade <= 0.01f) continue;
        normal = glm::normalize(normal);
        // Takes out the part of the heading along the normal, so the quad lies in the slope.
        Vec3 f = fwd - normal * glm::dot(fwd, normal);
        if (glm::dot(f, f) < 1e-8f) f = Vec3(0.f, 0.f, 1.f);
        f = glm::normalize(f);
        const Vec3 s = glm::cross(normal, f);
        Mat4 shadow(1.f);
        shadow[0] = Vec4(s * width, 0.f);
        shadow[1] = Vec4(normal, 0.f);
        shadow[2] = Vec4(f * length, 0.f);
        // Lifted slightly along the normal so it does not flicker against the ground at equal
        // depth.
        shadow[3] = Vec4(point + normal * 0.03f, 1.f);
        shadowGroup.moving.push_back(Instance{shadow, Color(0.f, 0.f, 0.f, strength * fade), Vec4(0, 0, 1, 1)});
    }
}

// Collects mesh groups, ribbons and particle systems into one list sorted by distance, and uploads
// the ribbon and particle triangles as one buffer. It reads liveGroups and frameInstances, so
// those must be filled first. The items keep raw pointers to groups and materials and are only
// good for this frame.
void Renderer::Impl::BuildTransparent() {
    transparent.clear();
    dynVertices.clear();
    for (const DrawGroup* g : liveGroups) {
        // The empty check also protects the index below, where count - 1 would wrap.
        if (!(g->key.flags & kTransparent) || g->count == 0) continue;
        // Its instances are far to near already; the group sorts at its nearest.
        const float d = glm::distance(Vec3(frameInstances[g->first + g->count - 1].model[3]), eye);
        transparent.push_back(TransparentItem{d, g, 0, 0, nullptr, false});
    }
    for (LineRenderer* lr : RenderRegistry::Get().lines.items()) {
        lr->BuildRibbon(eye, ribbon, ribbonUv);
        if (ribbon.size() < 4) continue;
        const uint32_t first = uint32_t(dynVertices.size());
        const Color c = lr->color * lr->material.color;
        Vec3 centre(0.f);
        // Ribbon points come in pairs and neighbouring quads share a pair: 6 points make 2 quads,
        // 12 vertices.
        for (size_t i = 0; i + 3 < ribbon.size(); i += 2) {
            const DynVertex l0{ribbon[i], ribbonUv[i], c}, r0{ribbon[i + 1], ribbonUv[i + 1], c};
            const DynVertex l1{ribbon[i + 2], ribbonUv[i + 2], c}, r1{ribbon[i + 3], ribbonUv[i + 3], c};
            dynVertices.insert(dynVertices.end(), {l0, r0, r1, l0, r1, l1});
            centre += ribbon[i];
        }
        centre /= float(ribbon.size() / 2);
        transparent.push_back(TransparentItem{glm::distance(centre, eye), nullptr, first,
                                              uint32_t(dynVertices.size()) - first, &lr->material,
                                              lr->alignment == LineRenderer::Alignment::Flat});
    }
    // glm stores columns, so these read the view matrix's first two rows, which are the camera's
    // right and up in world space.
    const Vec3 camRight(view[0][0], view[1][0], view[2][0]);
    const Vec3 camUp(view[0][1], view[1][1], view[2][1]);
    for (ParticleSystem* ps : RenderRegistry::Get().particles.items()) {
        const auto& parts = ps->particles();
        if (parts.empty()) continue;
        const bool local = ps->simulationSpace == ParticleSystem::Space::Local;
        const Mat4& m = ps->transform().localToWorld();
        particleOrder.clear();
        for (uint32_t i = 0; i < parts.size(); ++i) {
            const Vec3 p = local ? Vec3(m * Vec4(parts[i].position, 1.f)) : parts[i].position;
            particleOrder.emplace_back(glm::distance(p, eye), i);
        }
        // Additive blending sums to the same colour in any order, so the sort is saved.
        if (!ps->material.additive)
            std::sort(particleOrder.begin(), particleOrder.end(), [](auto& a, auto& b) { return a.first > b.first; });
        const uint32_t first = uint32_t(dynVertices.size());
        for (const auto& [dist, i] : particleOrder) {
            const auto& p = parts[i];
            const float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
            const Color c = glm::mix(p.color, ps->endColor, t) * ps->material.color;
            // With size 2, endSizeFactor 0 and a quarter of the life gone, half is 2 * 0.75 * 0.5
            // = 0.75.
            const float half = p.size * glm::mix(1.f, ps->endSizeFactor, t) * 0.5f;
            const Vec3 pos = local ? Vec3(m * Vec4(p.position, 1.f)) : p.position;
            const Vec3 r = camRight * half, u = camUp * half;
            const DynVertex a{pos - r - u, {0, 0}, c}, b{pos + r - u, {1, 0}, c};
            const DynVertex cc{pos + r + u, {1, 1}, c}, d{pos - r + u, {0, 1}, c};
            dynVertices.insert(dynVertices.end(), {a, b, cc, a, cc, d});
        }
        transparent.push_back(TransparentItem{particleOrder.empty() ? 0.f : particleOrder.front().first, nullptr,
                                              first, uint32_t(dynVertices.size()) - first, &ps->material, false});
    }
    std::sort(transparent.begin(), transparent.end(),
              [](const TransparentItem& a, const TransparentItem& b) { return a.distance > b.distance; });
    // Only the upload is skipped; mesh groups already in the list are still drawn.
    if (dynVertices.empty()) return;
    auto& g = gl::f;
    g.BindBuffer(GL_ARRAY_BUFFER, dynVbo);
    const size_t bytes = dynVertices.size() * sizeof(DynVertex);
    // Grows to at least double, so a slowly rising count does not resize every frame: 1000 bytes
    // asked for 1200 becomes 2000.
    if (bytes > dynCapacity) dynCapacity = std::max(bytes, dynCapacity * 2);
    // Fresh storage each frame lets the driver keep the old one for draws still in flight instead
    // of waiting for them.
    g.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(dynCapacity), nullptr, GL_STREAM_DRAW);
    g.BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), dynVertices.data());
}

// Draws a range of dynVertices with the mesh shaders. The vertices are in world space with the
// material colour already multiplied in, so only the texture transform is left to pass.
void Renderer::Impl::DrawDynRange(const TransparentItem& it) {
    auto& g = gl::f;
    const Material& m = *it.material;
    g.BindVertexArray(dynVao);
    // Constant instance attributes: identity model matrix, normal up.
    g.VertexAttrib4f(1, 0.f, 1.f, 0.f, 0.f);
    g.VertexAttrib4f(3, 1.f, 0.f, 0.f, 0.f);
    g.VertexAttrib4f(4, 0.f, 1.f, 0.f, 0.f);
    g.VertexAttrib4f(5, 0.f, 0.f, 1.f, 0.f);
    g.VertexAttrib4f(6, 0.f, 0.f, 0.f, 1.f);
    g.VertexAttrib4f(8, m.textureOffset.x, m.textureOffset.y, m.textureScale.x, m.textureScale.y);
    // Emissive replaces the lighting with full white, so the made-up normal has no effect;
    // double-sided keeps a ribbon visible from behind.
    const uint8_t flags = uint8_t(FlagsOf(m) | kEmissive | kDoubleSided);
    BindMaterial(flags, m.texture.get());
    if (it.offsetDepth) {
        g.Enable(GL_POLYGON_OFFSET_FILL);
        // Negative values pull the triangles towards the viewer in depth, so a flat line wins over
        // the surface it lies on.
        g.PolygonOffset(-1.f, -2.f);
    }
    g.DrawArrays(GL_TRIANGLES, GLint(it.first), GLsizei(it.count));
    if (it.offsetDepth) g.Disable(GL_POLYGON_OFFSET_FILL);
    ++stats.drawCalls;
}

// Needs BuildTransparent to have run this frame. Groups and dynamic ranges are mixed in the list
// and must be drawn in its order, or nearer things would blend beneath farther ones.
void Renderer::Impl::DrawTransparent() {
    for (const TransparentItem& it : transparent) {
        if (it.group)
            DrawGroupRange(*it.group, it.group->first, it.group->count);
        else
            DrawDynRange(it);
    }
}

}  // namespace platform
