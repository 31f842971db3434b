#pragma once
// A strip through a list of points: camera-facing, or lying flat (road guide).
// The texture runs along the line; its offset can be scrolled.
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace platform {

class LineRenderer : public Behaviour {
    TARMAQ_COMPONENT(LineRenderer)
public:
    enum class Alignment { View, Flat };
    enum class TextureMode { Stretch, Tile };

    // Points in world space, or in the object's space when !useWorldSpace.
    void SetPositions(const std::vector<Vec3>& points);
    void SetPosition(size_t index, const Vec3& p);
    void SetPositionCount(size_t n);
    size_t positionCount() const { return points_.size(); }
    Vec3 GetPosition(size_t index) const { return points_.at(index); }
    const std::vector<Vec3>& positions() const { return points_; }

    float width = 0.3f;
    Color color{1.f, 1.f, 1.f, 1.f};
    Material material{.name = "Line", .transparent = true};
    bool useWorldSpace = true;
    Alignment alignment = Alignment::View;
    TextureMode textureMode = TextureMode::Stretch;
    // Tile mode: metres along the line per texture repeat.
    float tileLength = 1.f;

    float Width() const { return width; }
    void SetWidth(float w) { width = w; }
    Color GetColor() const { return color; }
    void SetColor(const Color& c) { color = c; }
    void SetTextureOffset(const Vec2& o) { material.textureOffset = o; }

    // The points in world space.
    void WorldPositions(std::vector<Vec3>& out) const;
    // Triangle-strip vertices of the ribbon for a camera at `eye`:
    // pairs of (left, right) per point, with u across and v along.
    void BuildRibbon(const Vec3& eye, std::vector<Vec3>& positions, std::vector<Vec2>& uvs) const;

    void Reflect(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    int32_t registryIndex = -1;

private:
    std::vector<Vec3> points_;
    mutable std::vector<Vec3> scratch_;
};

}  // namespace platform
