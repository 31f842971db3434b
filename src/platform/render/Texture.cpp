/*
 * Keeps RGBA8 images in memory, uploads them to GL on demand, and paints the built-in procedural
 * textures. Creating a texture or replacing its pixels only marks it dirty; glId does the upload,
 * and does it again when the GL context has changed since. The procedural makers paint into a
 * Canvas, move its bytes into a Texture and, apart from Checker, keep the result in a static slot
 * that later calls share.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/core/Log.h"
#include "platform/render/Font.h"
#include "platform/render/GL.h"

namespace platform {

// The byte count uses the clamped size, so even a 0x0 request reads 4 bytes from `rgba`.
Texture::Texture(int width, int height, const uint8_t* rgba, Wrap wrap, bool smooth)
    : Texture(width, height, std::vector<uint8_t>(rgba, rgba + size_t(std::max(width, 1)) * std::max(height, 1) * 4),
              wrap, smooth) {}

Texture::Texture(int width, int height, std::vector<uint8_t> rgba, Wrap wrap, bool smooth)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), wrap_(wrap), smooth_(smooth), pixels_(std::move(rgba)) {
    // Fits the buffer to the exact size GL will read. Missing bytes become 255: a 2x2 image given
    // 12 bytes gets an opaque white fourth pixel.
    pixels_.resize(size_t(width_) * height_ * 4, 255);
}

Texture::~Texture() {
    // A GL name means something only in the context that made it. Under a newer context the same
    // number could belong to another texture, so it is deleted only when the serials match.
    if (id_ && contextSerial_ == gl::ContextSerial()) gl::f.DeleteTextures(1, &id_);
}

std::shared_ptr<Texture> Texture::Create(int width, int height, std::vector<uint8_t> rgba, Wrap wrap, bool smooth) {
    return std::make_shared<Texture>(width, height, std::move(rgba), wrap, smooth);
}

Color Texture::PixelAt(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const uint8_t* p = &pixels_[(size_t(y) * width_ + x) * 4];
    return Color(p[0], p[1], p[2], p[3]) / 255.f;
}

void Texture::SetPixels(std::vector<uint8_t> rgba) {
    // Same fitting as in the constructor: the size never changes, so the upload can rely on the
    // buffer length.
    rgba.resize(size_t(width_) * height_ * 4, 255);
    pixels_ = std::move(rgba);
    dirty_ = true;
}

// Const for callers, but it updates the mutable id, serial and dirty flag. It returns 0 while
// there is no context, and otherwise leaves the texture bound to the active unit when it had to
// upload.
unsigned Texture::glId() const {
    const uint64_t serial = gl::ContextSerial();
    if (serial == 0) return 0;
    if (contextSerial_ != serial) {
        id_ = 0;  // made under a context that is gone
        dirty_ = true;
    }
    if (!dirty_) return id_;
    auto& g = gl::f;
    if (!id_) g.GenTextures(1, &id_);
    contextSerial_ = serial;
    g.BindTexture(GL_TEXTURE_2D, id_);
    g.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    g.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    const GLint wrap = wrap_ == Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (smooth_) {
        // Mipmaps are derived from level 0, so this has to follow TexImage2D.
        g.GenerateMipmap(GL_TEXTURE_2D);
        g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        // GL's default minifying filter expects mipmaps; without this line a texture that has none
        // would be incomplete.
        g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    dirty_ = false;
    return id_;
}

namespace {

// A small RGBA8 drawing surface with straight alpha. Set and Get do no bounds check, while Blend
// skips pixels outside, so only Blend may be given coordinates that can fall off the edge.
struct Canvas {
    int w, h;
    std::vector<uint8_t> px;
    Canvas(int w_, int h_, Color fill = Color(0.f)) : w(w_), h(h_), px(size_t(w_) * h_ * 4) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) Set(x, y, fill);
    }
    void Set(int x, int y, const Color& c) {
        uint8_t* p = &px[(size_t(y) * w + x) * 4];
        // Adding 0.5 rounds to nearest instead of cutting off: 0.5 becomes 127.5, then 128.
        for (int k = 0; k < 4; ++k) p[k] = uint8_t(std::clamp(c[k], 0.f, 1.f) * 255.f + 0.5f);
    }
    Color Get(int x, int y) const {
        const uint8_t* p = &px[(size_t(y) * w + x) * 4];
        return Color(p[0], p[1], p[2], p[3]) / 255.f;
    }
    // Source-over blend.
    void Blend(int x, int y, const Color& c) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        const Color d = Get(x, y);
        const float a = c.w + d.w * (1.f - c.w);
        // The weighted sum is premultiplied, so dividing by the new alpha brings back straight
        // colour. Two fully transparent pixels give alpha 0, which must not be divided by.
        const Vec3 rgb = a > 0.f ? (Vec3(c) * c.w + Vec3(d) * d.w * (1.f - c.w)) / a : Vec3(0.f);
        Set(x, y, Color(rgb, a));
    }
};

// Smoothstep: 0 up to e0, 1 from e1 on, 0.5 halfway. The two edges must differ, or it divides by
// zero.
float Smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

// Fills the slot on the first call, under a lock, so threads that race get the same texture. Each
// lambda has its own type, and so its own instantiation and mutex; `make` must not call back into
// the same texture's function, as the mutex is not recursive.
template <class Fn>
std::shared_ptr<Texture> Once(std::shared_ptr<Texture>& slot, Fn make) {
    static std::mutex m;
    std::lock_guard lock(m);
    if (!slot) slot = make();
    return slot;
}

}  // namespace

namespace Textures {

std::shared_ptr<Texture> White() {
    static std::shared_ptr<Texture> t;
    return Once(t, [] { return Texture::Create(4, 4, std::vector<uint8_t>(64, 255), Texture::Wrap::Repeat, false); });
}

std::shared_ptr<Texture> SoftCircle() {
    static std::shared_ptr<Texture> t;
    return Once(t, [] {
        const int n = 64;
        Canvas c(n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Pixel centres mapped to -1..1: x = 0 gives -0.984 and x = 63 gives 0.984, so the
                // spot is symmetric.
                const float dx = (float(x) + 0.5f) / n * 2.f - 1.f, dy = (float(y) + 0.5f) / n * 2.f - 1.f;
                const float r = std::sqrt(dx * dx + dy * dy);
                const float a = 1.f - Smooth(0.f, 1.f, r);
                c.Set(x, y, Color(1.f, 1.f, 1.f, a * a));
            }
        return Texture::Create(n, n, std::move(c.px));
    });
}

std::shared_ptr<Texture> ShadowBlob() {
    static std::shared_ptr<Texture> t;
    return Once(t, [] {
        const int n = 64;
        Canvas c(n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float dx = (float(x) + 0.5f) / n * 2.f - 1.f, dy = (float(y) + 0.5f) / n * 2.f - 1.f;
                // A soft-edged rounded box: cars and crates are boxy from above.
                const float ax = 1.f - Smooth(0.6f, 1.f, std::abs(dx));
                const float ay = 1.f - Smooth(0.6f, 1.f, std::abs(dy));
                // Dividing by the square root of 2 puts the corners at about 1. The middle of a
                // side is only at 0.71, below the 0.75 where fading starts, so this term trims
                // just the corners.
                const float r = std::sqrt(dx * dx + dy * dy) / 1.4142f;
                c.Set(x, y, Color(1.f, 1.f, 1.f, ax * ay * (1.f - Smooth(0.75f, 1.f, r))));
            }
        return Texture::Create(n, n, std::move(c.px));
    });
}

std::shared_ptr<Texture> ArrowStripes() {
    static std::shared_ptr<Texture> t;
    return Once(t, [] {
        const int w = 64, h = 64;
        Canvas c(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float u = (float(x) + 0.5f) / w, v = (float(y) + 0.5f) / h;
                // A chevron with its tip at the top, one per tile.
                const float d = std::fmod(v + std::abs(u - 0.5f) * 0.9f + 1.f, 1.f);
                // Solid for d from 0.04 to 0.34 with soft ends. At the centre column d equals v;
                // at 0.4 to either side it is v + 0.36, so the arms sit lower than the tip.
                const float band = Smooth(0.0f, 0.04f, d) * (1.f - Smooth(0.34f, 0.38f, d));
                const float edge = 1.f - Smooth(0.40f, 0.46f, std::abs(u - 0.5f));
                c.Set(x, y, Color(1.f, 1.f, 1.f, band * edge));
            }
        return Texture::Create(w, h, std::move(c.px), Texture::Wrap::Repeat);
    });
}

std::shared_ptr<Texture> DollarNote() {
    static std::shared_ptr<Texture> t;
    return Once(t, [] {
        const int w = 128, h = 64;
        const Color paper(0.55f, 0.78f, 0.50f, 1.f), ink(0.13f, 0.38f, 0.18f, 1.f), light(0.75f, 0.90f, 0.70f, 1.f);
        Canvas c(w, h, paper);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Distance in pixels to the nearest border: 0 to 2 is the ink frame and 5 a thin
                // paler line.
                const int edge = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
                if (edge < 3) c.Set(x, y, ink);
                else if (edge == 5) c.Set(x, y, Color(Vec3(ink), 1.f) * 0.6f + paper * 0.4f);
                const float ex = (float(x) - w * 0.5f) / (h * 0.42f), ey = (float(y) - h * 0.5f) / (h * 0.36f);
                if (ex * ex + ey * ey < 1.f && edge >= 3) c.Set(x, y, light);
            }
        // The sign, from the UI font.
        std::vector<uint8_t> glyph;
        int gw = 0, gh = 0, ox = 0, oy = 0;
        // If the glyph can't be rasterized the note is kept without a sign. The offsets ox and oy
        // go unused because the bitmap is centred by its own size.
        if (Font::Default().RasterizeGlyph('$', float(h) * 0.62f, glyph, gw, gh, ox, oy)) {
            const int x0 = (w - gw) / 2, y0 = (h - gh) / 2;
            for (int gy = 0; gy < gh; ++gy)
                for (int gx = 0; gx < gw; ++gx) {
                    const float a = glyph[size_t(gy) * gw + gx] / 255.f;
                    // Glyph rows run top-down; the texture bottom-up.
                    c.Blend(x0 + gx, y0 + (gh - 1 - gy), Color(Vec3(ink), a));
                }
        }
        return Texture::Create(w, h, std::move(c.px));
    });
}

// Builds a new texture on each call, since the colours and count vary; callers should hold on to
// the result. Cells are 8 pixels wide, so 8 cells make 64x64. An even count keeps the pattern
// unbroken where it repeats.
std::shared_ptr<Texture> Checker(Color a, Color b, int cells) {
    cells = std::max(1, cells);
    const int n = cells * 8;
    Canvas c(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) c.Set(x, y, ((x / 8 + y / 8) & 1) ? b : a);
    return Texture::Create(n, n, std::move(c.px), Texture::Wrap::Repeat);
}

}  // namespace Textures

}  // namespace platform
