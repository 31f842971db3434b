/*
 * Stores a line's points and turns them into a ribbon of vertex pairs for a given eye position.
 * BuildRibbon first gets the points in world space through WorldPositions, then walks them once
 * for the total length and once more to emit vertices. Enabling and disabling the component adds
 * it to and removes it from the registry's lines.
 */
#include "platform/render/LineRenderer.h"

#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderRegistry.h"

namespace platform {

void LineRenderer::SetPositions(const std::vector<Vec3>& points) { points_.assign(points.begin(), points.end()); }

void LineRenderer::SetPosition(size_t index, const Vec3& p) {
    if (index < points_.size()) points_[index] = p;
}

// New points repeat the last one, so growing the list adds no visible length; an empty list grows
// with points at the origin.
void LineRenderer::SetPositionCount(size_t n) { points_.resize(n, points_.empty() ? Vec3(0.f) : points_.back()); }

void LineRenderer::WorldPositions(std::vector<Vec3>& out) const {
    out.clear();
    if (useWorldSpace) {
        out.insert(out.end(), points_.begin(), points_.end());
        return;
    }
    const Mat4& m = transform().localToWorld();
    for (const Vec3& p : points_) out.push_back(Vec3(m * Vec4(p, 1.f)));
}

void LineRenderer::BuildRibbon(const Vec3& eye, std::vector<Vec3>& positions, std::vector<Vec2>& uvs) const {
    positions.clear();
    uvs.clear();
    // `scratch_` is a shared member reused to save allocations, so two threads must not build the
    // same line at once, although the method is const.
    WorldPositions(scratch_);
    const size_t n = scratch_.size();
    // A single point has no direction, so both outputs stay empty.
    if (n < 2) return;
    float total = 0.f;
    for (size_t i = 1; i < n; ++i) total += glm::length(scratch_[i] - scratch_[i - 1]);
    const float half = width * 0.5f;
    float along = 0.f;
    for (size_t i = 0; i < n; ++i) {
        if (i > 0) along += glm::length(scratch_[i] - scratch_[i - 1]);
        // Tangent: average of the neighbouring segments, so joints don't pinch.
        Vec3 tangent = scratch_[std::min(i + 1, n - 1)] - scratch_[i > 0 ? i - 1 : 0];
        // The neighbours coincide when points repeat or the line doubles back on itself;
        // normalizing a zero vector would give NaN.
        if (glm::dot(tangent, tangent) < 1e-12f) tangent = Vec3(0.f, 0.f, 1.f);
        tangent = glm::normalize(tangent);
        const Vec3 normal = alignment == Alignment::Flat ? kUp : glm::normalize(eye - scratch_[i]);
        Vec3 side = glm::cross(tangent, normal);
        if (glm::dot(side, side) < 1e-12f) side = glm::cross(tangent, Vec3(1.f, 0.f, 0.f));
        side = glm::normalize(side) * half;
        // With points at 0, 1 and 4 metres along the line, Stretch gives v = 0, 0.25 and 1, while
        // Tile with tileLength 2 gives 0, 0.5 and 2.
        const float v = textureMode == TextureMode::Tile ? along / std::max(tileLength, 1e-4f)
                                                         : (total > 0.f ? along / total : 0.f);
        positions.push_back(scratch_[i] - side);
        positions.push_back(scratch_[i] + side);
        uvs.push_back(Vec2(0.f, v));
        uvs.push_back(Vec2(1.f, v));
    }
}

void LineRenderer::Reflect(FieldVisitor& v) {
    v.Field("positions", points_);
    v.Field("width", width);
    v.Field("color", color);
    v.Field("material", material);
    v.Field("useWorldSpace", useWorldSpace);
    v.Field("alignment", alignment);
    v.Field("textureMode", textureMode);
    v.Field("tileLength", tileLength);
}

void LineRenderer::OnEnable() { RenderRegistry::Get().lines.Add(this); }
void LineRenderer::OnDisable() { RenderRegistry::Get().lines.Remove(this); }

TARMAQ_REGISTER_COMPONENT(platform::LineRenderer);

}  // namespace platform
