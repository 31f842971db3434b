#pragma once
// How a surface looks. Materials are values held by renderers; objects with
// equal mesh and material state are drawn together in one instanced call
// (the colour is per instance, so it does not split batches).
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace platform {

class FieldVisitor;

struct Material {
    std::string name;
    Color color{1.f, 1.f, 1.f, 1.f};
    std::shared_ptr<Texture> texture;
    // Added to the texture coordinates (scroll it for moving markings).
    Vec2 textureOffset{0.f};
    Vec2 textureScale{1.f};
    // Unlit: drawn at full colour, not fogged as much (lamps, markers, glow).
    bool emissive = false;
    // Alpha-blended, drawn after opaque objects, far to near.
    bool transparent = false;
    // Additive blending (transparent only): fire, sparks, nitro glow.
    bool additive = false;
    bool doubleSided = false;

    const std::string& Name() const { return name; }
    Color GetColor() const { return color; }
    void SetColor(const Color& c) { color = c; }
    Vec2 TextureOffset() const { return textureOffset; }
    void SetTextureOffset(const Vec2& o) { textureOffset = o; }
    void SetTexture(std::shared_ptr<Texture> t) { texture = std::move(t); }

    // Authored fields; the texture by procedural name ("ArrowStripes", ...).
    void Reflect(FieldVisitor& v);
    std::string textureName;
};

}  // namespace platform
