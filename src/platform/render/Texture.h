#pragma once
// An RGBA8 image. The pixels stay on the CPU side and go to the GPU the first
// time a renderer draws with it, so textures can be made headless (UI sprites,
// procedural road markings) and simply never uploaded.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class Texture {
public:
    enum class Wrap : uint8_t { Clamp, Repeat };

    // `rgba` holds w*h*4 bytes, first row at the bottom (GL order).
    Texture(int width, int height, const uint8_t* rgba, Wrap wrap = Wrap::Clamp, bool smooth = true);
    Texture(int width, int height, std::vector<uint8_t> rgba, Wrap wrap = Wrap::Clamp, bool smooth = true);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static std::shared_ptr<Texture> Create(int width, int height, std::vector<uint8_t> rgba,
                                           Wrap wrap = Wrap::Clamp, bool smooth = true);

    int width() const { return width_; }
    int height() const { return height_; }
    Wrap wrap() const { return wrap_; }
    bool smooth() const { return smooth_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    Color PixelAt(int x, int y) const;
    // Replace the pixels (same size); re-uploaded on next use.
    void SetPixels(std::vector<uint8_t> rgba);

    // The GL name, uploading first if needed (only with a live renderer).
    unsigned glId() const;

private:
    int width_, height_;
    Wrap wrap_;
    bool smooth_;
    std::vector<uint8_t> pixels_;
    mutable unsigned id_ = 0;
    mutable uint64_t contextSerial_ = 0;
    mutable bool dirty_ = true;
};

// Procedural textures shared by the whole game (made once, on first use).
namespace Textures {
std::shared_ptr<Texture> White();
// Soft round spot, white with alpha falling to the edge (particles, shadows).
std::shared_ptr<Texture> SoftCircle();
// A soft-edged rounded box, for shadows under objects.
std::shared_ptr<Texture> ShadowBlob();
// Chevron arrows pointing along +v (road guide); tile it with Repeat.
std::shared_ptr<Texture> ArrowStripes();
// A green bank note with a dollar sign.
std::shared_ptr<Texture> DollarNote();
// A two-tone checker (debug, ground).
std::shared_ptr<Texture> Checker(Color a, Color b, int cells = 8);
}  // namespace Textures

}  // namespace platform
