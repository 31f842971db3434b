#pragma once
// Immediate-mode 2D drawing for the UI, valid inside Renderer::onOverlay.
// Pixel coordinates, origin bottom-left, y up. Everything is batched into as
// few draw calls as texture and clip changes allow. Without a renderer the
// calls do nothing (MeasureText still works).
#include <string_view>

#include "platform/core/Math.h"
#include "platform/render/Font.h"

namespace platform {

class Texture;

enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };

class Draw2D {
public:
    // True between the start and the end of the overlay pass.
    static bool active();

    // `uv` is (u0, v0, u1, v1) of the texture for the rect's bottom-left and
    // top-right corners.
    static void Rect(float x, float y, float w, float h, const Color& color, const Texture* tex = nullptr,
                     const Vec4& uv = Vec4(0.f, 0.f, 1.f, 1.f));
    // Only `amount` (0..1) of the rect is drawn. Horizontal origin 0 = from
    // the left, 1 = from the right; vertical 0 = from the bottom, 1 = from the
    // top; radial 0 = from the bottom, 1 = right, 2 = top, 3 = left, sweeping
    // clockwise unless told otherwise.
    static void FilledRect(float x, float y, float w, float h, const Color& color, FillMethod method,
                           float amount, int origin = 0, bool clockwise = true, const Texture* tex = nullptr,
                           const Vec4& uv = Vec4(0.f, 0.f, 1.f, 1.f));
    static void RoundedRect(float x, float y, float w, float h, float radius, const Color& color);
    // Corners counter-clockwise from the bottom-left.
    static void Quad(const Vec2 corners[4], const Color& color, const Texture* tex = nullptr,
                     const Vec2* uvs = nullptr);
    // A rect turned `degrees` counter-clockwise about its centre.
    static void RotatedRect(const Vec2& center, const Vec2& size, float degrees, const Color& color,
                            const Texture* tex = nullptr, const Vec4& uv = Vec4(0.f, 0.f, 1.f, 1.f));
    static void Line(const Vec2& a, const Vec2& b, float width, const Color& color);
    static void Circle(const Vec2& center, float radius, const Color& color, int segments = 32);

    // `pos.y` is the top of the first line; `pos.x` is the left edge, centre
    // or right edge as `align` says (each wrapped line aligned on its own).
    // `maxWidth` > 0 wraps at spaces.
    static void Text(std::string_view utf8, const Vec2& pos, float pixelSize, const Color& color,
                     TextAlign align = TextAlign::Left, float maxWidth = 0.f, const Font* font = nullptr);
    static Vec2 MeasureText(std::string_view utf8, float pixelSize, float maxWidth = 0.f,
                            const Font* font = nullptr);

    // Scissor to a rect (intersected with the current clip).
    static void PushClip(float x, float y, float w, float h);
    static void PopClip();
};

}  // namespace platform
