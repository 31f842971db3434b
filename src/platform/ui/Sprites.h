#pragma once
// Pictures for images, by name. The game registers its own (avatars,
// icons); the procedural textures of the renderer are there from the start
// under their names ("White", "SoftCircle", "ArrowStripes", "DollarNote",
// "Checker").
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace platform {

class Texture;

struct Sprite {
    std::shared_ptr<Texture> texture;
    Vec4 uv{0.f, 0.f, 1.f, 1.f};  // u0, v0, u1, v1 within the texture
    // Width over height of the picture (for preserveAspect).
    float aspect() const;
};

class Sprites {
public:
    static void Register(std::string name, std::shared_ptr<Texture> texture, const Vec4& uv = Vec4(0.f, 0.f, 1.f, 1.f));
    // Null when no sprite has that name.
    static const Sprite* Find(std::string_view name);
    static void Remove(std::string_view name);
};

}  // namespace platform
